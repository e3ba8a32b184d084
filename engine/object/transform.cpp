/*
 * Composes world placement on demand by recursing up the parent chain; only local values are
 * stored, so moving a parent needs no update of its children. The setters for world values work
 * back through the same chain to find the local value. Re-parenting and reordering go through the
 * sibling list of the current parent, or the world's roots when there is none.
 */
#include "engine/object/transform.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"

#include <algorithm>

namespace engine {

// Scales, then turns, then moves: with scale 2, rotation 90 and position (5, 0, 0), local (1, 0,
// 0) becomes (2, 0), then (0, 2), then (5, 2, 0). The parent then does the same to that result.
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector2 scaled{local.x * m_localScale.x, local.y * m_localScale.y};
    const Vector2 turned = mathf::Rotate(scaled, m_localRotation);
    const Vector3 inParent{turned.x + m_localPosition.x, turned.y + m_localPosition.y,
                           local.z * m_localScale.z + m_localPosition.z};
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis with scale 0 cannot be
// undone and yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vector2 moved{inParent.x - m_localPosition.x, inParent.y - m_localPosition.y};
    const Vector2 turned = mathf::Rotate(moved, -m_localRotation);
    auto div = [](float v, float s) { return s == 0 ? 0 : v / s; };
    return {div(turned.x, m_localScale.x), div(turned.y, m_localScale.y),
            div(inParent.z - m_localPosition.z, m_localScale.z)};
}

Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return m_localRotation + (m_parent ? m_parent->rotation() : 0);
}

void Transform::SetRotation(float worldDegrees) {
    m_localRotation = worldDegrees - (m_parent ? m_parent->rotation() : 0);
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::up() const {
    const Vector2 v = mathf::Rotate({0, 1}, rotation());
    return {v.x, v.y, 0};
}

Vector3 Transform::right() const {
    const Vector2 v = mathf::Rotate({1, 0}, rotation());
    return {v.x, v.y, 0};
}

SiblingList& Transform::Siblings() const {
    return m_parent ? m_parent->m_children : World::Current().m_roots;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return; // would make a cycle
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    // Siblings() depends on m_parent, so the removal must come before the assignment and the
    // append after it.
    Siblings().Remove(this);
    m_parent = parent;
    Siblings().Append(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto div = [](float v, float s) { return s == 0 ? 0 : v / s; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    World::Current().RefreshActive(m_gameObject, parent ? parent->gameObject()->activeInHierarchy() : true);
}

// Takes the first child with a matching name at each step and never goes back to try a later one
// of the same name. Empty parts and "." are skipped, so an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        const Transform* next = nullptr;
        for (Transform* child : at->m_children.items())
            if (child->gameObject()->name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    return static_cast<int>(Siblings().IndexOf(this));
}

// Removal comes first, so index counts the other siblings: A of [A, B, C] sent to 1 gives [B, A,
// C].
void Transform::SetSiblingIndex(int index) {
    SiblingList& s = Siblings();
    s.Remove(this);
    s.Insert(this, static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size()))));
}

void Transform::SetAsLastSibling() {
    // size() still includes this transform, so with 3 siblings the index is 3 and the clamp after
    // removal brings it to 2, the end.
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

} // namespace engine
