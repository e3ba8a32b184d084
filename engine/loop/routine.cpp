/*
 * Runs coroutines in slices. Start takes over the coroutine frame and runs it to its first wait;
 * each await_suspend records in the RoutineState what is waited for, and Resume, called once a
 * frame, runs those that IsDue accepts. Once Start has taken a frame, Finish is the one place that
 * destroys it; the state stays in m_states, marked done, until Resume sweeps it out. Waits and
 * handles go through the current scheduler, so MakeCurrent must come before the first Start.
 */
#include "engine/loop/routine.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/clock.h"
#include "engine/object/component.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;
std::unordered_map<uint64_t, RoutineState*> g_byId; // running routines of the current scheduler

std::string OwnerName(const RoutineState& s) { return s.owner ? s.owner->gameObject()->Path() : "(engine)"; }
} // namespace

namespace detail {
RoutineState& Suspending(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    if (!s) throw EngineError("a routine was resumed outside the scheduler");
    // Read by IsDue: a wait begun in frame 10 can end in frame 11 at the earliest, even
    // WaitSeconds{0}.
    s->suspendedFrame = RoutineScheduler::Current().clock().frameCount();
    return *s;
}
} // namespace detail

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = detail::Suspending(h);
    const bool onTime = s.wait == WaitKind::GameTime && s.resumedFrom >= 0;
    // After a WaitSeconds that was due at 1.0 s but resumed at 1.02, a further WaitSeconds{1} is
    // due at 2.0, not 2.02.
    s.deadline = (onTime ? s.resumedFrom : RoutineScheduler::Current().clock().time()) + seconds;
    s.wait = WaitKind::GameTime;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = detail::Suspending(h);
    const bool onTime = s.wait == WaitKind::RealTime && s.resumedFrom >= 0;
    s.deadline = (onTime ? s.resumedFrom : RoutineScheduler::Current().clock().unscaledTime()) + seconds;
    s.wait = WaitKind::RealTime;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::Suspending(h).wait = WaitKind::NextFrame;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = detail::Suspending(h);
    s.wait = WaitKind::Until;
    s.until = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    return m_id != 0 && g_current && g_current->IsRunning(m_id);
}

RoutineScheduler::RoutineScheduler(const Clock& clock) : m_clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : m_states) Cancel(*s);
    if (g_current == this) {
        g_current = nullptr;
        g_byId.clear();
    }
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}

// Ids start at 1 in each scheduler, so the map can hold those of only one and is rebuilt here.
void RoutineScheduler::MakeCurrent() {
    g_current = this;
    g_byId.clear();
    for (auto& s : m_states)
        if (!s->done) g_byId[s->id] = s.get();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.m_handle) return {};
    // Returning here lets the routine parameter destroy the frame; none of its body has run, since
    // initial_suspend holds it.
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        Log::Warn("a routine cannot start on the inactive object '{}'", owner->gameObject()->Path());
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.handle = routine.m_handle;
    s.owner = owner;
    s.id = m_nextId++;
    routine.m_handle.promise().state = &s;
    // Ownership passes to the state; otherwise ~Routine would destroy the frame as well.
    routine.m_handle = {};
    if (owner) owner->m_routines.push_back(&s);
    g_byId[s.id] = &s;
    m_states.push_back(std::move(state));

    const RoutineHandle handle(s.id);
    // The map, the owner and m_states must know the routine before this call, because it may end
    // inside it and Finish undoes the registration.
    Run(s);
    if (s.error) {
        std::exception_ptr error = s.error;
        s.error = nullptr;
        std::rethrow_exception(error);
    }
    return handle;
}

void RoutineScheduler::Run(RoutineState& s) {
    s.running = true;
    // A timed wait that is over hands its due time to the next wait of its kind (see resumedFrom).
    const bool timed = s.wait == WaitKind::GameTime || s.wait == WaitKind::RealTime;
    // A timed wait keeps its kind while the body runs on, so the next await_suspend can tell
    // whether it is of the same kind and may count from resumedFrom; -1 means there is no due time
    // to pass on.
    s.resumedFrom = timed ? s.deadline : -1;
    if (!timed) s.wait = WaitKind::None;
    s.until = nullptr;
    s.handle.resume();
    s.resumedFrom = -1;
    s.running = false;
    // Taken before Finish, which clears the owner.
    if (s.error) s.errorOwner = OwnerName(s);
    if (s.handle.done() || s.cancelled) Finish(s);
}

bool RoutineScheduler::IsDue(const RoutineState& s) const {
    if (s.done || s.running || m_clock.frameCount() <= s.suspendedFrame) return false;
    switch (s.wait) {
    case WaitKind::GameTime: return m_clock.time() + Clock::kSlack >= s.deadline;
    case WaitKind::RealTime: return m_clock.unscaledTime() + Clock::kSlack >= s.deadline;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: return s.until && s.until();
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::Resume() {
    // Routines started during this pass have already run to their first wait and are not due.
    for (size_t i = 0; i < m_states.size(); ++i) {
        // Indexed because the routine may start others and make m_states reallocate; the state
        // itself is on the heap, so s stays valid.
        RoutineState& s = *m_states[i];
        bool due = false;
        try {
            due = IsDue(s);
        } catch (const std::exception& e) {
            Log::Error("the wait condition of a routine on '{}' failed: {}", OwnerName(s), e.what());
            Cancel(s);
            continue;
        }
        if (!due) continue;
        Run(s);
        if (s.error) {
            try {
                std::rethrow_exception(s.error);
            } catch (const std::exception& e) {
                Log::Error("a routine on '{}' failed: {}", s.errorOwner, e.what());
            } catch (...) {
                Log::Error("a routine on '{}' failed", s.errorOwner);
            }
            s.error = nullptr;
            ++m_errors;
        }
    }
    // Swept only after the loop, since positions move: 300 finished of 500 are dropped, 300 of 700
    // are kept for now.
    if (m_finished > 256 && m_finished * 2 > m_states.size()) {
        std::erase_if(m_states, [](const std::unique_ptr<RoutineState>& s) { return s->done; });
        m_finished = 0;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto it = g_byId.find(handle.id()); g_current == this && it != g_byId.end()) Cancel(*it->second);
}

bool RoutineScheduler::IsRunning(uint64_t id) const { return g_current == this && g_byId.contains(id); }

void RoutineScheduler::CancelOwnedBy(Component* owner) {
    if (owner->m_routines.empty()) return;
    // A copy, as Finish erases from owner->m_routines during the loop.
    const std::vector<RoutineState*> owned = owner->m_routines;
    for (RoutineState* s : owned) Cancel(*s);
}

void RoutineScheduler::Cancel(RoutineState& s) {
    if (s.done) return;
    // A coroutine frame must not be destroyed while its body is executing, as when a routine stops
    // itself.
    if (s.running) {
        s.cancelled = true; // ended once it reaches its next wait
        return;
    }
    Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return;
    s.done = true;
    if (s.owner) std::erase(s.owner->m_routines, &s);
    s.owner = nullptr;
    s.until = nullptr;
    if (g_current == this) g_byId.erase(s.id);
    ++m_finished;
    if (s.handle) {
        // The handle is cleared first and done is already set, so destructors of the frame's
        // locals that call back into the scheduler find nothing left to end.
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

// --- component side ---

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Current().Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Current().Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::Current().CancelOwnedBy(this); }

} // namespace engine
