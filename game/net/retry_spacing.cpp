/*
 * Works out when a failed attempt may be repeated.
 */
#include "game/net/retry_spacing.h"

#include <algorithm>

namespace game {

void RetrySpacing::Failed(double now) {
    // Uses the interval before it doubles: failures at 0, 1 and 3 s allow repeats at 1, 3 and 7 s.
    m_nextAt = now + m_interval;
    m_waiting = true;
    m_interval = std::min(m_interval * 2, m_longest);
}

void RetrySpacing::Succeeded() {
    m_interval = kFirstWait;
    m_waiting = false;
}

} // namespace game
