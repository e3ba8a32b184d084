#pragma once
// The report queues on disk, in the preferences database. Every queued report is a row of table
// net_reports (its queue, its user and its parameter text), appended when its event happens and
// removed when the server has confirmed it, so that reports still unconfirmed when the game ends
// are sent after the next start, in their order and under the identity they were made with. A
// report the server refuses for good moves to net_reports_refused with the server's reply (the
// newest kMaxRefused are kept). A connection of its own on the preferences file, with the
// preferences' own durability: write-ahead logging, every change its own committed transaction.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace game {

/// The queue table cannot be opened or written; the message names the file.
class QueueStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReportQueueStore {
public:
    static constexpr int kMaxRefused = 100;

    struct Row {
        int64_t id = 0;
        std::string queue;
        std::string userId;
        std::string data;
    };
    struct RefusedRow {
        Row report;
        std::string reply;
        int64_t refusedAt = 0; ///< Unix seconds
    };

    /// Opens the tables in `file` (creating them). Throws QueueStoreError.
    explicit ReportQueueStore(const std::filesystem::path& file);
    ~ReportQueueStore();
    ReportQueueStore(const ReportQueueStore&) = delete;
    ReportQueueStore& operator=(const ReportQueueStore&) = delete;

    /// Appends a report; returns its row id (ids grow in queueing order).
    int64_t Append(std::string_view queue, std::string_view userId, std::string_view data);
    /// Removes a confirmed (or dropped) report.
    void Remove(int64_t id);
    /// Every queued report, oldest first.
    std::vector<Row> Load() const;
    /// Moves a report into the refused table with the server's reply, in one transaction.
    void SetAside(int64_t id, std::string_view reply, int64_t refusedAt);
    /// The refused reports, oldest first.
    std::vector<RefusedRow> LoadRefused() const;
    /// Reports left in the table of an earlier build (net_report_queue), whose rows lack the
    /// identity they were made with: they are not sent, and not deleted either.
    int64_t OlderFormatRows() const;

private:
    [[noreturn]] void Fail(const char* what) const;
    void Exec(const char* sql, const char* what);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_append = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    sqlite3_stmt* m_load = nullptr;
    sqlite3_stmt* m_refuse = nullptr;
    sqlite3_stmt* m_trimRefused = nullptr;
};

} // namespace game
