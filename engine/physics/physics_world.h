#pragma once
// Trigger contacts on Box2D. Step 4 of the frame moves every body to its object's transform,
// lets Box2D find the pairs that began to overlap, and then calls OnTriggerEnter2D on both sides,
// outside Box2D's callbacks (so handlers may create, move, hide or destroy objects).

#include "engine/object/slot_list.h"
#include "engine/physics/collision_layers.h"

#include <memory>
#include <vector>

class b2World;

namespace engine {

class Collider2D;
class World;

class PhysicsWorld {
public:
    PhysicsWorld(World& world, CollisionLayers layers);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    void MakeCurrent();

    const CollisionLayers& layers() const { return m_layers; }
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    size_t bodyCount() const { return m_colliders.count(); }

    /// Step 4 of the frame.
    void Step();

private:
    class Listener;
    void Sync(Collider2D* c);
    void CreateBody(Collider2D* c);

    World& m_world;
    CollisionLayers m_layers;
    std::unique_ptr<b2World> m_b2;
    std::unique_ptr<Listener> m_listener;
    SlotList<Collider2D> m_colliders; // in the order they joined: the order bodies are synced in
    std::vector<std::pair<Collider2D*, Collider2D*>> m_began;
};

} // namespace engine
