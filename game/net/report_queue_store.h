#pragma once
// The report queues on disk: every queued report is a row of its own in the preferences database
// (table net_report_queue), appended when it is queued and removed when the server has confirmed
// it, so that reports still unconfirmed when the game ends are sent after the next start, in their
// order. A connection of its own on the preferences file; write-ahead logging lets it stand beside
// the preferences' connection, and every change is its own committed transaction.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
    struct Row {
        int64_t id = 0;
        std::string body;
    };

    /// Opens the table in `file` (creating it). Throws QueueStoreError.
    explicit ReportQueueStore(const std::filesystem::path& file);
    ~ReportQueueStore();
    ReportQueueStore(const ReportQueueStore&) = delete;
    ReportQueueStore& operator=(const ReportQueueStore&) = delete;

    /// Appends a report to `queue`; returns its row id (ids grow in queueing order).
    int64_t Append(std::string_view queue, std::string_view body);
    /// Removes a confirmed report.
    void Remove(int64_t id);
    /// The reports of `queue`, oldest first.
    std::vector<Row> Load(std::string_view queue) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_append = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    sqlite3_stmt* m_load = nullptr;
};

} // namespace game
