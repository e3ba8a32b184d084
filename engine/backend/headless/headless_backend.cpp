/*
 * Feeds scripted events to the engine's input as its clock reaches them. m_script is sorted by
 * time and m_next marks the first undelivered event; Schedule inserts behind that mark and
 * PollInput moves it forward.
 */
#include "engine/backend/headless/headless_backend.h"

#include "engine/input/input.h"
#include "engine/loop/engine.h"

#include <algorithm>

namespace engine {

void HeadlessBackend::Schedule(ScriptedInput event) {
    // Searching from m_next keeps a late event among the pending ones, so it is delivered at the
    // next poll. upper_bound lands after equal times, which keeps a tap's Down ahead of its Up.
    auto at = std::upper_bound(m_script.begin() + static_cast<std::ptrdiff_t>(m_next), m_script.end(), event.time,
                               [](double t, const ScriptedInput& e) { return t < e.time; });
    m_script.insert(at, event);
}

void HeadlessBackend::ScheduleTap(double time, Vector2 position) {
    Schedule({time, ScriptedInput::Kind::Down, position, true});
    Schedule({time, ScriptedInput::Kind::Up, position, true});
}

void HeadlessBackend::PollInput(InputState& input) {
    // The slack lets an event at 0.5 arrive in the frame whose summed time falls just short of
    // 0.5.
    const double now = Engine::Current().clock().unscaledTime() + Clock::kSlack;
    while (m_next < m_script.size() && m_script[m_next].time <= now) {
        const ScriptedInput& e = m_script[m_next++];
        switch (e.kind) {
        case ScriptedInput::Kind::Down: input.PointerDown(e.position); break;
        case ScriptedInput::Kind::Up: input.PointerUp(e.position); break;
        case ScriptedInput::Kind::Move: input.PointerMove(e.position); break;
        case ScriptedInput::Kind::Back:
            input.KeyDown(KeyCode::Escape);
            input.KeyUp(KeyCode::Escape);
            break;
        case ScriptedInput::Kind::Focus: input.FocusChanged(e.value); break;
        case ScriptedInput::Kind::Reachable:
            m_reachability = e.value ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
            break;
        }
    }
    // Delivered events are dropped once none are pending; the index must return to 0 together with
    // the clear.
    if (m_next == m_script.size()) {
        m_script.clear();
        m_next = 0;
    }
}

} // namespace engine
