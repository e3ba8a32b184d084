/*
 * Keeps reports, player records, orders and signed requests in SQLite, over one connection that
 * threads share under m_mutex. AddReport prepares a report and queues it in m_groups; one thread
 * of the group then writes them all through Commit. The other public calls lock the mutex
 * themselves, while helpers such as Insert and Remember expect it held and a transaction open.
 * Repeats are found by signature in signed_requests or, for queued endpoints, by text through
 * m_recentTexts. The statements prepared in the constructor are reused, so each use must reset its
 * statement before the mutex is released.
 */
#include "server/server_store.h"

#include "server/store_schema.h"
#include "server/wal_checkpointer.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace game::server {

namespace {

// Leaves a shared statement ready for its next user on every way out of a scope, exceptions
// included. Declared after the lock, it runs while the mutex is still held. Without it a SELECT
// stopped at a row would stay active and keep its read open.
class Reset {
public:
    explicit Reset(sqlite3_stmt* s) : m_s(s) {}
    ~Reset() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }

private:
    sqlite3_stmt* m_s;
};

void Bind(sqlite3_stmt* s, int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement. The text is fetched before its byte count, since fetching may convert the value. A
// NULL column gives an empty view.
std::string_view TextView(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
}

std::string Text(sqlite3_stmt* s, int column) {
    return std::string(TextView(s, column));
}

std::string ParamsJson(const ServerStore::Report& r) {
    // Text the caller already made is kept as it is; otherwise the fields become an object in
    // their order, where a name given twice keeps its last value.
    if (!r.params.empty()) return r.params;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.fields) params[k] = v;
    // Bytes that are not valid UTF-8 are replaced, as dump() would otherwise throw and lose the
    // report.
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

// One transaction on the connection (its mutex held by the caller); rolled back unless committed.
class ServerStore::Transaction {
    // Reports failure as a value and does not throw, so that the destructor can use it too.
    static bool Step(sqlite3_stmt* s) {
        Reset reset(s);
        return sqlite3_step(s) == SQLITE_DONE;
    }

public:
    explicit Transaction(const ServerStore& store) : m_store(store) {
        if (!Step(store.m_begin)) store.Fail("starting a transaction");
    }
    ~Transaction() {
        // Also runs after a failed COMMIT, because m_done is set only on success. The result is
        // ignored: SQLite may have rolled back by itself already, and a destructor must not throw.
        if (!m_done) Step(m_store.m_rollback);
    }
    void Commit() {
        if (!Step(m_store.m_commit)) m_store.Fail("committing");
        m_done = true;
    }

private:
    const ServerStore& m_store;
    bool m_done = false;
};

ServerStore::ServerStore(std::filesystem::path file, Names queuedEndpoints)
    : m_file(std::move(file)), m_queuedEndpoints(std::move(queuedEndpoints)) {
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path());
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so every use of m_db
    // once threads share it must hold m_mutex.
    if (sqlite3_open_v2(m_file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a connection, which holds the message and has to
        // be closed; the message is copied before the close.
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(m_file.string() + ": cannot open the database: " + msg);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        // A commit in the write-ahead log survives a crash of the server; NORMAL leaves the disk's
        // own flush to the checkpoints (a power cut may lose the last commits), which
        // WalCheckpointer runs off the request path.
        char* error = nullptr;
        if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                         &error) != SQLITE_OK) {
            const std::string msg = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(m_file.string() + ": cannot set up the database: " + msg);
        }
        // Comes before the statements below, which can only be prepared once the tables they name
        // exist.
        StoreSchema::SetUp(m_db, m_file.string());
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
    m_begin = Prepare("BEGIN");
    m_commit = Prepare("COMMIT");
    m_rollback = Prepare("ROLLBACK");
    m_addReport = Prepare("INSERT INTO reports (endpoint, user_id, client_time, received_at, data, params) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    m_readText = Prepare("SELECT endpoint, user_id, data FROM reports WHERE id = ?1");
    // An ignored insert leaves the change count at 0, which is how Remember() recognises a request
    // it has seen.
    m_remember =
        Prepare("INSERT OR IGNORE INTO signed_requests (sign, time, path, reply) VALUES (?1, ?2, ?3, ?4)");
    m_answer = Prepare("SELECT reply FROM signed_requests WHERE sign = ?1 AND time = ?2");
    m_forget = Prepare("DELETE FROM signed_requests WHERE time < ?1");
    m_putPlayer =
        Prepare("INSERT INTO players (user_id, info, updated_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(user_id) DO UPDATE SET info = excluded.info, updated_at = excluded.updated_at");
    m_getPlayer = Prepare("SELECT info FROM players WHERE user_id = ?1");
    m_addOrder = Prepare("INSERT INTO orders (order_id, account_id, item_id, money, created_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5)");
    m_getOrder = Prepare("SELECT order_id, account_id, item_id, money, created_at, paid_at, confirmed_at, "
                         "checks FROM orders WHERE order_id = ?1");
    // The condition on confirmed_at keeps the time of the first confirmation.
    m_confirmOrder = Prepare("UPDATE orders SET confirmed_at = ?2 WHERE order_id = ?1 AND confirmed_at = 0");
    // The CASE keeps the first payment time yet still updates the row, so the change count tells a
    // known order from an unknown one. With the test in WHERE, as for confirming, an order already
    // paid would look missing.
    m_payOrder = Prepare("UPDATE orders SET paid_at = CASE WHEN paid_at = 0 THEN ?2 ELSE paid_at END "
                         "WHERE order_id = ?1");
    m_countCheck = Prepare("UPDATE orders SET checks = checks + 1 WHERE order_id = ?1");
    LoadRecentTexts();
    // Started last: the setup above uses the connection without taking the mutex, which the
    // checkpointer is given to share.
    m_checkpointer = std::make_unique<WalCheckpointer>(m_file, m_db, m_mutex);
}

ServerStore::~ServerStore() {
    // The checkpointer goes first, as it was given the connection and the mutex. Statements are
    // finalized before the close, which SQLite refuses while any remain.
    m_checkpointer.reset();
    for (sqlite3_stmt* s :
         {m_begin, m_commit, m_rollback, m_addReport, m_readText, m_remember, m_answer, m_forget, m_putPlayer,
          m_getPlayer, m_addOrder, m_getOrder, m_confirmOrder, m_payOrder, m_countCheck})
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

sqlite3_stmt* ServerStore::Prepare(const char* sql) const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        Fail("prepare");
    return s;
}

// Always throws. The message is the connection's latest error, so call it before other SQL runs on
// the connection.
void ServerStore::Fail(const std::string& what) const {
    throw StoreError(m_file.string() + ": " + what + " failed: " + sqlite3_errmsg(m_db));
}

void ServerStore::LoadRecentTexts() {
    // Rows are in the order they arrived: the newest first, back to a window before the newest.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT id, endpoint, user_id, data, received_at FROM reports ORDER BY id DESC",
                           -1, &s, nullptr) != SQLITE_OK)
        Fail("reading the recent reports");
    std::optional<int64_t> since;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const RecentTexts::Row row{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 4)};
        // The window is measured back from the newest row and not from the clock, whatever that
        // row's endpoint.
        if (!since) since = row.receivedAt - kRepeatWindowSeconds;
        if (row.receivedAt < *since) {
            // Leaving the loop early is no failure; without this the check after the loop would
            // see SQLITE_ROW and throw.
            rc = SQLITE_DONE;
            break;
        }
        const std::string_view endpoint = TextView(s, 1);
        if (m_queuedEndpoints.contains(endpoint))
            m_recentTexts.Add(RecentTexts::Key(endpoint, TextView(s, 2), TextView(s, 3)), row);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("reading the recent reports");
}

ServerStore::Outcome ServerStore::AddReport(Report report) {
    // What needs no connection is made before a commit takes it, so that the commit holds the
    // connection shortly.
    Pending pending;
    // This lives on the stack while another thread may fill it in through a pointer. That works
    // because Submit() returns only after the group holding it has run.
    pending.report = std::move(report);
    pending.report.params = ParamsJson(pending.report);
    pending.byText = m_queuedEndpoints.contains(pending.report.endpoint);
    if (pending.byText)
        pending.textKey =
            RecentTexts::Key(pending.report.endpoint, pending.report.userId, pending.report.data);
    // The group shares one transaction, so a failure fails every report in it. Submit() returns
    // the message, and each waiting thread throws its own StoreError from it.
    const std::string error =
        m_groups.Submit(pending, [this](const std::vector<Pending*>& group) { Commit(group); });
    if (!error.empty()) throw StoreError(error);
    return pending.outcome;
}

void ServerStore::Commit(const std::vector<Pending*>& group) {
    // Taken before the transaction and so released after it: a rollback still runs under the
    // mutex.
    std::lock_guard lock(m_mutex);
    Transaction transaction(*this);
    Remembered stored;
    for (Pending* p : group) p->outcome = Insert(*p, stored);
    // The group is never empty, since the thread that runs it has its own item in it. The
    // deletions belong to the same transaction as the inserts.
    ForgetOldRequests(group.back()->report.receivedAt);
    transaction.Commit();
    // Only what is committed: a failed commit leaves nothing to mistake a report sent again for.
    for (const auto& [key, row] : stored) m_recentTexts.Add(key, row);
}

// Writes one report unless it is a repeat, and must run inside Commit's transaction. Rows found by
// text are noted in `stored`, so that later reports of the same group are compared with them and
// Commit can remember them afterwards.
ServerStore::Outcome ServerStore::Insert(const Pending& pending, Remembered& stored) {
    const Report& rep = pending.report;
    // The same signed request again carries the same text: where repeats are found by their text,
    // remembering the signature as well would only cost a second lookup and write.
    if (pending.byText ? StoredWithinWindow(pending, stored) : !Remember(rep.request)) return Outcome::Repeat;
    Reset reset(m_addReport);
    Bind(m_addReport, 1, rep.endpoint);
    Bind(m_addReport, 2, rep.userId);
    sqlite3_bind_int64(m_addReport, 3, rep.clientTime);
    sqlite3_bind_int64(m_addReport, 4, rep.receivedAt);
    Bind(m_addReport, 5, rep.data);
    Bind(m_addReport, 6, rep.params);
    if (sqlite3_step(m_addReport) != SQLITE_DONE) Fail("storing a report");
    if (pending.byText)
        stored.emplace_back(pending.textKey,
                            RecentTexts::Row{sqlite3_last_insert_rowid(m_db), rep.receivedAt});
    return Outcome::Stored;
}

// True when the request is new. It belongs in the same transaction as the action it guards: if
// that fails, the signature is rolled back with it, and the client's next attempt is not taken for
// a repeat.
bool ServerStore::Remember(const SignedRequest& request) {
    Reset reset(m_remember);
    Bind(m_remember, 1, request.sign);
    sqlite3_bind_int64(m_remember, 2, request.time);
    Bind(m_remember, 3, request.path);
    Bind(m_remember, 4, request.answer);
    if (sqlite3_step(m_remember) != SQLITE_DONE) Fail("remembering a request");
    return sqlite3_changes(m_db) > 0;
}

// Gives the reply kept from the first time the request came, so a repeat hears the same answer. If
// no row has this sign and time, the reply made for the present request is used.
std::string ServerStore::AnswerTo(const SignedRequest& request) {
    Reset reset(m_answer);
    Bind(m_answer, 1, request.sign);
    sqlite3_bind_int64(m_answer, 2, request.time);
    const int rc = sqlite3_step(m_answer);
    if (rc == SQLITE_ROW) return Text(m_answer, 0);
    if (rc != SQLITE_DONE) Fail("reading the answer of a request");
    return request.answer;
}

bool ServerStore::StoredWithinWindow(const Pending& pending, const Remembered& storedNow) {
    const Report& rep = pending.report;
    std::vector<int64_t> rows = m_recentTexts.Rows(pending.textKey, rep.receivedAt - kRepeatWindowSeconds);
    // Reports of the running group are not in m_recentTexts yet, but their rows can be read, as a
    // connection sees its own uncommitted writes. With two equal reports in one group, the first
    // adds its id here and the second finds it and becomes a repeat.
    for (const auto& [key, row] : storedNow)
        if (key == pending.textKey) rows.push_back(row.id);
    // A row under the same key holds the same text, unless the hashes of two texts collide.
    for (const int64_t row : rows) {
        // Inside the loop, so that the statement is reset before the next id is bound.
        Reset reset(m_readText);
        sqlite3_bind_int64(m_readText, 1, row);
        const int rc = sqlite3_step(m_readText);
        if (rc == SQLITE_ROW && TextView(m_readText, 0) == rep.endpoint &&
            TextView(m_readText, 1) == rep.userId && TextView(m_readText, 2) == rep.data)
            return true;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("looking for an earlier report");
    }
    return false;
}

void ServerStore::ForgetOldRequests(int64_t now) {
    // Once an hour is plenty: a request older than the window was refused as stale long before.
    if (now < m_forgotUntil) return;
    // A round at 10000 holds off the next until 13600. Entries past the window may linger in
    // memory meanwhile, without effect, because Rows() checks the time itself.
    m_forgotUntil = now + 3600;
    m_recentTexts.ForgetBefore(now - kRepeatWindowSeconds);
    Reset reset(m_forget);
    sqlite3_bind_int64(m_forget, 1, now - kRepeatWindowSeconds);
    if (sqlite3_step(m_forget) != SQLITE_DONE) Fail("forgetting old requests");
}

// An empty endpoint selects all reports. The statement is made for each call, as its text depends
// on the argument, and only the filtered form has a parameter to bind.
std::vector<ServerStore::Report> ServerStore::Reports(const std::string& endpoint) const {
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* s = nullptr;
    const char* sql =
        endpoint.empty()
            ? "SELECT id, endpoint, user_id, client_time, received_at, data, params FROM reports ORDER BY id"
            : "SELECT id, endpoint, user_id, client_time, received_at, data, params FROM reports "
              "WHERE endpoint = ?1 ORDER BY id";
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) Fail("reading reports");
    if (!endpoint.empty()) Bind(s, 1, endpoint);
    std::vector<Report> out;
    int rc;
    // The last code is kept, because an error ends the loop just as the last row does; only
    // SQLITE_DONE means the list is whole.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Report r;
        r.id = sqlite3_column_int64(s, 0);
        r.endpoint = Text(s, 1);
        r.userId = Text(s, 2);
        r.clientTime = sqlite3_column_int64(s, 3);
        r.receivedAt = sqlite3_column_int64(s, 4);
        r.data = Text(s, 5);
        r.params = Text(s, 6);
        out.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("reading reports");
    return out;
}

ServerStore::Outcome ServerStore::PutPlayerInfo(const SignedRequest& request, const std::string& userId,
                                                const std::string& info, int64_t now) {
    std::lock_guard lock(m_mutex);
    Transaction transaction(*this);
    // Returning without Commit() rolls back, which loses nothing, as a repeat has changed no row.
    if (!Remember(request)) return Outcome::Repeat;
    Reset reset(m_putPlayer);
    Bind(m_putPlayer, 1, userId);
    Bind(m_putPlayer, 2, info);
    sqlite3_bind_int64(m_putPlayer, 3, now);
    if (sqlite3_step(m_putPlayer) != SQLITE_DONE) Fail("storing a player record");
    transaction.Commit();
    return Outcome::Stored;
}

std::optional<std::string> ServerStore::PlayerInfo(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    Reset reset(m_getPlayer);
    Bind(m_getPlayer, 1, userId);
    const int rc = sqlite3_step(m_getPlayer);
    // Text() copies the value before `reset` runs and ends SQLite's hold on it.
    if (rc == SQLITE_ROW) return Text(m_getPlayer, 0);
    if (rc != SQLITE_DONE) Fail("reading a player record");
    return std::nullopt;
}

std::string ServerStore::AddOrder(const SignedRequest& request, const Order& o) {
    std::lock_guard lock(m_mutex);
    Transaction transaction(*this);
    // A repeat drops the order `o` and gives the reply stored with the first one, so a client that
    // sends again does not get a second order.
    if (!Remember(request)) return AnswerTo(request);
    Reset reset(m_addOrder);
    Bind(m_addOrder, 1, o.orderId);
    Bind(m_addOrder, 2, o.accountId);
    Bind(m_addOrder, 3, o.itemId);
    Bind(m_addOrder, 4, o.money);
    sqlite3_bind_int64(m_addOrder, 5, o.createdAt);
    if (sqlite3_step(m_addOrder) != SQLITE_DONE) Fail("storing an order");
    transaction.Commit();
    return request.answer;
}

namespace {

// The columns order_id, account_id, item_id, money, created_at, paid_at, confirmed_at, checks.
ServerStore::Order OrderRow(sqlite3_stmt* s) {
    ServerStore::Order o;
    o.orderId = Text(s, 0);
    o.accountId = Text(s, 1);
    o.itemId = Text(s, 2);
    o.money = Text(s, 3);
    o.createdAt = sqlite3_column_int64(s, 4);
    o.paidAt = sqlite3_column_int64(s, 5);
    o.confirmedAt = sqlite3_column_int64(s, 6);
    o.checks = sqlite3_column_int64(s, 7);
    return o;
}

} // namespace

std::optional<ServerStore::Order> ServerStore::FindOrder(const std::string& orderId) const {
    std::lock_guard lock(m_mutex);
    Reset reset(m_getOrder);
    Bind(m_getOrder, 1, orderId);
    const int rc = sqlite3_step(m_getOrder);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("reading an order");
    return OrderRow(m_getOrder);
}

// Orders with the same created_at follow their rowid, which keeps the listing steady.
std::vector<ServerStore::Order> ServerStore::Orders() const {
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT order_id, account_id, item_id, money, created_at, paid_at, confirmed_at, "
                           "checks FROM orders ORDER BY created_at, rowid",
                           -1, &s, nullptr) != SQLITE_OK)
        Fail("reading orders");
    std::vector<Order> out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back(OrderRow(s));
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("reading orders");
    return out;
}

// False only for an unknown order. An order paid at 100 and reported again at 200 keeps 100 and
// still returns true.
bool ServerStore::MarkPaid(const std::string& orderId, int64_t now) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_payOrder);
    Bind(m_payOrder, 1, orderId);
    sqlite3_bind_int64(m_payOrder, 2, now);
    if (sqlite3_step(m_payOrder) != SQLITE_DONE) Fail("marking an order paid");
    return sqlite3_changes(m_db) > 0;
}

// The addition happens within one UPDATE, so no count is lost between a read and a write. An
// unknown id changes nothing and raises no error.
void ServerStore::CountCheck(const std::string& orderId) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_countCheck);
    Bind(m_countCheck, 1, orderId);
    if (sqlite3_step(m_countCheck) != SQLITE_DONE) Fail("counting a check");
}

// Confirming again matches no row and keeps the first time; the caller is not told this, nor that
// an id is unknown.
void ServerStore::ConfirmOrder(const std::string& orderId, int64_t now) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_confirmOrder);
    Bind(m_confirmOrder, 1, orderId);
    sqlite3_bind_int64(m_confirmOrder, 2, now);
    if (sqlite3_step(m_confirmOrder) != SQLITE_DONE) Fail("confirming an order");
}

} // namespace game::server
