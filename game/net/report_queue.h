#pragma once
// One queue of reports that the server must confirm: delivered first in first out, one request at a
// time; a failed one stays at the head and goes again once its retry spacing allows.

#include "game/net/retry_spacing.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace game {

/// A report waiting for the server's confirmation.
struct QueuedReport {
    int64_t seq = 0;    ///< its number in this process, in queueing order
    int64_t row = 0;    ///< its row in the queue table; 0 when it is kept in memory only
    std::string userId; ///< whose report it is
    std::string data;   ///< its parameter text, made when its event happened
};

class ReportQueue {
public:
    explicit ReportQueue(std::string name) : m_name(std::move(name)) {}

    /// The queue's name in the table and in log lines ("m_ReportLoginArgs").
    const std::string& name() const { return m_name; }

    /// The head, when it may go now: the queue holds one, none is in flight, the queue is not held
    /// and the wait after the last failure is over.
    const QueuedReport* NextDue(double now) const;
    /// Whether a report made for `userId` waits here, or is on its way.
    bool HoldsReportOf(const std::string& userId) const;

    bool empty() const { return m_reports.empty(); }
    size_t size() const { return m_reports.size(); }
    const QueuedReport& front() const { return m_reports.front(); }
    const QueuedReport& back() const { return m_reports.back(); }
    const QueuedReport& operator[](size_t i) const { return m_reports[i]; }
    auto begin() const { return m_reports.begin(); }
    auto end() const { return m_reports.end(); }

    void push_back(QueuedReport report) { m_reports.push_back(std::move(report)); }
    /// Takes report `seq` out of the queue; nothing when it is no longer queued.
    std::optional<QueuedReport> Take(int64_t seq);

    /// A request for the head is out.
    bool inFlight = false;
    /// Nothing new goes out while held (a request already out still gets its reply).
    bool held = false;
    RetrySpacing spacing;

private:
    std::string m_name;
    std::deque<QueuedReport> m_reports;
};

} // namespace game
