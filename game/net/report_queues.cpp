/*
 * Keeps the queues in memory and their table in step: `Open` restores the rows, `Add` writes a row
 * and then queues the report, and `OnReply` either leaves the report for a retry or takes it out
 * together with its row. `seq` ties a reply to a report in memory, `row` ties the report to the
 * table. Table errors are logged and go no further, so the queues work on in memory. `Open`
 * belongs before the first `Add`, since it appends the older reports behind whatever is already
 * queued.
 */
#include "game/net/report_queues.h"

#include "game/net/logw.h"
#include "game/net/reply_status.h"
#include "game/net/secret_mask.h"
#include "game/net/util_tools.h"

#include "engine/base/log.h"

#include <algorithm>

namespace game {

namespace {

// Masks the text once for both logs, because callers put report texts and server replies into it.
void LogBoth(engine::LogLevel level, const std::string& text) {
    const std::string masked = SecretMask::Apply(text);
    if (level == engine::LogLevel::Error)
        engine::Log::Error("{}", masked);
    else
        engine::Log::Warn("{}", masked);
    Logw::Log(masked);
}

} // namespace

void ReportQueues::Open(const std::filesystem::path& prefsFile) {
    try {
        m_store = std::make_unique<ReportQueueStore>(prefsFile);
    } catch (const QueueStoreError& e) {
        LogBoth(engine::LogLevel::Error,
                std::string("NetWork: ") + e.what() + "; reports are kept in memory only");
        return;
    }
    try {
        for (ReportQueueStore::Row& row : m_store->Load()) {
            ReportQueue* queue = _Named(row.queue);
            // A row no build of ours writes (a foreign or damaged value) is dropped; the others
            // keep their order.
            if (!queue || row.data.empty()) {
                LogBoth(engine::LogLevel::Warn, "NetWork: dropping unreadable queued report " +
                                                    std::to_string(row.id) + " of queue \"" + row.queue +
                                                    "\"");
                m_store->Remove(row.id);
                continue;
            }
            queue->push_back({m_nextSeq++, row.id, std::move(row.userId), std::move(row.data)});
        }
        if (const int64_t older = m_store->OlderFormatRows(); older > 0)
            LogBoth(engine::LogLevel::Warn,
                    "NetWork: " + std::to_string(older) +
                        " reports queued by an earlier build (table net_report_queue) lack the identity they "
                        "were made with; they are kept there and not sent");
    } catch (const QueueStoreError& e) {
        LogBoth(engine::LogLevel::Error, std::string("NetWork: ") + e.what());
    }
    // Restoring does not check the limit, so the cut is made once, when all the reports are in
    // place.
    _Trim();
}

ReportQueue* ReportQueues::_Named(const std::string& name) {
    for (ReportQueue* q : {&m_ReportGameInfoData, &m_ReportLevelLog, &m_ReportLoginArgs})
        if (q->name() == name) return q;
    return nullptr;
}

size_t ReportQueues::size() const {
    return m_ReportGameInfoData.size() + m_ReportLevelLog.size() + m_ReportLoginArgs.size();
}

void ReportQueues::Add(ReportQueue& queue, std::string userId, std::string data) {
    // Stays 0 without a table or after a failed append, which tells `_Forget` and `OnReply` to
    // leave the table alone.
    int64_t row = 0;
    if (m_store) {
        try {
            row = m_store->Append(queue.name(), userId, data);
        } catch (const QueueStoreError& e) {
            LogBoth(engine::LogLevel::Error,
                    std::string("NetWork: ") + e.what() + "; this report is kept in memory only");
        }
    }
    // Follows `Append`, which needs both strings before they are moved away.
    queue.push_back({m_nextSeq++, row, std::move(userId), std::move(data)});
    _Trim();
}

void ReportQueues::OnReply(ReportQueue& queue, int64_t seq, const std::string& reply, double now) {
    // Cleared on every outcome, or `NextDue` would not give out another report of this queue.
    queue.inFlight = false;
    if (ReplyStatus::IsSuccess(reply)) {
        queue.spacing.Succeeded();
        if (std::optional<QueuedReport> done = queue.Take(seq)) _Forget(*done);
        return;
    }
    const std::optional<std::string> code = ReplyStatus::ErrorCode(reply);
    // A reply without a code counts as a passing failure, just like a code that a later attempt
    // may get past: 1004 keeps the report at the head, 1005 takes it out.
    if (!code || !ReplyStatus::IsRefusedForGood(*code)) {
        queue.spacing.Failed(now);
        return;
    }
    // The server answers, and would refuse this report however often it came: the next one goes.
    queue.spacing.Succeeded();
    std::optional<QueuedReport> refused = queue.Take(seq);
    if (!refused) return;
    LogBoth(engine::LogLevel::Warn, "NetWork: the server refuses a report of " + queue.name() +
                                        " for good (" + reply + "); set aside: " + refused->data);
    if (!m_store || refused->row == 0) return;
    try {
        m_store->SetAside(refused->row, reply, UtilTools::GetTimestamp());
    } catch (const QueueStoreError& e) {
        LogBoth(engine::LogLevel::Error, std::string("NetWork: ") + e.what());
    }
}

void ReportQueues::_Trim() {
    // Ends early when `_DropOne` finds nothing it may drop, so the total can stay above
    // `maxQueued`, for example when only the latest records of many players are left.
    while (size() > maxQueued && _DropOne()) {
    }
}

bool ReportQueues::_DropOne() {
    // A player record that a later record of the same player supersedes: the server keeps the latest.
    // The head in flight stays in every queue.
    const ReportQueue& records = m_ReportGameInfoData;
    // With records of players A, B, A and none in flight, index 0 is dropped because A comes again
    // at index 2. If index 0 is in flight the search starts at B, and nothing is dropped here.
    for (size_t i = records.inFlight ? 1 : 0; i < records.size(); ++i) {
        const bool superseded =
            std::any_of(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, records.end(),
                        [&](const QueuedReport& r) { return r.userId == records[i].userId; });
        if (!superseded) continue;
        const std::optional<QueuedReport> dropped = m_ReportGameInfoData.Take(records[i].seq);
        LogBoth(engine::LogLevel::Warn,
                "NetWork: the report queues are full; dropped a player record that a later "
                "one of the same player supersedes");
        _Forget(*dropped);
        return true;
    }
    // Else the oldest one-shot report.
    const QueuedReport* oldest = nullptr;
    ReportQueue* from = nullptr;
    for (ReportQueue* q : {&m_ReportLevelLog, &m_ReportLoginArgs}) {
        const size_t i = q->inFlight ? 1 : 0;
        // `seq` is counted across all the queues, so the first free entry of each can be compared:
        // 12 in one queue goes before 15 in the other.
        if (i < q->size() && (!oldest || (*q)[i].seq < oldest->seq)) oldest = &(*q)[i], from = q;
    }
    if (!oldest) return false;
    // `oldest` points into the deque and is no longer valid after this, so the lines below use
    // `dropped`.
    const std::optional<QueuedReport> dropped = from->Take(oldest->seq);
    LogBoth(engine::LogLevel::Warn, "NetWork: the report queues are full; dropped the oldest report of " +
                                        from->name() + ": " + dropped->data);
    _Forget(*dropped);
    return true;
}

void ReportQueues::_Forget(const QueuedReport& report) {
    if (!m_store || report.row == 0) return;
    try {
        m_store->Remove(report.row);
    } catch (const QueueStoreError& e) {
        LogBoth(engine::LogLevel::Error, std::string("NetWork: ") + e.what());
    }
}

} // namespace game
