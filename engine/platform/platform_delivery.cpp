/*
 * Hands queued platform messages to components of the object each one names, and holds those whose
 * object is missing or inactive for a limited time. Each Deliver call puts new messages behind the
 * held ones and makes one pass over them all. A message is delivered, dropped as too old, or put
 * back, and the order per object is kept.
 */
#include "engine/platform/platform_delivery.h"

#include "engine/base/log.h"
#include "engine/loop/clock.h"
#include "engine/object/world.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

PlatformDelivery::PlatformDelivery(World& world, const Clock& clock) : m_world(world), m_clock(clock) {}

// Empties the shared queue, so leftovers don't reach a later PlatformDelivery.
PlatformDelivery::~PlatformDelivery() {
    PlatformMessages::Clear();
}

void PlatformDelivery::Deliver() {
    PlatformMessages::Batch batch = PlatformMessages::TakeAll();
    LogDrops(batch);
    const double now = m_clock.unscaledTime();
    // Messages held over from earlier frames stay in front: they arrived first.
    for (PlatformMessage& m : batch.messages) m_waiting.push_back({std::move(m), now});

    std::deque<Waiting> work;
    // Leaves m_waiting empty, so messages held again can be appended in their old order during the
    // pass.
    work.swap(m_waiting);
    std::vector<std::string> missing; // objects not found in this pass
    for (Waiting& w : work) {
        const std::string& name = w.message.object;
        // Once a message for an object is held, later ones for it wait too, even if a handler
        // creates the object in the middle of this pass. Otherwise they would overtake the first.
        const bool behindOthers = std::find(missing.begin(), missing.end(), name) != missing.end();
        GameObject* target = behindOthers ? nullptr : Target(name);
        if (target) {
            DeliverTo(target, w.message);
        } else if (now - w.since >= kHoldSeconds - Clock::kSlack) {
            Log::Warn("platform message {}.{} dropped: no active object '{}' within {} s", name,
                      w.message.method, name, kHoldSeconds);
        } else {
            if (!behindOthers) missing.push_back(name);
            m_waiting.push_back(std::move(w));
        }
    }
    size_t overflow = 0;
    // The oldest messages go first when too many are waiting.
    for (; m_waiting.size() > kMaxWaiting; ++overflow) m_waiting.pop_front();
    if (overflow > 0)
        Log::Warn("platform messages: {} dropped, more than {} were waiting for their objects", overflow,
                  kMaxWaiting);
}

void PlatformDelivery::LogDrops(const PlatformMessages::Batch& batch) const {
    if (batch.droppedFull > 0)
        Log::Warn("platform messages: {} dropped, the queue was full ({} at most); the last: {}",
                  batch.droppedFull, PlatformMessages::kMaxQueued, batch.lastDropped);
    if (batch.droppedLong > 0)
        Log::Warn("platform messages: {} dropped, an argument was over {} bytes; the last: {}",
                  batch.droppedLong, PlatformMessages::kMaxArgumentBytes, batch.lastDropped);
}

// An inactive object counts as missing, so its messages wait until it is switched on or their time
// runs out.
GameObject* PlatformDelivery::Target(const std::string& name) const {
    GameObject* obj = name.empty() ? nullptr : m_world.Find(name);
    return obj && obj->activeInHierarchy() ? obj : nullptr;
}

void PlatformDelivery::DeliverTo(GameObject* target, const PlatformMessage& message) {
    // A receiver may add or destroy components while it handles the message.
    std::vector<std::pair<uint32_t, uint64_t>> receivers;
    // Index and serial are noted instead of pointers, so a component destroyed by an earlier
    // receiver resolves to null below and is skipped.
    for (const auto& c : target->components()) receivers.emplace_back(c->index(), c->serial());
    const int errorsBefore = m_world.errorCount();
    bool taken = false;
    for (auto [index, serial] : receivers) {
        Component* c = m_world.ResolveComponent(index, serial);
        if (!c) continue;
        // The call stands left of ||, so each remaining receiver gets the message even after
        // another has taken it.
        m_world.Invoke(c, "OnPlatformMessage",
                       [&] { taken = c->OnPlatformMessage(message.method, message.argument) || taken; });
    }
    // A receiver that threw has already been logged by Invoke, so no second warning follows.
    if (!taken && m_world.errorCount() == errorsBefore)
        Log::Warn("platform message {}.{}: no component of '{}' takes it", message.object, message.method,
                  target->Path());
}

} // namespace engine
