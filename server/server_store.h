#pragma once
// The development server's storage, one SQLite file: every report with its parameters and time,
// the player records by user, the orders of the payment stand-ins, and the signed requests that
// changed something. Every statement is prepared with bound parameters; one connection, guarded by
// a mutex, serves every request thread.
//
// Nothing is answered before it is committed. Reports, the bulk of the traffic, are committed in
// groups (GroupCommit): reports that arrive while a commit runs go together into the next one, so
// that a burst costs a few commits while each request still waits for its own. A queued report
// sent again is found in a memory of the day's queued reports (RecentTexts), and the write-ahead
// log is checkpointed on a thread of its own (WalCheckpointer): a commit writes the report's row
// and nothing else.

#include "server/group_commit.h"
#include "server/recent_texts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace game::server {

class WalCheckpointer;

/// A storage failure; the message names the database file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServerStore {
public:
    /// A signed request that changes something, with the answer it gets. The same signature and
    /// time again is a repeat: it gets the first answer and changes nothing.
    struct SignedRequest {
        std::string sign;
        int64_t time = 0;
        std::string path;
        std::string answer;
    };
    enum class Outcome { Stored, Repeat };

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
        SignedRequest request;
    };
    struct Order {
        std::string orderId;
        std::string accountId;
        std::string itemId;
        std::string money;
        int64_t createdAt = 0;
        int64_t paidAt = 0;      ///< 0 until the payment provider reports it paid
        int64_t confirmedAt = 0; ///< 0 while unconfirmed
        int64_t checks = 0;      ///< confirmations asked for it, granted or not
    };

    /// How long a signed request, or a report's text, is remembered as seen.
    static constexpr int64_t kRepeatWindowSeconds = 24 * 60 * 60;

    /// Opens or creates the database (write-ahead log), bringing an older one up to date.
    /// A report of one of `queuedEndpoints` (which the game sends again until it is confirmed) is a
    /// repeat when the same endpoint, user and parameter text was stored within the repeat window;
    /// any other report is a repeat only as the same signed request again. Throws StoreError.
    using Names = std::set<std::string, std::less<>>;
    explicit ServerStore(std::filesystem::path file, Names queuedEndpoints = {});
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    /// Stores a report, or recognises a repeat, and returns once that is committed. Throws
    /// StoreError when the commit fails (nothing of the report is then kept).
    Outcome AddReport(Report report);
    /// The committed reports, oldest first; of one endpoint when given.
    std::vector<Report> Reports(const std::string& endpoint = {}) const;

    Outcome PutPlayerInfo(const SignedRequest& request, const std::string& userId, const std::string& info,
                          int64_t now);
    std::optional<std::string> PlayerInfo(const std::string& userId) const;

    /// Stores the order made for `request`, whose answer announces it; for a repeat, nothing is
    /// stored and the answer of the first request is returned instead. Returns the answer to give.
    std::string AddOrder(const SignedRequest& request, const Order& order);
    std::optional<Order> FindOrder(const std::string& orderId) const;
    /// Every order, oldest first.
    std::vector<Order> Orders() const;
    /// Records the payment provider's notice that the order is paid (the first notice counts);
    /// false when there is no such order.
    bool MarkPaid(const std::string& orderId, int64_t now);
    /// Counts one confirmation asked for the order.
    void CountCheck(const std::string& orderId);
    void ConfirmOrder(const std::string& orderId, int64_t now);

    const std::filesystem::path& file() const { return m_file; }

private:
    struct Pending {
        Report report;
        bool byText = false; ///< a queued report, whose repeats are found by their text
        uint64_t textKey = 0;
        Outcome outcome = Outcome::Stored;
    };
    /// The queued reports of a commit in progress, which the memory of texts takes once committed.
    using Remembered = std::vector<std::pair<uint64_t, RecentTexts::Row>>;
    class Transaction;

    sqlite3_stmt* Prepare(const char* sql) const;
    [[noreturn]] void Fail(const std::string& what) const;
    void LoadRecentTexts();
    void Commit(const std::vector<Pending*>& group);
    Outcome Insert(const Pending& pending, Remembered& stored);
    /// Records `request` as seen; false when it was seen before.
    bool Remember(const SignedRequest& request);
    std::string AnswerTo(const SignedRequest& request);
    bool StoredWithinWindow(const Pending& pending, const Remembered& storedNow);
    void ForgetOldRequests(int64_t now);

    std::filesystem::path m_file;
    const Names m_queuedEndpoints;
    sqlite3* m_db = nullptr;

    mutable std::mutex m_mutex; // the connection, and the memory of texts
    GroupCommit<Pending> m_groups;
    RecentTexts m_recentTexts;
    int64_t m_forgotUntil = 0;
    std::unique_ptr<WalCheckpointer> m_checkpointer;

    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_addReport = nullptr;
    sqlite3_stmt* m_readText = nullptr;
    sqlite3_stmt* m_remember = nullptr;
    sqlite3_stmt* m_answer = nullptr;
    sqlite3_stmt* m_forget = nullptr;
    sqlite3_stmt* m_putPlayer = nullptr;
    sqlite3_stmt* m_getPlayer = nullptr;
    sqlite3_stmt* m_addOrder = nullptr;
    sqlite3_stmt* m_getOrder = nullptr;
    sqlite3_stmt* m_confirmOrder = nullptr;
    sqlite3_stmt* m_payOrder = nullptr;
    sqlite3_stmt* m_countCheck = nullptr;
};

} // namespace game::server
