/*
 * Times copies by comparing fingerprints; Due only reports, so the caller must confirm with
 * Copied.
 */
#include "engine/backend/web/flush_schedule.h"

namespace engine {

bool FlushSchedule::Due(double now, size_t fingerprint) {
    if (fingerprint != m_seen) {
        m_seen = fingerprint;
        m_lastChange = now;
        // Later changes keep this time: with limits 0.5 and 2, constant changes still come due
        // after 2.
        if (m_changedAt < 0) m_changedAt = now;
    }
    if (fingerprint == m_copied) { // nothing new, or changed back
        m_changedAt = -1;
        return false;
    }
    return now - m_lastChange >= m_quiet || now - m_changedAt >= m_maxDelay;
}

void FlushSchedule::Copied(size_t fingerprint) {
    m_copied = m_seen = fingerprint;
    m_changedAt = -1;
}

} // namespace engine
