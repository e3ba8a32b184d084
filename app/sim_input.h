#pragma once
// The scripted input of a headless run (and of a screenshot): taps at given times, a steady tap
// rate, or a JSON file of presses, releases, back keys, focus and network changes and button
// clicks. Times are seconds since the run began; positions screen pixels from the bottom left
// (default: the middle of the screen).

#include "engine/backend/headless/headless_backend.h"
#include "engine/base/math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessApp;
} // namespace engine

namespace app {

/// A script that cannot be read; the message says where and why.
class SimInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SimInputEvent {
    enum class Kind { Down, Up, Tap, Back, Focus, Reachable, Button };
    double t = 0;
    Kind kind = Kind::Tap;
    engine::Vector2 position{};
    bool hasPosition = false;
    bool value = true;    ///< for focus and reachable
    std::string button{}; ///< object name (or path) of the UI button to click
};

class SimInput {
public:
    /// "4.2,4.5,4.8" or "4.2+0.25x40" (ParseTapTimes): a tap at each time.
    void AddTaps(const std::string& list);
    /// Taps `rate` times a second from `from` until (not including) `until`. The taps are handed
    /// to the backend a little ahead of their time (Deliver), so an open end costs nothing.
    void AddTapRate(double rate, double from, double until);
    /// A JSON list of {"t", "type" (down, up, tap, back, focus, reachable), "x", "y", "value",
    /// "button"}.
    void AddFile(const std::string& path);
    void AddJson(const std::string& text, const std::string& source);

    /// Adds an event to a backend's input script.
    using Scheduler = std::function<void(const engine::ScriptedInput&)>;
    /// Told of each button about to be pressed by the script.
    using OnButton = std::function<void(engine::GameObject& button)>;

    /// Hands the script to a backend (`centre`: the middle of its screen); button clicks are kept
    /// and done by Deliver.
    void Schedule(const Scheduler& schedule, engine::Vector2 centre);
    void Schedule(engine::HeadlessApp& app);
    /// Before each frame (`now` the real time, `dt` the frame time): presses the buttons whose
    /// time has come at their centre, in the next frame, and hands on the steady taps of the
    /// coming second.
    void Deliver(double now, double dt, const Scheduler& schedule, const OnButton& onButton = {});
    void Deliver(engine::HeadlessApp& app, const OnButton& onButton = {});
    size_t size() const { return m_events.size(); }
    /// The time of the last event read from an input file (0 without one). Taps given as a list
    /// or a rate are the steps of a run: they hold no run open.
    double lastFileEvent() const { return m_lastFileEvent; }

private:
    /// A tap every 1 / rate seconds from `from` until (not including) `until`.
    struct SteadyTaps {
        double rate = 1, from = 0, until = 0;
        size_t after = 0; ///< events added before these taps: first of those at the same time
        int64_t next = 0; ///< the next tap to hand on
        double NextTime() const { return from + static_cast<double>(next) / rate; }
    };
    /// Hands on the steady taps due before `t` (or at it, when `orAt`).
    void ScheduleSteady(const Scheduler& schedule, double t, bool orAt);

    std::vector<SimInputEvent> m_events;
    std::optional<SteadyTaps> m_steady;
    engine::Vector2 m_centre{};
    std::vector<SimInputEvent> m_buttons;
    size_t m_nextButton = 0;
    double m_lastFileEvent = 0;
};

} // namespace app
