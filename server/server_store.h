#pragma once
// The development server's storage, one SQLite file: every report with its parameters and time,
// the player records by user, and the orders of the payment stand-ins. Every statement is prepared
// with bound parameters; one connection, guarded by a mutex, serves every request thread. Reports,
// the bulk of the traffic, are committed in groups by a writer thread of their own, so that a
// request thread never waits for the disk.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace game::server {

/// A storage failure; the message names the database file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServerStore {
public:
    struct Report {
        int64_t id = 0;
        std::string endpoint;
        std::string userId;
        int64_t clientTime = 0;
        int64_t receivedAt = 0;
        std::string data;   ///< the parameter text as it was signed
        std::string params; ///< the parameters as a JSON object, in their order
        /// When `params` is empty, the writer writes these as that JSON object.
        std::vector<std::pair<std::string, std::string>> fields;
    };
    struct Order {
        std::string orderId;
        std::string accountId;
        std::string itemId;
        std::string money;
        int64_t createdAt = 0;
        int64_t confirmedAt = 0; ///< 0 while unconfirmed
    };

    /// Opens or creates the database (write-ahead log). Throws StoreError.
    explicit ServerStore(std::filesystem::path file);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    /// Queues a report for the writer thread, which commits what has queued up in one transaction
    /// every millisecond or so (and everything at Flush and on destruction). Throws StoreError when
    /// an earlier commit failed.
    void AddReport(Report report);
    /// Waits until every queued report is committed.
    void Flush();
    /// The committed reports (after a Flush), oldest first; of one endpoint when given.
    std::vector<Report> Reports(const std::string& endpoint = {});

    void PutPlayerInfo(const std::string& userId, const std::string& info, int64_t now);
    std::optional<std::string> PlayerInfo(const std::string& userId) const;

    void AddOrder(const Order& order);
    std::optional<Order> FindOrder(const std::string& orderId) const;
    void ConfirmOrder(const std::string& orderId, int64_t now);

    const std::filesystem::path& file() const { return m_file; }

private:
    sqlite3_stmt* Prepare(const char* sql) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    void WriterLoop();
    void Commit(const std::vector<Report>& batch);

    mutable std::mutex m_mutex; // the connection
    std::mutex m_queueMutex;    // the reports waiting for the writer
    std::condition_variable m_queued;
    std::condition_variable m_drained;
    std::vector<Report> m_pending;
    uint64_t m_queuedCount = 0;
    uint64_t m_committedCount = 0;
    std::string m_writeError;
    bool m_stopping = false;
    std::thread m_writer;
    sqlite3_stmt* m_addReport = nullptr;
    sqlite3_stmt* m_putPlayer = nullptr;
    sqlite3_stmt* m_getPlayer = nullptr;
    sqlite3_stmt* m_addOrder = nullptr;
    sqlite3_stmt* m_getOrder = nullptr;
    sqlite3_stmt* m_confirmOrder = nullptr;
};

} // namespace game::server
