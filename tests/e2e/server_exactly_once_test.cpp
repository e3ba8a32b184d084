// Every report stored exactly once, whichever side dies mid-delivery: the server's answer of
// success means the report is committed (a server killed right after answering has it), and a
// game killed after the server stored its report but before it read the answer sends it again
// after the restart, which the server recognises and stores no second time.

#include "tests/e2e/e2e_support.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/singleton.h"
#include "game/game_types.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "server/server_store.h"
#include "server/signature.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

using game::NetWork;
using Json = nlohmann::json;

namespace {

class ServerExactlyOnce : public ::testing::Test {
protected:
    void SetUp() override {
        m_port = e2etest::FreePort();
        m_config = e2etest::WriteConfig(m_dir.path(), m_port);
        m_server = std::make_unique<e2etest::ServerProcess>(Db(), m_config, m_port);
        game::NetConfig::SetFile(m_config);
    }
    void TearDown() override { game::NetConfig::SetFile({}); }

    std::filesystem::path Db() const { return m_dir.path() / "server.db"; }
    size_t StoredLevelReports() const { return Json::parse(m_server->Reports("checkpointLog")).size(); }

    e2etest::TempDir m_dir;
    int m_port = 0;
    std::filesystem::path m_config;
    std::unique_ptr<e2etest::ServerProcess> m_server;
};

TEST_F(ServerExactlyOnce, AServerKilledRightAfterItsAnswerHasTheReport) {
    const std::string key = game::NetConfig::Current().selected().key;
    std::vector<std::string> answered;
    for (int round = 0; round < 5; ++round) {
        m_server->Start();
        httplib::Client client("127.0.0.1", m_port);
        client.set_url_encode(false);
        const std::string data =
            "version=0.1.0&abTest=abtest&devOs=1&userId=killed&giftType=" + std::to_string(round);
        const std::string time = std::to_string(std::time(nullptr));
        // giftType needs no escaping; only '=' and '&' do.
        std::string encoded;
        for (char c : data) encoded += c == '=' ? "%3d" : c == '&' ? "%26" : std::string(1, c);
        const auto res =
            client.Get(("/Api/pelvaroClientServer/giftLog?g=10&time=" + time + "&data=" + encoded +
                        "&sign=" + game::server::Signature::Sign(data, time, key))
                           .c_str());
        ASSERT_TRUE(res && res->body == R"({"status":1})") << (res ? res->body : "no answer");
        m_server->Kill();
        answered.push_back(data);
    }
    std::vector<std::string> stored;
    for (const auto& r : game::server::ServerStore(Db()).Reports("giftLog")) stored.push_back(r.data);
    EXPECT_EQ(stored, answered);
}

TEST_F(ServerExactlyOnce, AGameKilledBeforeItReadTheAnswerDoesNotDoubleTheReport) {
    m_server->Start();
    const std::filesystem::path device = m_dir.path() / "device";
    std::filesystem::create_directories(device);
    engine::HeadlessOptions options;
    options.dataDir = device;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::HeadlessApp app(options);
        game::RegisterGameTypes();
        NetWork& net = NetWork::Instance();
        app.Step();
        auto level = std::make_shared<game::LevelArgs>();
        level->levelid = 4;
        level->levelType = 1;
        level->startTime = 1700000123;
        level->roleId = 2;
        game::Dispatcher::Instance().Notify("PlayLevel", level);
        for (int frame = 0; frame < 600 && !net.m_queues.m_ReportLevelLog.empty(); ++frame) {
            app.Step();
            // Frames stop while the server stores the report: its answer is never read.
            for (int wait = 0; wait < 50; ++wait) {
                if (StoredLevelReports() > 0) ::raise(SIGKILL);
                ::usleep(1000);
            }
        }
        ::_exit(3); // the report went through (or not at all) before it could be caught stored
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game was not caught mid-delivery";
    ASSERT_EQ(StoredLevelReports(), 1u);

    {
        engine::HeadlessApp app(options);
        game::RegisterGameTypes();
        NetWork& net = NetWork::Instance();
        ASSERT_EQ(net.m_queues.m_ReportLevelLog.size(), 1u) << "the killed game's report is still queued";
        ASSERT_TRUE(e2etest::RunUntil(app, [&] { return net.m_queues.m_ReportLevelLog.empty(); }));
        game::SingletonRegistry::ResetAll();
    }
    const Json stored = Json::parse(m_server->Reports("checkpointLog"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["params"]["checkpointId"], "4");
    EXPECT_EQ(stored[0]["params"]["startTime"], "1700000123");
}

} // namespace
