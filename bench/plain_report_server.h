#pragma once
// The baseline of the server benchmark: what a careful plain program does to take a report over
// HTTP and keep it. A cpp-httplib server with the development server's connection settings (read
// and write time-outs, keep-alive time-out and count, TCP_NODELAY, a thread for each connection)
// whose one handler keeps the report as the server's store keeps it (endpoint, user, client and
// arrival time, the parameter text and its parameters as a JSON object, in a table of the same
// shape, write-ahead log, synchronous NORMAL) with one committed insert a request, then answers
// success. It checks nothing and looks for no repeat, so whatever the real server does beyond
// storing the report counts as its overhead.

#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class PlainReportServer {
public:
    /// Serves `path` on a free loopback port, storing into `db` (made afresh); at most `connections`
    /// connections at once, each with a thread of its own.
    PlainReportServer(const std::string& path, const std::filesystem::path& db, int connections);
    ~PlainReportServer();
    PlainReportServer(const PlainReportServer&) = delete;
    PlainReportServer& operator=(const PlainReportServer&) = delete;

    int port() const { return m_port; }

private:
    bool Store(const std::string& endpoint, const std::string& time, const std::string& data);

    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex; // the connection
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

/// The rows of a table of an SQLite file, read on a connection of its own.
long long RowCount(const std::filesystem::path& db, const std::string& table);

} // namespace bench
