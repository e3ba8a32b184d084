/*
 * Answers one GET path over loopback HTTP and stores what each request carries as a row in an
 * SQLite database. The constructor readies the database and one prepared insert before it starts
 * the listening thread; pooled workers then call Store, which parses on its own and takes the
 * mutex only to use the shared statement. RowCount stands apart and reads through a connection of
 * its own.
 */
#include "bench/plain_report_server.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace bench {

namespace {

void Exec(sqlite3* db, const char* sql, const std::filesystem::path& file) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    // Copied before the free, since SQLite allocated the text.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(file.string() + ": " + message);
}

} // namespace

PlainReportServer::PlainReportServer(const std::string& path, const std::filesystem::path& db,
                                     int connections) {
    std::filesystem::create_directories(db.parent_path());
    // A leftover file would already hold the table and make the CREATE TABLE below fail.
    std::filesystem::remove(db);
    if (sqlite3_open(db.c_str(), &m_db) != SQLITE_OK)
        throw std::runtime_error(db.string() + ": " + sqlite3_errmsg(m_db));
    // In WAL mode readers don't block the writer, and NORMAL spares a sync on each commit.
    Exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", db);
    Exec(m_db,
         "CREATE TABLE reports (id INTEGER PRIMARY KEY, endpoint TEXT NOT NULL, user_id TEXT NOT NULL, "
         "client_time INTEGER NOT NULL, received_at INTEGER NOT NULL, data TEXT NOT NULL, params TEXT NOT "
         "NULL)",
         db);
    if (sqlite3_prepare_v2(m_db,
                           "INSERT INTO reports (endpoint, user_id, client_time, received_at, data, params) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &m_insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(db.string() + ": " + sqlite3_errmsg(m_db));

    // A worker stays with a keep-alive connection until it closes, so the pool has one thread per
    // expected connection. The server takes ownership of the returned queue.
    m_http.new_task_queue = [connections] {
        return new httplib::ThreadPool(static_cast<size_t>(connections));
    };
    m_http.set_read_timeout(5, 0);
    m_http.set_write_timeout(5, 0);
    m_http.set_keep_alive_timeout(5);
    m_http.set_keep_alive_max_count(1000);
    m_http.set_tcp_nodelay(true);
    // The endpoint is the path's last segment: "/a/report" gives "report", and a path without a
    // slash is kept whole.
    m_http.Get(path, [this, endpoint = path.substr(path.rfind('/') + 1)](const httplib::Request& req,
                                                                         httplib::Response& res) {
        const bool stored = Store(endpoint, req.get_param_value("time"), req.get_param_value("data"));
        res.set_content(stored ? R"({"status":1})" : R"({"status":0})", "application/json; charset=utf-8");
    });
    // Bound before the thread starts, so the system-chosen port is known when the constructor
    // returns.
    m_port = m_http.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http.listen_after_bind(); });
    while (!m_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PlainReportServer::~PlainReportServer() {
    // Workers use the statement and the database, so the listener is stopped and joined before
    // either is released.
    m_http.stop();
    m_thread.join();
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
}

bool PlainReportServer::Store(const std::string& endpoint, const std::string& time, const std::string& data) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // For "a=1&b=2" the pairs end at 3 and 7; `at` then becomes 8, past the size, and the loop
    // stops.
    for (size_t at = 0; at <= data.size();) {
        const size_t end = std::min(data.find('&', at), data.size());
        const std::string pair = data.substr(at, end - at);
        const size_t equals = pair.find('=');
        // Splits at the first '=', so a value may contain more of them. Pairs without one are
        // dropped, and a repeated key keeps its last value.
        if (equals != std::string::npos) params[pair.substr(0, equals)] = pair.substr(equals + 1);
        at = end + 1;
    }
    const std::string user = params.value("userId", "");
    const std::string paramsText = params.dump();
    // Held from the first bind to the reset, or two workers could mix their values in one row.
    std::lock_guard lock(m_mutex);
    auto text = [&](int i, const std::string& value) {
        sqlite3_bind_text(m_insert, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    text(1, endpoint);
    text(2, user);
    sqlite3_bind_int64(m_insert, 3, std::atoll(time.c_str()));
    sqlite3_bind_int64(m_insert, 4, static_cast<sqlite3_int64>(std::time(nullptr)));
    text(5, data);
    text(6, paramsText);
    const bool stored = sqlite3_step(m_insert) == SQLITE_DONE; // its own committed transaction
    // The statement must be reset, after a failure too, before it can be bound again.
    sqlite3_reset(m_insert);
    return stored;
}

// Returns -1 when the file can't be opened or the query fails, so 0 means an empty table. The
// table name is joined into the SQL because identifiers can't be bound.
long long RowCount(const std::filesystem::path& db, const std::string& table) {
    sqlite3* connection = nullptr;
    long long rows = -1;
    if (sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        const std::string sql = "SELECT count(*) FROM " + table;
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    // Closed even after a failed open, which can still leave a handle to release.
    sqlite3_close(connection);
    return rows;
}

} // namespace bench
