/*
 * Searches the deque from the front; `NextDue` only looks at the head, which stays queued until
 * `Take` removes it by its number.
 */
#include "game/net/report_queue.h"

#include <algorithm>

namespace game {

const QueuedReport* ReportQueue::NextDue(double now) const {
    if (m_reports.empty() || inFlight || held || !spacing.Due(now)) return nullptr;
    return &m_reports.front();
}

bool ReportQueue::HoldsReportOf(const std::string& userId) const {
    return std::any_of(m_reports.begin(), m_reports.end(),
                       [&](const QueuedReport& r) { return r.userId == userId; });
}

std::optional<QueuedReport> ReportQueue::Take(int64_t seq) {
    const auto it =
        std::find_if(m_reports.begin(), m_reports.end(), [&](const QueuedReport& r) { return r.seq == seq; });
    if (it == m_reports.end()) return std::nullopt;
    // Moved out first, since `erase` destroys the element and may invalidate pointers that
    // `NextDue` returned.
    QueuedReport taken = std::move(*it);
    m_reports.erase(it);
    return taken;
}

} // namespace game
