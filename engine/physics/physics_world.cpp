/*
 * Mirrors each enabled collider as a Box2D sensor body and turns new overlaps into
 * OnTriggerEnter2D calls. OnEnable and OnDisable of a collider lead to Add and Remove; Step then
 * syncs the bodies, lets the listener collect pairs in m_began, and delivers them once Box2D has
 * returned. A collider's m_body is non-null exactly while it takes part, and delivery checks this
 * again and again because handlers can take colliders out.
 */
#include "engine/physics/physics_world.h"

#include "engine/base/error.h"
#include "engine/object/component_registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {
PhysicsWorld* g_current = nullptr;

// Reads back the pointer that CreateBody stores in the fixture.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
} // namespace

// Only records pairs: Box2D is locked during its step, so bodies cannot be created or destroyed
// inside this callback.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(std::vector<std::pair<Collider2D*, Collider2D*>>& began) : m_began(began) {}
    void BeginContact(b2Contact* contact) override {
        m_began.emplace_back(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    }

private:
    std::vector<std::pair<Collider2D*, Collider2D*>>& m_began;
};

PhysicsWorld::PhysicsWorld(World& world, CollisionLayers layers)
    : m_world(world), m_layers(std::move(layers)), m_b2(std::make_unique<b2World>(b2Vec2(0, 0))),
      m_listener(std::make_unique<Listener>(m_began)) {
    // Box2D skips contacts between bodies that are both asleep, which would miss overlaps.
    m_b2->SetAllowSleeping(false);
    m_b2->SetContactListener(m_listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The bodies die with the b2World, so colliders that live longer must not keep pointers to
    // them.
    for (size_t i = 0; i < m_colliders.size(); ++i)
        if (Collider2D* c = m_colliders[i]) c->m_body = nullptr;
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}
void PhysicsWorld::MakeCurrent() {
    g_current = this;
}

void PhysicsWorld::Add(Collider2D* collider) {
    if (collider->m_physicsSlot != SlotList<Collider2D>::kNone) return;
    m_colliders.Add(collider, collider->m_physicsSlot);
    CreateBody(collider);
}

void PhysicsWorld::Remove(Collider2D* collider) {
    if (collider->m_physicsSlot == SlotList<Collider2D>::kNone) return;
    // Colliders leave in trigger handlers, after the walk over them: holes may close at once.
    m_colliders.Remove(collider->m_physicsSlot);
    m_colliders.CompactIfSparse();
    if (collider->m_body) m_b2->DestroyBody(collider->m_body); // Box2D drops its contacts quietly
    collider->m_body = nullptr;
    for (auto& pair : m_began)
        if (pair.first == collider || pair.second == collider) pair = {nullptr, nullptr};
}

// Remembers the values the body was built from, which Sync compares with the transform later.
void PhysicsWorld::CreateBody(Collider2D* c) {
    const Transform& t = *c->transform();
    c->m_syncedPosition = t.position();
    c->m_syncedRotation = t.rotation();
    c->m_syncedScale = t.lossyScale();
    c->m_syncedLayer = c->gameObject()->layer();

    b2BodyDef def;
    def.type = b2_dynamicBody; // Box2D only pairs bodies of which one is dynamic
    def.gravityScale = 0;
    def.position.Set(c->m_syncedPosition.x, c->m_syncedPosition.y);
    def.angle = c->m_syncedRotation * mathf::kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->m_body = m_b2->CreateBody(&def);
    b2Fixture* f = c->AddShape(c->m_body, c->m_syncedScale, m_layers.CategoryBits(c->m_syncedLayer),
                               m_layers.MaskBits(c->m_syncedLayer));
    f->GetUserData().pointer = reinterpret_cast<uintptr_t>(c);
}

void PhysicsWorld::Sync(Collider2D* c) {
    const Transform& t = *c->transform();
    const Vector3 scale = t.lossyScale();
    const int layer = c->gameObject()->layer();
    // Scale and layer are built into the fixture, so a change of either needs a new body. The new
    // body starts without contacts, so a pair that still overlaps is reported as beginning once
    // more.
    if (!(scale == c->m_syncedScale) || layer != c->m_syncedLayer) {
        m_b2->DestroyBody(c->m_body);
        CreateBody(c);
        return;
    }
    const Vector3 pos = t.position();
    const float rot = t.rotation();
    if (pos == c->m_syncedPosition && rot == c->m_syncedRotation) return;
    c->m_syncedPosition = pos;
    c->m_syncedRotation = rot;
    c->m_body->SetTransform(b2Vec2(pos.x, pos.y), rot * mathf::kDeg2Rad);
}

void PhysicsWorld::Step() {
    for (size_t i = 0; i < m_colliders.size(); ++i)
        if (Collider2D* c = m_colliders[i]) Sync(c);
    m_began.clear();
    // A zero time step only updates contacts: bodies stay where their transforms put them.
    m_b2->Step(0.0f, 1, 1);

    // Moved to a local list so that nothing a handler does to m_began affects this loop. Colliders
    // that left are noticed through inWorld instead.
    const auto began = std::move(m_began);
    m_began.clear();
    for (size_t i = 0; i < began.size(); ++i) {
        auto [a, b] = began[i];
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue; // left the world in an earlier handler
        auto deliver = [&](Collider2D* self, Collider2D* other) {
            GameObject* obj = self->gameObject();
            // The size is read each turn, as a handler may add components. Disabled components are
            // called too, and the rest are skipped once the other collider has left.
            for (size_t k = 0; k < obj->components().size(); ++k) {
                Component* comp = obj->components()[k].get();
                if (!other->inWorld()) return;
                m_world.Invoke(comp, "OnTriggerEnter2D", [&] { comp->OnTriggerEnter2D(other); });
            }
        };
        deliver(a, b);
        // The handlers on the first side may have removed either collider, in which case the
        // second side hears nothing.
        if (a->inWorld() && b->inWorld()) deliver(b, a);
    }
}

// --- colliders ---

void Collider2D::Fields(FieldList& f) {
    f.Add("offset", &Collider2D::offset);
}
void Collider2D::OnEnable() {
    PhysicsWorld::Current().Add(this);
}
// DestroyTree calls OnDisable on active, enabled colliders before Release frees them, so no body
// is left pointing to a freed collider.
void Collider2D::OnDisable() {
    PhysicsWorld::Current().Remove(this);
}

void BoxCollider2D::Fields(FieldList& f) {
    Collider2D::Fields(f);
    f.Add("size", &BoxCollider2D::size);
}

b2Fixture* BoxCollider2D::AddShape(b2Body* body, Vector3 scale, uint16_t category, uint16_t mask) {
    b2PolygonShape shape;
    // SetAsBox takes half extents. Size 2 with scale -1.5 gives |-3| * 0.5 = 1.5, and the lower
    // bound keeps a zero size from making a degenerate box.
    const float hx = std::max(std::abs(size.x * scale.x) * 0.5f, 0.005f);
    const float hy = std::max(std::abs(size.y * scale.y) * 0.5f, 0.005f);
    // The offset keeps the sign of the scale, so it flips along with a mirrored object.
    shape.SetAsBox(hx, hy, b2Vec2(offset.x * scale.x, offset.y * scale.y), 0);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    return body->CreateFixture(&def);
}

void CircleCollider2D::Fields(FieldList& f) {
    Collider2D::Fields(f);
    f.Add("radius", &CircleCollider2D::radius);
}

b2Fixture* CircleCollider2D::AddShape(b2Body* body, Vector3 scale, uint16_t category, uint16_t mask) {
    b2CircleShape shape;
    // A circle cannot stretch unevenly, so the larger axis decides: radius 0.5 with scale (2, 3)
    // gives 1.5.
    shape.m_radius = std::max(radius * std::max(std::abs(scale.x), std::abs(scale.y)), 0.005f);
    shape.m_p.Set(offset.x * scale.x, offset.y * scale.y);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    return body->CreateFixture(&def);
}

} // namespace engine
