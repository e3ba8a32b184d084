#pragma once
// Trigger colliders. Every collider is a sensor on a body of its own that follows its object's
// transform; when two start to overlap and their layers meet, both objects' components get
// OnTriggerEnter2D with the other collider. A collider that is disabled, or whose object is
// inactive or destroyed, leaves the physics world.

#include "engine/base/math.h"
#include "engine/object/component.h"

class b2Body;
class b2Fixture;

namespace engine {

class FieldList;

class Collider2D : public Component {
public:
    Vector2 offset{};

    static void Fields(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    /// True while the collider takes part in contacts.
    bool inWorld() const { return m_body != nullptr; }

protected:
    friend class PhysicsWorld;
    /// Adds this collider's shape to `body`, scaled by the object's world scale.
    virtual b2Fixture* AddShape(b2Body* body, Vector3 scale, uint16_t category, uint16_t mask) = 0;

    b2Body* m_body = nullptr;
    uint32_t m_physicsSlot = SlotList<Component>::kNone; // place in the PhysicsWorld
    Vector3 m_syncedPosition{};
    float m_syncedRotation = 0;
    Vector3 m_syncedScale{};
    int m_syncedLayer = -1;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1, 1};
    static void Fields(FieldList& f);

protected:
    b2Fixture* AddShape(b2Body* body, Vector3 scale, uint16_t category, uint16_t mask) override;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
    static void Fields(FieldList& f);

protected:
    b2Fixture* AddShape(b2Body* body, Vector3 scale, uint16_t category, uint16_t mask) override;
};

} // namespace engine
