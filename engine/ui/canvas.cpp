/*
 * Fits a UI tree to the screen and gathers what is to be drawn from it. An enabled canvas joins
 * the event system and lays itself out at once: Layout places the canvas object, then walks down
 * the tree syncing rectangles. CollectGraphics walks depth first, parents before children and
 * earlier siblings before later ones, which gives the back-to-front order.
 */
#include "engine/ui/canvas.h"

#include "engine/device/device.h"
#include "engine/object/component_registry.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

void LayoutBelow(Transform& t) {
    for (Transform* child : t.children()) {
        // Synced before going deeper, so parents are settled ahead of their children. An object
        // without a RectTransform is passed over, but its children are still visited.
        if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>()) rt->Sync();
        LayoutBelow(*child);
    }
}

void CollectBelow(const Transform& t, std::vector<Graphic*>& out) {
    for (Transform* child : t.children()) {
        const GameObject* obj = child->gameObject();
        // An inactive object cuts off its whole subtree, while a disabled graphic is left out
        // alone and the objects below it are still collected. LayoutBelow makes no such test.
        if (!obj->activeInHierarchy()) continue;
        for (Graphic* g : obj->GetComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
        CollectBelow(*child, out);
    }
}

} // namespace

void Canvas::Fields(FieldList& f) {
    f.Add("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() {
    EventSystem::Current().AddCanvas(this);
    Layout();
}
void Canvas::OnDisable() {
    EventSystem::Current().RemoveCanvas(this);
}

// Whether the canvas above is enabled does not matter: one below a disabled canvas is still not a
// root, and its Layout does nothing.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->scaleFactor() : 1.0f;
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    // A 1920 by 1080 screen at a scale factor of 1.5 is 1280 by 720 canvas units.
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Rect Canvas::rect() const {
    const Vector2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

void Canvas::PlaceOnScreen() {
    Transform& t = *transform();
    const float s = scaleFactor();
    t.SetPosition(
        {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0});
    t.SetRotation(0);
    // The parent's scale is divided out so that the canvas ends up at the scale factor itself: a
    // factor of 2 under a parent scaled by 4 needs a local scale of 0.5. A parent scale of 0 gives
    // 0 instead of a division by zero.
    const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    auto div = [](float v, float by) { return by == 0 ? 0 : v / by; };
    t.SetLocalScale({div(s, parentScale.x), div(s, parentScale.y), 1});
}

void Canvas::Layout() {
    if (!isRootCanvas()) return;
    PlaceOnScreen();
    LayoutBelow(*transform());
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    if (!isActiveAndEnabled()) return;
    for (Graphic* g : gameObject()->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    CollectBelow(*transform(), out);
}

} // namespace engine
