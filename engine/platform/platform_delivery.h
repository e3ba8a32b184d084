#pragma once
// The frame's step that hands platform messages to scene objects: once a frame, on the main
// thread, just before routines resume. Each message goes, in arrival order, to every component of
// the active object it names, through Component::OnPlatformMessage.
//
// The platform side may answer before the object exists (Java can answer before it is asked, and
// the receiver may rename itself only when it starts): such a message waits, together with every
// later message for the same object so that their order holds, for up to kHoldSeconds of real
// time, and is then dropped with a log line. A message posted while messages are being delivered
// waits for the next frame: nothing is delivered inside the call that caused it.

#include "engine/platform/platform_messages.h"

#include <cstddef>
#include <deque>

namespace engine {

class Clock;
class GameObject;
class World;

class PlatformDelivery {
public:
    /// Real seconds a message waits for its object.
    static constexpr double kHoldSeconds = 10;
    /// Messages waiting for their objects at most; the oldest beyond are dropped.
    static constexpr size_t kMaxWaiting = PlatformMessages::kMaxQueued;

    PlatformDelivery(World& world, const Clock& clock);
    /// Drops what was posted and not delivered: the messages were for this engine's objects.
    ~PlatformDelivery();
    PlatformDelivery(const PlatformDelivery&) = delete;
    PlatformDelivery& operator=(const PlatformDelivery&) = delete;

    /// Takes every message posted since the last frame and delivers what can be delivered.
    void Deliver();
    /// Messages waiting for an object that does not exist (yet).
    size_t waiting() const { return m_waiting.size(); }

private:
    struct Waiting {
        PlatformMessage message;
        double since; ///< real time at which the frame first saw it
    };

    void LogDrops(const PlatformMessages::Batch& batch) const;
    GameObject* Target(const std::string& name) const;
    void DeliverTo(GameObject* target, const PlatformMessage& message);

    World& m_world;
    const Clock& m_clock;
    std::deque<Waiting> m_waiting;
};

} // namespace engine
