#pragma once
// The registry of every scene object and component, and the lifecycle steps of the frame that
// belong to objects: start, update, late update and the deferred destruction at the end.

#include "engine/object/game_object.h"
#include "engine/object/slot_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Clock;
class RoutineScheduler;

class World {
public:
    World(const Clock& clock, RoutineScheduler& routines);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running engine.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Registers a component on `obj`. With `wake` and an active object it gets Awake and OnEnable
    /// at once; objects built from a file are woken together afterwards (WakeTree).
    Component* Attach(GameObject* obj, std::unique_ptr<Component> component, bool wake = true);
    /// Awake and OnEnable for every component of an active tree, parents first, in file order.
    void WakeTree(GameObject* root);

    void Destroy(GameObject* obj, float delaySeconds);
    /// Destroys at once: OnDisable and OnDestroy, children first. For scene unloads and shutdown.
    void DestroyImmediate(GameObject* obj);
    void DestroyAll();

    GameObject* Resolve(uint32_t index, uint64_t serial) const;
    Component* ResolveComponent(uint32_t index, uint64_t serial) const;

    const std::vector<Transform*>& roots() const { return m_roots.items(); }
    GameObject* Find(std::string_view path) const;
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;
    size_t objectCount() const { return m_liveObjects; }

    // Steps of the frame.
    void StartPending();
    void Update();
    void LateUpdate();
    void FlushDestroyed();
    /// Calls `fn` on every awake component of every active object, in creation order.
    void Broadcast(const std::function<void(Component*)>& fn);

    /// Calls a lifecycle hook, logging (not propagating) what it throws.
    void Invoke(Component* c, const char* hook, const std::function<void()>& fn);
    /// How many hooks have thrown so far; tests check that a run had none.
    int errorCount() const { return m_errorCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    /// Update or LateUpdate for the started, enabled components of active objects in `list`.
    void Tick(const SlotList<Component>& list, void (Component::*hook)(), const char* name);
    void RefreshActive(GameObject* obj, bool parentActive);
    void SetComponentEnabled(Component* c, bool enabled);
    void DestroyTree(GameObject* obj);
    void Release(GameObject* obj);
    void ListOwnRoots(GameObject* obj, bool add);

    struct ObjectSlot {
        uint64_t serial = 0;
        GameObject* obj = nullptr;
    };
    struct ComponentSlot {
        uint64_t serial = 0;
        Component* comp = nullptr;
    };

    const Clock& m_clock;
    RoutineScheduler& m_routines;
    std::vector<ObjectSlot> m_objects;
    std::vector<uint32_t> m_freeObjects;
    std::vector<ComponentSlot> m_components;
    std::vector<uint32_t> m_freeComponents;
    SiblingList m_roots;
    SlotList<Component> m_order;          // every component, in creation order
    SlotList<Component> m_startQueue;     // not yet started, creation order
    SlotList<Component> m_updaters;       // those with an Update of their own, creation order
    SlotList<Component> m_lateUpdaters;   // those with a LateUpdate of their own, creation order
    std::vector<ObjRef> m_pendingDestroy; // each due at its object's m_destroyAt
    size_t m_liveObjects = 0;
    int m_errorCount = 0;
};

} // namespace engine
