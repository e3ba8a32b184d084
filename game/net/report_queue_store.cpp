#include "game/net/report_queue_store.h"

#include <sqlite3.h>

namespace game {

namespace {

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

void BindText(sqlite3_stmt* s, int i, std::string_view text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

ReportQueueStore::ReportQueueStore(const std::filesystem::path& file) : m_file(file) {
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw QueueStoreError(m_file.string() + ": cannot open the report queues: " + msg);
    }
    sqlite3_busy_timeout(m_db, 2000);
    const char* setup = "PRAGMA journal_mode=WAL;"
                        "CREATE TABLE IF NOT EXISTS net_report_queue ("
                        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        "  queue TEXT NOT NULL,"
                        "  body TEXT NOT NULL);";
    char* error = nullptr;
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string msg = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw QueueStoreError(m_file.string() + ": cannot set up the report queues: " + msg);
    }
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) Fail("preparing");
        return s;
    };
    m_append = prepare("INSERT INTO net_report_queue (queue, body) VALUES (?1, ?2)");
    m_remove = prepare("DELETE FROM net_report_queue WHERE id = ?1");
    m_load = prepare("SELECT id, body FROM net_report_queue WHERE queue = ?1 ORDER BY id");
}

ReportQueueStore::~ReportQueueStore() {
    for (sqlite3_stmt* s : {m_append, m_remove, m_load}) sqlite3_finalize(s);
    sqlite3_close(m_db);
}

void ReportQueueStore::Fail(const char* what) const {
    throw QueueStoreError(m_file.string() + ": " + what +
                          " the report queues failed: " + sqlite3_errmsg(m_db));
}

int64_t ReportQueueStore::Append(std::string_view queue, std::string_view body) {
    Reset reset(m_append);
    BindText(m_append, 1, queue);
    BindText(m_append, 2, body);
    if (sqlite3_step(m_append) != SQLITE_DONE) Fail("appending to");
    return sqlite3_last_insert_rowid(m_db);
}

void ReportQueueStore::Remove(int64_t id) {
    Reset reset(m_remove);
    sqlite3_bind_int64(m_remove, 1, id);
    if (sqlite3_step(m_remove) != SQLITE_DONE) Fail("removing from");
}

std::vector<ReportQueueStore::Row> ReportQueueStore::Load(std::string_view queue) const {
    Reset reset(m_load);
    BindText(m_load, 1, queue);
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(m_load)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_load, 1));
        rows.push_back({sqlite3_column_int64(m_load, 0),
                        text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_load, 1))) : ""});
    }
    if (rc != SQLITE_DONE) Fail("reading");
    return rows;
}

} // namespace game
