// Requests per second of pillarclimb-server on its log endpoint, against the limit: a plain
// cpp-httplib handler that answers the same fixed text over the same connection settings. Both
// servers run in this process on loopback; each benchmark thread is one keep-alive client sending
// signed login-step reports, with 1, 4 and 8 connections at once.
// Goals (kGoals): the log endpoint reaches at least 0.8 of the plain handler at each count.
// Run: build/bench/server_bench

#include "bench/bench_goals.h"
#include "server/game_server.h"
#include "server/signature.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kPath = "/Api/GeneralClientServer/loginStepLog";
// More connections than the server has worker threads would leave some waiting for a free one.
constexpr int kConnections[] = {1, 4, 8};

std::filesystem::path BenchDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pc-server-bench-" + std::to_string(::getpid()));
    return dir;
}

game::NetConfig Config() {
    return game::NetConfig::Load(std::filesystem::path(PILLAR_SOURCE_DIR) / "config" / "pillarclimb.toml");
}

// A signed report whose time stamp is fresh for the next five minutes.
std::string SignedTarget(const game::NetConfig& config) {
    const std::string data =
        "version=0.1.0&devOs=1&abTest=abtest&userId=bench&uuid=test&devVer=Linux&device=test&"
        "mobile=13800000000&deviceTime=1700000000&batch=1&step=1&outTime=0";
    const std::string time = std::to_string(std::time(nullptr));
    std::string encoded;
    for (unsigned char c : data) {
        if (std::isalnum(c))
            encoded += static_cast<char>(c);
        else if (c == '=')
            encoded += "%3d";
        else if (c == '&')
            encoded += "%26";
        else if (c == '.')
            encoded += '.';
        else
            encoded += "%" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    }
    return std::string(kPath) + "?g=10&time=" + time + "&data=" + encoded +
           "&sign=" + game::server::Signature::Sign(data, time, config.selected().key);
}

struct PlainServer {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    PlainServer() {
        // The same connection settings as pillarclimb-server (game_server.cpp), so that only the
        // handler differs; both keep cpp-httplib's own pool of worker threads.
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        http.set_keep_alive_timeout(5);
        http.set_keep_alive_max_count(1000);
        http.set_tcp_nodelay(true);
        http.Get(kPath, [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":1})", "application/json; charset=utf-8");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PlainServer() {
        http.stop();
        thread.join();
    }
};

PlainServer& Plain() {
    static PlainServer server;
    return server;
}

game::server::GameServer& Ours() {
    static std::unique_ptr<game::server::GameServer> server = [] {
        game::server::ServerOptions options;
        options.db = BenchDir() / "server.db";
        options.config = Config();
        auto s = std::make_unique<game::server::GameServer>(options);
        s->Start();
        return s;
    }();
    return *server;
}

void Drive(benchmark::State& state, int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_url_encode(false);
    int64_t failures = 0;
    for (auto _ : state) {
        auto res = client.Get(target.c_str());
        if (!res || res->status != 200 || res->body.compare(0, 11, R"({"status":1)") != 0) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}

void BM_PlainHandler(benchmark::State& state) {
    static const std::string target = SignedTarget(Config());
    Drive(state, Plain().port, target);
}

void BM_LogEndpoint(benchmark::State& state) {
    static const std::string target = SignedTarget(Config());
    Drive(state, Ours().port(), target);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int connections : kConnections) {
        benchmark::RegisterBenchmark("BM_PlainHandler", BM_PlainHandler)
            ->Threads(connections)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_LogEndpoint", BM_LogEndpoint)
            ->Threads(connections)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    return true;
}();

std::vector<bench::Goal> Goals() {
    std::vector<bench::Goal> goals;
    for (int connections : kConnections) {
        const std::string suffix = "/min_time:2.000/real_time/threads:" + std::to_string(connections);
        goals.push_back(bench::Goal::RateRatio("log endpoint / plain cpp-httplib handler, " +
                                                   std::to_string(connections) + " connection(s)",
                                               "BM_LogEndpoint" + suffix, "BM_PlainHandler" + suffix)
                            .AtLeast(0.8));
    }
    return goals;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<bench::Goal> goals = Goals();
    const int status = bench::Main(argc, argv, goals);
    std::filesystem::remove_all(BenchDir());
    return status;
}
