#pragma once
// Base of a component that is a process-wide service: made on first use on a new root object of
// its own, named after the class, kept across scene loads.
//
//     class SoundManager final : public SingletonMono<SoundManager> {
//     public:
//         static constexpr const char* kObjectName = "SoundManager";
//         ...
//     };
//     SoundManager::Instance().PlayAudio("ui_go");

#include "game/core/singleton.h"

#include "engine/loop/engine.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"

#include <string>

namespace game {

template <class T> class SingletonMono : public engine::Component {
public:
    /// The one component. Made when there is none yet or when the one made before has been
    /// destroyed: a new object named T::kObjectName gets a new T (its Awake and OnEnable run at
    /// once) and is kept across scene loads. A T that a scene holds itself is never adopted.
    static T& Instance() {
        if (T* existing = s_instance.Get()) return *existing;
        engine::GameObject* obj = engine::GameObject::Create(std::string(T::kObjectName));
        T* made = obj->AddComponent<T>();
        s_instance = engine::CompRef<T>(made);
        engine::GameObject::DontDestroyOnLoad(obj);
        SingletonRegistry::Track(&SingletonMono::Drop);
        return *made;
    }
    /// True while the component made by Instance() exists.
    static bool HasInstance() { return static_cast<bool>(s_instance); }

private:
    static void Drop() {
        engine::Engine* running = engine::Engine::CurrentOrNull();
        if (T* t = s_instance.Get(); t && running) running->world().DestroyImmediate(t->gameObject());
        s_instance = {};
    }
    static inline engine::CompRef<T> s_instance;
};

} // namespace game
