#pragma once
// Placement of a scene object: local position, rotation about the depth axis and scale, relative to
// the parent. World values are composed through the parent chain when asked for.

#include "engine/base/math.h"
#include "engine/object/sibling_list.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : m_gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_gameObject; }

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; }
    /// Degrees, counter-clockwise about the depth axis.
    float localRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// Product of the scales up the chain (exact as long as rotated parents scale uniformly).
    Vector3 lossyScale() const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 up() const;
    Vector3 right() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.items().at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return m_children.items(); }
    /// Finds a descendant by a path of names separated by '/', e.g. "Panel/Button".
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class World;
    friend class SiblingList;
    SiblingList& Siblings() const;

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    SiblingList m_children;
    uint32_t m_siblingSlot = 0; // place among its siblings (kept by SiblingList)
    Vector3 m_localPosition{};
    float m_localRotation = 0;
    Vector3 m_localScale{1, 1, 1};
};

} // namespace engine
