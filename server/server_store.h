#pragma once
// The development server's storage, one SQLite file: every report with its parameters and time,
// the player records by user, and the orders of the payment stand-ins. Every statement is prepared
// with bound parameters; one connection, guarded by a mutex, serves every request thread.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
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

    void AddReport(const Report& report);
    std::vector<Report> Reports(const std::string& endpoint = {}) const;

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
    mutable std::mutex m_mutex;
    sqlite3_stmt* m_addReport = nullptr;
    sqlite3_stmt* m_putPlayer = nullptr;
    sqlite3_stmt* m_getPlayer = nullptr;
    sqlite3_stmt* m_addOrder = nullptr;
    sqlite3_stmt* m_getOrder = nullptr;
    sqlite3_stmt* m_confirmOrder = nullptr;
};

} // namespace game::server
