#include "server/server_store.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <iostream>

namespace game::server {

namespace {

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY,
  endpoint TEXT NOT NULL,
  user_id TEXT NOT NULL,
  client_time INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  data TEXT NOT NULL,
  params TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS players (
  user_id TEXT PRIMARY KEY,
  info TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS orders (
  order_id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  item_id TEXT NOT NULL,
  money TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  confirmed_at INTEGER NOT NULL DEFAULT 0
);
)sql";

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
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Text(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

} // namespace

ServerStore::ServerStore(std::filesystem::path file) : m_file(std::move(file)) {
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path());
    if (sqlite3_open_v2(m_file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(m_file.string() + ": cannot open the database: " + msg);
    }
    sqlite3_busy_timeout(m_db, 5000);
    char* error = nullptr;
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + kSchema;
    if (sqlite3_exec(m_db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string msg = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(m_file.string() + ": cannot set up the database: " + msg);
    }
    m_addReport = Prepare("INSERT INTO reports (endpoint, user_id, client_time, received_at, data, params) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    m_putPlayer =
        Prepare("INSERT INTO players (user_id, info, updated_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(user_id) DO UPDATE SET info = excluded.info, updated_at = excluded.updated_at");
    m_getPlayer = Prepare("SELECT info FROM players WHERE user_id = ?1");
    m_addOrder = Prepare("INSERT INTO orders (order_id, account_id, item_id, money, created_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5)");
    m_getOrder = Prepare("SELECT order_id, account_id, item_id, money, created_at, confirmed_at FROM orders "
                         "WHERE order_id = ?1");
    m_confirmOrder = Prepare("UPDATE orders SET confirmed_at = ?2 WHERE order_id = ?1 AND confirmed_at = 0");
    m_writer = std::thread([this] { WriterLoop(); });
}

ServerStore::~ServerStore() {
    {
        std::lock_guard queue(m_queueMutex);
        m_stopping = true;
    }
    m_queued.notify_one();
    m_writer.join();
    for (sqlite3_stmt* s : {m_addReport, m_putPlayer, m_getPlayer, m_addOrder, m_getOrder, m_confirmOrder})
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

sqlite3_stmt* ServerStore::Prepare(const char* sql) const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        Fail("prepare");
    return s;
}

void ServerStore::Fail(const std::string& what) const {
    throw StoreError(m_file.string() + ": " + what + " failed: " + sqlite3_errmsg(m_db));
}

void ServerStore::AddReport(Report r) {
    std::lock_guard queue(m_queueMutex);
    if (!m_writeError.empty()) throw StoreError(m_writeError);
    m_pending.push_back(std::move(r));
    ++m_queuedCount;
    if (m_pending.size() == 1) m_queued.notify_one();
}

void ServerStore::Flush() {
    std::unique_lock queue(m_queueMutex);
    const uint64_t target = m_queuedCount;
    m_queued.notify_one();
    m_drained.wait(queue, [&] { return m_committedCount >= target || !m_writeError.empty(); });
    if (!m_writeError.empty()) throw StoreError(m_writeError);
}

void ServerStore::WriterLoop() {
    std::unique_lock queue(m_queueMutex);
    for (;;) {
        m_queued.wait(queue, [&] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty() && m_stopping) return;
        // Let a burst gather: one transaction for everything that arrives within a millisecond.
        queue.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queue.lock();
        std::vector<Report> batch;
        batch.swap(m_pending);
        queue.unlock();
        std::string error;
        try {
            Commit(batch);
        } catch (const StoreError& e) {
            error = e.what();
        }
        queue.lock();
        if (!error.empty()) {
            std::cerr << "pillarclimb-server: " << error << "\n";
            m_writeError = error;
        }
        m_committedCount += batch.size();
        m_drained.notify_all();
    }
}

void ServerStore::Commit(const std::vector<Report>& batch) {
    std::lock_guard lock(m_mutex);
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("starting a transaction");
    for (const Report& rep : batch) {
        Reset reset(m_addReport);
        Bind(m_addReport, 1, rep.endpoint);
        Bind(m_addReport, 2, rep.userId);
        sqlite3_bind_int64(m_addReport, 3, rep.clientTime);
        sqlite3_bind_int64(m_addReport, 4, rep.receivedAt);
        Bind(m_addReport, 5, rep.data);
        if (rep.params.empty()) {
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            for (const auto& [k, v] : rep.fields) params[k] = v;
            Bind(m_addReport, 6,
                 params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        } else {
            Bind(m_addReport, 6, rep.params);
        }
        if (sqlite3_step(m_addReport) != SQLITE_DONE) {
            const std::string msg = sqlite3_errmsg(m_db);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw StoreError(m_file.string() + ": storing a report failed: " + msg);
        }
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError(m_file.string() + ": committing reports failed: " + msg);
    }
}

std::vector<ServerStore::Report> ServerStore::Reports(const std::string& endpoint) {
    Flush();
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

void ServerStore::PutPlayerInfo(const std::string& userId, const std::string& info, int64_t now) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_putPlayer);
    Bind(m_putPlayer, 1, userId);
    Bind(m_putPlayer, 2, info);
    sqlite3_bind_int64(m_putPlayer, 3, now);
    if (sqlite3_step(m_putPlayer) != SQLITE_DONE) Fail("storing a player record");
}

std::optional<std::string> ServerStore::PlayerInfo(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    Reset reset(m_getPlayer);
    Bind(m_getPlayer, 1, userId);
    const int rc = sqlite3_step(m_getPlayer);
    if (rc == SQLITE_ROW) return Text(m_getPlayer, 0);
    if (rc != SQLITE_DONE) Fail("reading a player record");
    return std::nullopt;
}

void ServerStore::AddOrder(const Order& o) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_addOrder);
    Bind(m_addOrder, 1, o.orderId);
    Bind(m_addOrder, 2, o.accountId);
    Bind(m_addOrder, 3, o.itemId);
    Bind(m_addOrder, 4, o.money);
    sqlite3_bind_int64(m_addOrder, 5, o.createdAt);
    if (sqlite3_step(m_addOrder) != SQLITE_DONE) Fail("storing an order");
}

std::optional<ServerStore::Order> ServerStore::FindOrder(const std::string& orderId) const {
    std::lock_guard lock(m_mutex);
    Reset reset(m_getOrder);
    Bind(m_getOrder, 1, orderId);
    const int rc = sqlite3_step(m_getOrder);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("reading an order");
    Order o;
    o.orderId = Text(m_getOrder, 0);
    o.accountId = Text(m_getOrder, 1);
    o.itemId = Text(m_getOrder, 2);
    o.money = Text(m_getOrder, 3);
    o.createdAt = sqlite3_column_int64(m_getOrder, 4);
    o.confirmedAt = sqlite3_column_int64(m_getOrder, 5);
    return o;
}

void ServerStore::ConfirmOrder(const std::string& orderId, int64_t now) {
    std::lock_guard lock(m_mutex);
    Reset reset(m_confirmOrder);
    Bind(m_confirmOrder, 1, orderId);
    sqlite3_bind_int64(m_confirmOrder, 2, now);
    if (sqlite3_step(m_confirmOrder) != SQLITE_DONE) Fail("confirming an order");
}

} // namespace game::server
