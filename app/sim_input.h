#pragma once
// The scripted input of a headless run: taps at given times, a steady tap rate, or a JSON file of
// presses, releases, back keys, focus changes and button clicks. Times are seconds since the run
// began; positions screen pixels from the bottom left (default: the middle of the screen).

#include "engine/base/math.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class HeadlessApp;
}

namespace app {

/// A script that cannot be read; the message says where and why.
class SimInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SimInputEvent {
    enum class Kind { Down, Up, Tap, Back, Focus, Button };
    double t = 0;
    Kind kind = Kind::Tap;
    engine::Vector2 position{};
    bool hasPosition = false;
    bool value = true;
    std::string button{}; ///< object name (or path) of the UI button to click
};

class SimInput {
public:
    /// "4.2,4.5,4.8" or "4.2+0.25x40" (ParseTapTimes): a tap at each time.
    void AddTaps(const std::string& list);
    /// Taps `rate` times a second from `from` until (not including) `until`.
    void AddTapRate(double rate, double from, double until);
    /// A JSON list of {"t", "type" (down, up, tap, back, focus), "x", "y", "value", "button"}.
    void AddFile(const std::string& path);
    void AddJson(const std::string& text, const std::string& source);

    /// Hands the script to the app's backend; button clicks are kept and done by Deliver.
    void Schedule(engine::HeadlessApp& app);
    /// Before each frame: clicks the buttons whose time has come (pressing at their centre).
    void Deliver(engine::HeadlessApp& app);
    size_t size() const { return m_events.size(); }

private:
    std::vector<SimInputEvent> m_events;
    std::vector<SimInputEvent> m_buttons;
    size_t m_nextButton = 0;
};

} // namespace app
