#pragma once
// Base of every behaviour attached to a scene object. The World calls the lifecycle hooks in the
// order of the frame (see engine/loop/engine.h); a component never calls them itself.

#include "engine/object/handle.h"
#include "engine/object/slot_list.h"

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Routine;
class RoutineHandle;
struct RoutineState;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    /// Enabling and disabling call OnEnable / OnDisable while the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    /// Runs the routine at once up to its first wait, then resumes it once a frame until it ends.
    /// It belongs to this component: it ends when the component is destroyed or its object
    /// becomes inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    uint64_t serial() const { return m_serial; }
    uint32_t index() const { return m_index; }
    bool started() const { return m_started; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Another body's collider began to overlap a collider of this object.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// A message from the platform side (an SDK answer) for this component's object, on the main
    /// thread before routines resume (engine/platform/platform_delivery.h). Returns whether this
    /// component takes `method`.
    virtual bool OnPlatformMessage(const std::string& /*method*/, const std::string& /*argument*/) {
        return false;
    }

    /// Whether `T` has an Update / LateUpdate of its own: the World calls the hooks only of
    /// components that do. Unknown types (made outside AddComponent<T> and the registry) get both.
    template <class T> void NoteOwnHooks() {
        // A hook out of reach here (declared private) counts as one of its own.
        if constexpr (requires { &T::Update; })
            m_hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        if constexpr (requires { &T::LateUpdate; })
            m_hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }

private:
    friend class World;
    friend class RoutineScheduler;

    GameObject* m_gameObject = nullptr;
    uint32_t m_index = 0;
    uint64_t m_serial = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyed = false;
    bool m_hasUpdate = true;
    bool m_hasLateUpdate = true;
    // Places in the World's lists (SlotList): creation order, not yet started, Update, LateUpdate.
    uint32_t m_orderSlot = SlotList<Component>::kNone;
    uint32_t m_startSlot = SlotList<Component>::kNone;
    uint32_t m_updateSlot = SlotList<Component>::kNone;
    uint32_t m_lateUpdateSlot = SlotList<Component>::kNone;
    std::vector<RoutineState*> m_routines;
};

template <class T> CompRef<T>::CompRef(const T* comp) {
    if (comp) {
        m_index = comp->index();
        m_serial = comp->serial();
    }
}

} // namespace engine

#include "engine/object/game_object.h"

namespace engine {
template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
} // namespace engine
