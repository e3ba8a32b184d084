/*
 * Places UI objects relative to their parent's rectangle and converts between their rectangles and
 * the screen. Sizes are computed on demand by recursion up the parents, while positions are
 * written into the Transform by Sync, which also takes over moves made directly on the Transform.
 * Queries that depend on position first run SyncChain, so that the canvas and the ancestors are
 * placed too; that is why they are not const.
 */
#include "engine/ui/rect_transform.h"

#include "engine/object/component_registry.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <vector>

namespace engine {

void RectTransform::Fields(FieldList& f) {
    f.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("sizeDelta", &RectTransform::sizeDelta)
        .Add("anchoredPosition", &RectTransform::m_anchoredPosition);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform()->parent();
    // An empty parent rectangle makes the anchors add nothing: the size is then just sizeDelta and
    // the reference point is the origin.
    if (!parent) return {};
    const GameObject* p = parent->gameObject();
    if (const Canvas* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    if (const RectTransform* rt = p->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The point between the anchors that the pivot is measured from. With anchors 0 and 1, pivot
    // 0.5 and a parent spanning -200 to 200, it lies at 0.
    const float ax = mathf::Lerp(anchorMin.x, anchorMax.x, pivot.x);
    const float ay = mathf::Lerp(anchorMin.y, anchorMax.y, pivot.y);
    return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

Vector2 RectTransform::size() const {
    const Rect p = ParentRect();
    return {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // The local origin sits at the pivot: a 100x40 size with a centred pivot gives {-50, -20, 100,
    // 40}.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Sync() {
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return; // the canvas places itself
    Transform& t = *transform();
    const Vector2 reference = AnchorReference(ParentRect());
    Vector3 local = t.localPosition();
    // Before the first Sync there is no earlier place to compare with, so the stored anchored
    // position wins over the Transform's.
    if (m_synced && (local.x != m_lastLocal.x || local.y != m_lastLocal.y)) {
        // Code moved the object since the last layout (or re-parented it keeping its place on the
        // screen): it stays where it was put. A new parent with the local place untouched keeps
        // the anchored position instead.
        const Vector2 from = t.parent() != m_lastParent ? reference : m_lastReference;
        // With the same parent the old reference is used, so a parent resize still carries the
        // object along. If the reference went from 100 to 150 and code moved local.x from 110 to
        // 130, the anchored position becomes 30 and the object lands at 180.
        m_anchoredPosition = {local.x - from.x, local.y - from.y};
    }
    local.x = reference.x + m_anchoredPosition.x;
    local.y = reference.y + m_anchoredPosition.y;
    t.SetLocalPosition(local);
    // What was just written is remembered, so that the next Sync can tell its own placement from a
    // move made by code.
    m_lastLocal = local;
    m_lastReference = reference;
    m_lastParent = t.parent();
    m_synced = true;
}

void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
            c->PlaceOnScreen();
            // The root canvas ends the chain and is placed by PlaceOnScreen, so a RectTransform on
            // its object is not collected.
            break;
        }
        if (RectTransform* rt = t->gameObject()->GetComponent<RectTransform>()) chain.push_back(rt);
    }
    // Runs from the outermost ancestor down to this object.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() {
    SyncChain();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Takes over any pending move of the Transform first; otherwise the Sync below would notice
    // that move and overwrite p with it.
    SyncChain();
    m_anchoredPosition = p;
    Sync();
}

Vector2 RectTransform::offsetMin() {
    const Vector2 a = anchoredPosition();
    // With anchored position 10, sizeDelta 100 and pivot 0.5 the offsets are -40 and 60.
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() {
    const Vector2 a = anchoredPosition();
    return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    // sizeDelta must be set first because the position is derived from it. Offsets -40 and 60 with
    // pivot 0.5 give a size of 100 and a position of -40 + 50 = 10.
    sizeDelta = max - min;
    SetAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    SyncChain();
    const Rect r = rect();
    // Order: bottom left, bottom right, top right, top left, before any rotation.
    const Vector3 local[4] = {
        {r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x, r.y + r.height, 0}};
    for (int i = 0; i < 4; ++i) out[i] = transform()->TransformPoint(local[i]);
}

Rect RectTransform::ScreenRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    // Rotation or a negative scale can make any corner the extreme one, so the result is the
    // upright box around all four.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
    SyncChain();
    const Vector3 s = transform()->lossyScale();
    // A zero scale cannot be inverted, so the conversion to local space below would have no usable
    // result.
    if (s.x == 0 || s.y == 0) return false; // shrunk to nothing
    const Vector3 local = transform()->InverseTransformPoint({screen.x, screen.y, 0});
    const Rect r = rect();
    // Testing in local space keeps the hit area exact for rotated widgets. The edges count as
    // inside, and a negative width or height matches no point.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

} // namespace engine
