#pragma once
// When to copy a changing folder to slower storage: once it has been still for a moment (several
// writes in a row make one copy), and at the latest a while after it first changed, however busy
// it stays. Fed with a fingerprint of the folder's contents at each look.
//
//     if (schedule.Due(now, Fingerprint())) { Copy(); schedule.Copied(Fingerprint()); }

#include <cstddef>

namespace engine {

class FlushSchedule {
public:
    explicit FlushSchedule(double quietSeconds = 0.5, double maxDelaySeconds = 2.0)
        : m_quiet(quietSeconds), m_maxDelay(maxDelaySeconds) {}

    /// The folder's fingerprint at `now`; true when a copy is due.
    bool Due(double now, size_t fingerprint);
    /// The folder as it is now is being copied (or was read from the copy).
    void Copied(size_t fingerprint);

private:
    double m_quiet;
    double m_maxDelay;
    size_t m_copied = 0;
    size_t m_seen = 0;
    double m_changedAt = -1; // when the folder first differed from the copy
    double m_lastChange = 0;
};

} // namespace engine
