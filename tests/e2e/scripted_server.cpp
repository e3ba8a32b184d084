/*
 * Answers HTTP requests on a thread of its own: GETs and POSTs of every path end in one routine,
 * which records the request, waits out the delay and then takes the path's next reply. The script
 * and the record are shared between the server's threads and the test's, so one mutex guards both.
 */
#include "tests/e2e/scripted_server.h"

#include "server/form_text.h"

namespace e2etest {

ScriptedServer::ScriptedServer() {
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        const auto query = game::server::FormText::Query(req.target);
        Answer(req, res, query ? game::server::FormText::Value(*query, "data") : "");
    });
    http.Post(".*",
              [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res, req.body); });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
    http.stop();
    thread.join();
}

void ScriptedServer::Answer(const httplib::Request& req, httplib::Response& res, std::string carried) {
    {
        std::lock_guard lock(mutex);
        received.push_back({req.path, carried});
    }
    // The delay runs with the mutex released, so Script and Received do not block behind a waiting
    // answer, and a reply scripted meanwhile is the one sent.
    if (const int ms = delayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::lock_guard lock(mutex);
    auto& replies = script[req.path];
    // An unscripted path gets 404, though its request has been recorded.
    if (replies.empty()) return void(res.status = 404);
    const auto [status, body] = replies.front();
    if (replies.size() > 1) replies.pop_front();
    res.status = status;
    res.set_content(body, "application/json");
}

void ScriptedServer::Script(const std::string& path, std::deque<std::pair<int, std::string>> replies) {
    std::lock_guard lock(mutex);
    script[path] = std::move(replies);
}

std::vector<std::string> ScriptedServer::Received(const std::string& path) {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& [p, data] : received)
        if (p == path) out.push_back(data);
    return out;
}

} // namespace e2etest
