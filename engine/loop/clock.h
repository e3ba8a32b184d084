#pragma once
// The game's clocks. One frame advances them once, before anything else runs; every system reads
// the same values for the whole frame.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Clock {
public:
    /// Starts a frame that lasted `unscaledDt` seconds of real time. The very first frame advances
    /// nothing: no time has passed before it.
    void Advance(double unscaledDt);

    /// Game time in seconds: the sum of the scaled frame times.
    double time() const { return m_time; }
    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double unscaledTime() const { return m_unscaledTime; }
    /// Real seconds since the engine started (in headless runs: the sum of the frame times).
    double realtimeSinceStartup() const { return m_unscaledTime; }
    /// Number of the current frame, 0 for the first.
    int64_t frameCount() const { return m_frameCount; }
    float timeScale() const { return m_timeScale; }
    /// Negative scales are 0. A change (not a repeat of the same value) is told to the listeners.
    void SetTimeScale(float scale);
    /// Called with the new time scale after every change (the headless runner traces them).
    std::vector<std::function<void(float timeScale)>> onTimeScaleChanged;

    /// Waits compare against deadlines with this slack, so that sixty frames of 1/60 s reach
    /// one second even though their floating-point sum falls short by a rounding error.
    static constexpr double kSlack = 1e-6;

private:
    double m_time = 0;
    double m_unscaledTime = 0;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    int64_t m_frameCount = -1;
    float m_timeScale = 1;
};

} // namespace engine
