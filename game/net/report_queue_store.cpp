/*
 * Keeps queued and refused reports in SQLite. The constructor prepares five statements that the
 * calls reuse, each use guarded by a `Reset`, while the two rarer reads prepare and finalize their
 * own. A failed write or load throws `QueueStoreError` with SQLite's message. A lone `Append` or
 * `Remove` commits by itself; `SetAside` binds its three steps into one transaction.
 */
#include "game/net/report_queue_store.h"

#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <string>

namespace game {

namespace {

// Declared before the first bind, so the statement is reset on every way out, including a throw
// from `Fail`. The bindings are cleared separately because `sqlite3_reset` leaves them in place.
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
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the text need not outlive the call;
    // the length is passed because a `string_view` need not end in a zero byte.
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The byte count is asked for after the text, as fetching the text may convert the value; it
    // also keeps embedded zero bytes.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// AUTOINCREMENT keeps ids from being used again after a delete. This matters because a refused
// report keeps its id in the other table: once report 7 is set aside, the next one gets a higher
// id even if the queue is empty, and cannot replace it there.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS net_reports ("
                                "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                "  queue TEXT NOT NULL,"
                                "  user_id TEXT NOT NULL,"
                                "  data TEXT NOT NULL);"
                                "CREATE TABLE IF NOT EXISTS net_reports_refused ("
                                "  id INTEGER PRIMARY KEY,"
                                "  queue TEXT NOT NULL,"
                                "  user_id TEXT NOT NULL,"
                                "  data TEXT NOT NULL,"
                                "  reply TEXT NOT NULL,"
                                "  refused_at INTEGER NOT NULL);";

} // namespace

ReportQueueStore::ReportQueueStore(const std::filesystem::path& file) : m_file(file) {
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null only when memory ran out.
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw QueueStoreError(m_file.string() + ": cannot open the report queues: " + msg);
    }
    sqlite3_busy_timeout(m_db, 2000);
    try {
        Exec(engine::PrefsStore::kDurability, "setting up");
        Exec(kSchema, "setting up");
        auto prepare = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) Fail("preparing");
            return s;
        };
        m_append = prepare("INSERT INTO net_reports (queue, user_id, data) VALUES (?1, ?2, ?3)");
        m_remove = prepare("DELETE FROM net_reports WHERE id = ?1");
        m_load = prepare("SELECT id, queue, user_id, data FROM net_reports ORDER BY id");
        m_refuse = prepare(
            "INSERT OR REPLACE INTO net_reports_refused (id, queue, user_id, data, reply, refused_at) "
            "SELECT id, queue, user_id, data, ?2, ?3 FROM net_reports WHERE id = ?1");
        m_trimRefused = prepare("DELETE FROM net_reports_refused WHERE id NOT IN "
                                "(SELECT id FROM net_reports_refused ORDER BY id DESC LIMIT ?1)");
    } catch (...) {
        // The destructor does not run when the constructor throws, so whatever was prepared so far
        // is released here; finalizing a null statement does nothing.
        for (sqlite3_stmt* s : {m_append, m_remove, m_load, m_refuse, m_trimRefused}) sqlite3_finalize(s);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

ReportQueueStore::~ReportQueueStore() {
    for (sqlite3_stmt* s : {m_append, m_remove, m_load, m_refuse, m_trimRefused}) sqlite3_finalize(s);
    sqlite3_close(m_db);
}

void ReportQueueStore::Fail(const char* what) const {
    throw QueueStoreError(m_file.string() + ": " + what +
                          " the report queues failed: " + sqlite3_errmsg(m_db));
}

void ReportQueueStore::Exec(const char* sql, const char* what) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string msg = error ? error : sqlite3_errmsg(m_db);
    sqlite3_free(error);
    throw QueueStoreError(m_file.string() + ": " + what + " the report queues failed: " + msg);
}

int64_t ReportQueueStore::Append(std::string_view queue, std::string_view userId, std::string_view data) {
    Reset reset(m_append);
    BindText(m_append, 1, queue);
    BindText(m_append, 2, userId);
    BindText(m_append, 3, data);
    if (sqlite3_step(m_append) != SQLITE_DONE) Fail("appending to");
    return sqlite3_last_insert_rowid(m_db);
}

void ReportQueueStore::Remove(int64_t id) {
    Reset reset(m_remove);
    sqlite3_bind_int64(m_remove, 1, id);
    if (sqlite3_step(m_remove) != SQLITE_DONE) Fail("removing from");
}

std::vector<ReportQueueStore::Row> ReportQueueStore::Load() const {
    Reset reset(m_load);
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(m_load)) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(m_load, 0), ColumnText(m_load, 1), ColumnText(m_load, 2),
                        ColumnText(m_load, 3)});
    // The loop also ends on an error, and a partly read list must not pass for the whole queue.
    if (rc != SQLITE_DONE) Fail("reading");
    return rows;
}

void ReportQueueStore::SetAside(int64_t id, std::string_view reply, int64_t refusedAt) {
    // Takes the write lock at the outset, so a wait for another connection happens here and not
    // halfway through. It stands before the `try` because a failed BEGIN leaves nothing to roll
    // back.
    Exec("BEGIN IMMEDIATE", "setting a report aside in");
    try {
        {
            Reset reset(m_refuse);
            sqlite3_bind_int64(m_refuse, 1, id);
            BindText(m_refuse, 2, reply);
            sqlite3_bind_int64(m_refuse, 3, refusedAt);
            if (sqlite3_step(m_refuse) != SQLITE_DONE) Fail("setting a report aside in");
        }
        // Has to follow the copy, which reads the row deleted here.
        Remove(id);
        {
            Reset reset(m_trimRefused);
            // With 101 refused rows the one with the lowest id goes, so age is counted by queueing
            // and not by refusal.
            sqlite3_bind_int(m_trimRefused, 1, kMaxRefused);
            if (sqlite3_step(m_trimRefused) != SQLITE_DONE) Fail("trimming");
        }
        Exec("COMMIT", "setting a report aside in");
    } catch (...) {
        // Called directly and not through `Exec`, whose own exception would replace the one being
        // passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<ReportQueueStore::RefusedRow> ReportQueueStore::LoadRefused() const {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT id, queue, user_id, data, reply, refused_at FROM net_reports_refused "
                           "ORDER BY id",
                           -1, &s, nullptr) != SQLITE_OK)
        Fail("reading");
    std::vector<RefusedRow> rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows.push_back({{sqlite3_column_int64(s, 0), ColumnText(s, 1), ColumnText(s, 2), ColumnText(s, 3)},
                        ColumnText(s, 4),
                        sqlite3_column_int64(s, 5)});
    // Comes before the check, because `Fail` throws and nothing else would release this statement.
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("reading");
    return rows;
}

int64_t ReportQueueStore::OlderFormatRows() const {
    sqlite3_stmt* s = nullptr;
    // No such table on an installation that never ran the earlier build.
    if (sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM net_report_queue", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return 0;
    }
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return n;
}

} // namespace game
