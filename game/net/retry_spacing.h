#pragma once
// How far apart repeated attempts go: the first repeat about a second after a failure, each further
// one after twice the wait before it, never more than a minute apart (or the longest wait given);
// a success starts again from a second. Times are seconds of real time (the engine's realtimeSinceStartup),
// so a paused game (time scale 0) goes on retrying.

namespace game {

class RetrySpacing {
public:
    static constexpr double kFirstWait = 1.0;
    static constexpr double kLongestWait = 60.0;

    RetrySpacing() = default;
    /// Waits that stop growing at `longestWait` seconds.
    explicit RetrySpacing(double longestWait) : m_longest(longestWait) {}

    /// Whether the next attempt may go at `now`.
    bool Due(double now) const { return !m_waiting || now >= m_nextAt; }
    /// An attempt failed at `now`: the next one waits the current interval, which then doubles.
    void Failed(double now);
    /// An attempt succeeded: the next failure waits the first interval again.
    void Succeeded();
    /// The wait after the next failure.
    double interval() const { return m_interval; }

private:
    double m_longest = kLongestWait;
    double m_interval = kFirstWait;
    double m_nextAt = 0;
    bool m_waiting = false;
};

} // namespace game
