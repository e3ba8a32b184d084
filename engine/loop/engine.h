#pragma once
// The engine: every subsystem, and the frame that runs them in a fixed order.

#include "engine/audio/audio_device.h"
#include "engine/backend/backend.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/loop/clock.h"
#include "engine/loop/random.h"
#include "engine/loop/routine.h"
#include "engine/object/scene_manager.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_delivery.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_list.h"
#include "engine/res/resources.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

class AudioClip;

struct EngineOptions {
    uint64_t seed = 1;
    /// The built assets: Resources/, Scenes/, Settings/, Datas/.
    std::filesystem::path assetsDir;
    /// The user's data folder: the preferences database lives here.
    std::filesystem::path dataDir;
};

class Engine {
public:
    Engine(EngineOptions options, Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    /// One frame that lasted `dt` seconds of real time.
    void Frame(double dt);

    const EngineOptions& options() const { return m_options; }
    Backend& backend() { return m_backend; }
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Rng& random() { return m_random; }
    World& world() { return m_world; }
    RoutineScheduler& routines() { return m_routines; }
    InputState& input() { return m_input; }
    ResourceStore& resources() { return m_resources; }
    PrefsStore& prefs() { return m_prefs; }
    PhysicsWorld& physics() { return m_physics; }
    TweenManager& tweens() { return m_tweens; }
    SceneLoader& scenes() { return m_scenes; }
    RenderList& renderList() { return m_renderList; }
    DeviceInfo& device() { return m_device; }
    PlatformDelivery& platformMessages() { return m_platformMessages; }
    AudioDevice& audio() const { return m_backend.audio(); }

    /// Every sound started, with whether it is looping music.
    std::vector<std::function<void(const AudioClip&, bool music)>> onSoundPlayed;
    void NotifySoundPlayed(const AudioClip& clip, bool music);
    /// Run once a frame just before routines resume (for work polled per frame, such as transfers),
    /// and before the platform messages of the frame are delivered.
    std::vector<std::function<void()>> beforeRoutines;

    /// A subsystem that lives as long as this engine, made on first use from `Engine&` (for
    /// example the web-request client). Services are destroyed before the rest of the engine,
    /// in the reverse order of their creation.
    template <class T> T& Service() {
        for (auto& s : m_services)
            if (s.type == &typeid(T)) return *static_cast<T*>(s.ptr.get());
        auto owned = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T& ref = *static_cast<T*>(owned.get());
        m_services.push_back({&typeid(T), std::move(owned)});
        return ref;
    }

    /// Errors thrown by hooks and routines so far (they are logged and do not stop the frame).
    int errorCount() const { return m_world.errorCount() + m_routines.errorCount(); }

private:
    void DeliverFocusChanges();

    EngineOptions m_options;
    Backend& m_backend;
    Clock m_clock;
    Rng m_random;
    RoutineScheduler m_routines;
    World m_world;
    RenderList m_renderList;
    InputState m_input;
    ResourceStore m_resources;
    PrefsStore m_prefs;
    PhysicsWorld m_physics;
    TweenManager m_tweens;
    SceneLoader m_scenes;
    DeviceInfo m_device;
    PlatformDelivery m_platformMessages;
    struct ServiceSlot {
        const std::type_info* type;
        std::shared_ptr<void> ptr;
    };
    std::vector<ServiceSlot> m_services;
};

/// Registers the engine's own component types and resource kinds (done by the first Engine).
void RegisterEngineTypes();

} // namespace engine
