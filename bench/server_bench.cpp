// Reports a second taken by pillarclimb-server's log endpoint, against a plain program doing the
// least that keeps a report (bench/plain_report_server.h: a cpp-httplib handler with the same
// connection settings committing each request to SQLite). Both run in this process on loopback;
// each benchmark thread is one keep-alive client, with 1, 4, 8 and 16 connections at once.
// Every request is made as the game makes it: a fresh login-step text (its own device time and
// timer), a fresh time stamp, signed with the environment's key, so that the server checks, stores
// and commits each one; none is a repeat. After the run both stores must hold a row for every
// request answered, or the program fails.
// Goals (kGoals): the log endpoint takes at least 0.8 of the plain program's reports a second at
// each count.
// Run: build/bench/server_bench

#include "bench/bench_goals.h"
#include "bench/plain_report_server.h"
#include "game/net/report_texts.h"
#include "game/net/request_signing.h"
#include "server/game_server.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* kPath = "/Api/GeneralClientServer/loginStepLog";
constexpr int kConnections[] = {1, 4, 8, 16};
constexpr int kMostConnections = 16;

std::filesystem::path BenchDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pc-server-bench-" + std::to_string(::getpid()));
    return dir;
}

const game::NetConfig& Config() {
    static const game::NetConfig config =
        game::NetConfig::Load(std::filesystem::path(PILLAR_SOURCE_DIR) / "config" / "pillarclimb.toml");
    return config;
}

// Requests answered with success, to be found stored afterwards.
std::atomic<long long> g_answeredByPlain{0}, g_answeredByOurs{0};

bench::PlainReportServer& Plain() {
    static bench::PlainReportServer server(kPath, BenchDir() / "plain.db", kMostConnections);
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

// The next login step of this client, signed now.
class Client {
public:
    explicit Client(int index) {
        m_id.userId = "bench" + std::to_string(index);
        m_id.uniqueId = "install-" + std::to_string(index);
        m_id.deviceId = "device-" + std::to_string(index);
        m_id.abTest = "abtest";
        m_id.version = "0.1.0";
    }
    std::string NextTarget() {
        const std::string data = game::ReportTexts::Login(
            m_id, "Linux", static_cast<int32_t>(std::time(nullptr)), 1, game::LoginType::OpenGame, m_steps++);
        return game::RequestSigning::SignedUrl(kPath, 10, game::RequestSigning::Stamp(), data,
                                               Config().selected().key);
    }

private:
    game::ReportIdentity m_id;
    int m_steps = 0;
};

void Drive(benchmark::State& state, int port, std::atomic<long long>& answered) {
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_url_encode(false);
    // Each run of the benchmark its own users, so that no text is sent twice.
    static std::atomic<int> s_clients{0};
    Client client(s_clients++);
    long long failures = 0, successes = 0;
    for (auto _ : state) {
        auto res = http.Get(client.NextTarget());
        if (res && res->status == 200 && res->body.compare(0, 12, R"({"status":1})") == 0)
            ++successes;
        else
            ++failures;
    }
    answered += successes;
    state.SetItemsProcessed(state.iterations());
    if (failures > 0)
        state.SkipWithError((std::to_string(failures) + " requests were not answered success").c_str());
}

void BM_PlainHandler(benchmark::State& state) {
    Drive(state, Plain().port(), g_answeredByPlain);
}

void BM_LogEndpoint(benchmark::State& state) {
    Drive(state, Ours().port(), g_answeredByOurs);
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
        goals.push_back(
            bench::Goal::RateRatio("log endpoint, fresh signed reports / a plain handler committing "
                                   "each to SQLite, " +
                                       std::to_string(connections) + " connection(s)",
                                   "BM_LogEndpoint" + suffix, "BM_PlainHandler" + suffix)
                .AtLeast(0.8));
    }
    return goals;
}

// Every success must be a stored row: a benchmark of repeats or of refusals would measure nothing.
bool EveryAnswerStored() {
    bool ok = true;
    const std::pair<const char*, long long> stores[] = {{"plain.db", g_answeredByPlain.load()},
                                                        {"server.db", g_answeredByOurs.load()}};
    for (const auto& [file, answered] : stores) {
        if (answered == 0) continue;
        const long long rows = bench::RowCount(BenchDir() / file, "reports");
        if (rows == answered) continue;
        std::cerr << "server_bench: " << file << " holds " << rows << " reports for " << answered
                  << " answered requests\n";
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<bench::Goal> goals = Goals();
    int status = bench::Main(argc, argv, goals);
    if (!EveryAnswerStored()) status = 1;
    std::filesystem::remove_all(BenchDir());
    return status;
}
