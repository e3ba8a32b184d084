#pragma once
// A server on loopback that answers each path with its scripted replies in turn (the last one
// repeats) and keeps what it received: the "data" parameter of a GET, the form of a POST.
//
//     ScriptedServer server;
//     server.Script("/User/Login", {{200, R"({"status":0,"errorcode":1007})"}, {200, R"({"status":1})"}});
//     … server.Received("/User/Login") …

#include <httplib.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2etest {

class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();

    void Script(const std::string& path, std::deque<std::pair<int, std::string>> replies);
    /// What the requests of `path` carried, in arrival order.
    std::vector<std::string> Received(const std::string& path);

    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, std::deque<std::pair<int, std::string>>> script;
    std::vector<std::pair<std::string, std::string>> received;
    /// How long every answer waits (milliseconds).
    std::atomic<int> delayMs{0};

private:
    void Answer(const httplib::Request& req, httplib::Response& res, std::string carried);
};

} // namespace e2etest
