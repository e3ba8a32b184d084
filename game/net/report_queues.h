#pragma once
// The three report queues of the network layer and the rules they share: each report is kept in
// the queue table from its event until the server confirms it; a report the server refuses for
// good is set aside (kept in a table of its own, logged once) and the next one goes; a failure
// keeps the report at its queue's head and spaces the next attempt (RetrySpacing). The table is
// bounded: past kMaxQueued reports, first a player record that a later one of the same player
// supersedes goes, then the oldest one-shot report (login step or level report); the latest record
// of a player never goes.

#include "game/net/report_queue.h"
#include "game/net/report_queue_store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace game {

class ReportQueues {
public:
    static constexpr size_t kMaxQueued = 1000;

    ReportQueue m_ReportGameInfoData{"m_ReportGameInfoData"};
    ReportQueue m_ReportLevelLog{"m_ReportLevelLog"};
    ReportQueue m_ReportLoginArgs{"m_ReportLoginArgs"};

    /// Opens the queue table in the preferences database `prefsFile` and takes up, in order, what
    /// an earlier run left unconfirmed. When the table cannot be opened, reports are kept in memory.
    void Open(const std::filesystem::path& prefsFile);
    /// Queues a report made for `userId` with the parameter text `data`.
    void Add(ReportQueue& queue, std::string userId, std::string data);
    /// What the server answered, at `now`, to report `seq` of `queue`.
    void OnReply(ReportQueue& queue, int64_t seq, const std::string& reply, double now);

    /// Reports in all three queues.
    size_t size() const;
    /// The table, or nullptr while reports are kept in memory only.
    ReportQueueStore* store() const { return m_store.get(); }
    /// The cap of the table (tests lower it).
    size_t maxQueued = kMaxQueued;

private:
    ReportQueue* _Named(const std::string& name);
    void _Trim();
    bool _DropOne();
    void _Forget(const QueuedReport& report);

    std::unique_ptr<ReportQueueStore> m_store;
    int64_t m_nextSeq = 1;
};

} // namespace game
