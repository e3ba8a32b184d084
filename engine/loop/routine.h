#pragma once
// Time-sliced routines as C++20 coroutines. A routine is a member function of a component that
// returns Routine and waits with co_await:
//
//     Routine TapToClimb::Show() {
//         for (int i = 0; i < 4; ++i) {
//             ...
//             co_await WaitSeconds{1};
//         }
//     }
//     StartRoutine(Show());
//
// Waits resume at step 6 of the frame, never in the frame in which they began. Pass arguments by
// value: a routine outlives the call that made it. Lambdas with captures must not be routines.

#include "engine/base/coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Clock;

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until };

/// What a suspended routine waits for, and who owns it. Lives in the scheduler.
struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    /// While a routine runs on from a timed wait: the moment that wait was due. The next wait of
    /// the same kind counts from there, so that a frame's lateness does not add up over a loop.
    double resumedFrom = -1;
    int64_t suspendedFrame = 0;
    std::function<bool()> until;
    std::exception_ptr error;
    std::string errorOwner; ///< path of the owner's object, taken when the error happened
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };

    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

/// Refers to a started routine; stays safe to use after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return m_id != 0; }

private:
    uint64_t m_id = 0;
};

namespace detail {
RoutineState& Suspending(std::coroutine_handle<Routine::promise_type> h);
}

/// Waits this many seconds of scaled game time (a time scale of 0 holds it).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Waits until the predicate is true; it is asked once a frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();
    void MakeCurrent();

    /// Runs `routine` at once up to its first wait. An error thrown before that wait reaches the
    /// caller, as from a direct call; later errors are logged and end the routine.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void CancelOwnedBy(Component* owner);
    bool IsRunning(uint64_t id) const;

    /// Step 6 of the frame: resumes every routine whose wait is over.
    void Resume();
    size_t count() const { return m_states.size() - m_finished; }
    /// How many routines have failed with an error after their first wait.
    int errorCount() const { return m_errors; }
    const Clock& clock() const { return m_clock; }

private:
    bool IsDue(const RoutineState& s) const;
    void Run(RoutineState& s);
    void Cancel(RoutineState& s);
    void Finish(RoutineState& s);

    const Clock& m_clock;
    std::vector<std::unique_ptr<RoutineState>> m_states;
    size_t m_finished = 0;
    uint64_t m_nextId = 1;
    int m_errors = 0;
};

} // namespace engine
