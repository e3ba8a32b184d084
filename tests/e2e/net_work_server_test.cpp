// The real NetWork, headless, against the real pillarclimb-server on loopback: reports arrive
// signed, wait while the server is down, survive a killed game, and a wrong key is refused.

#include "tests/e2e/e2e_support.h"
#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/message_args.h"
#include "game/core/singleton.h"
#include "game/data/game_info_data.h"
#include "game/game_types.h"
#include "game/net/logw.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/net/util_tools.h"

#include "engine/net/web_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using game::NetWork;
using gametest::GameApp;
using Json = nlohmann::json;

namespace {

// Runs the game's network code and a server process on matching configs, and reads back from the
// server what was stored, how often, in which order and for which player. The helpers turn login
// steps and levels into Dispatcher events; NetWork queues and sends them while a test pumps the
// app, and emptied queues tell the test that nothing is waiting any more. The server runs only
// once a test calls Start, so reports can be queued while nobody listens. A config has to be set
// before the game that uses it is created.
void SendLogin(game::LoginType type) {
    auto args = std::make_shared<game::LoginArgs>();
    args->loginType = type;
    game::Dispatcher::Instance().Notify("LOGIN", args);
}

// The level type arrives at the server as "state": SendLevel(2, 1) followed by SendLevel(2, 2) is
// read back as "1" and "2". For type 1 the high field stays empty, for other types it is a fixed
// text.
void SendLevel(int levelid, int levelType) {
    auto args = std::make_shared<game::LevelArgs>();
    args->levelid = levelid;
    args->levelType = levelType;
    args->startTime = 1700000000;
    args->roleId = 1;
    args->high = levelType == 1 ? "" : "12.34";
    game::Dispatcher::Instance().Notify("PlayLevel", args);
}

// Counts the reports of all queues together: login steps, levels and record uploads. Zero does not
// prove that the server accepted them, because a report refused for good is set aside and leaves
// its queue too.
bool Idle(const NetWork& net) {
    return net.m_queues.size() == 0;
}

// Keeps the order in which the server lists the reports and any repeats, so comparing with an
// exact list checks order and duplicates at once. The step is stored as text; a value of another
// type would make the JSON conversion throw.
std::vector<std::string> Steps(const e2etest::ServerProcess& server) {
    std::vector<std::string> steps;
    for (const Json& r : Json::parse(server.Reports("loginStepLog"))) steps.push_back(r["params"]["step"]);
    return steps;
}

class NetWorkServer : public ::testing::Test {
protected:
    void SetUp() override {
        m_port = e2etest::FreePort();
        m_config = e2etest::WriteConfig(m_dir.path(), m_port);
        // This only fixes the database, config and port; the process starts with Start, whose
        // moment each test chooses.
        m_server = std::make_unique<e2etest::ServerProcess>(m_dir.path() / "server.db", m_config, m_port);
        game::NetConfig::SetFile(m_config);
    }
    void TearDown() override { game::NetConfig::SetFile({}); }

    // Declared first and therefore destroyed last: the server object goes before the directory
    // that holds its database.
    e2etest::TempDir m_dir;
    int m_port = 0;
    std::filesystem::path m_config;
    std::unique_ptr<e2etest::ServerProcess> m_server;
};

TEST_F(NetWorkServer, ALoginStepALevelReportAndARecordUploadArriveSigned) {
    m_server->Start();
    GameApp game;
    NetWork& net = NetWork::Instance();
    net.SetUserID("player-7");
    game->Step();
    SendLogin(game::LoginType::OpenApp);
    SendLevel(1, 1);
    // This event queues the upload of the player's record, the third kind of report beside the
    // step and the level.
    game::Dispatcher::Instance().Notify("Report");
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return Idle(net); }));
    EXPECT_EQ(game.CountEvents("NetError"), 0);

    const Json steps = Json::parse(m_server->Reports("loginStepLog"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]["user_id"], "player-7");
    EXPECT_EQ(steps[0]["params"]["step"], "1");
    EXPECT_EQ(steps[0]["params"]["mobile"], NetWork::kMobile);
    const Json levels = Json::parse(m_server->Reports("checkpointLog"));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["params"]["checkpointId"], "1");
    EXPECT_EQ(levels[0]["params"]["state"], "1");
    EXPECT_EQ(levels[0]["params"]["attr1"], "1");

    // The uploaded record is what getPlayerInfo hands back.
    std::optional<std::string> reply;
    net.PostUrl(net.GetUrl(net._url_getPlayerInfo, std::to_string(game::UtilTools::GetTimestamp()),
                           "userId=player-7"),
                "", [&](const std::string& r) { reply = r; });
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return reply.has_value(); }));
    // Eleven characters reach exactly to the status digit, so the rest of the reply does not
    // matter here.
    EXPECT_EQ(reply->substr(0, 11), R"({"status":1)");
    // The record is JSON inside a JSON string: the reply is parsed first, then "info" is taken out
    // as text and parsed again by FromJson.
    const game::GameInfoData record =
        game::GameInfoData::FromJson(Json::parse(*reply)["data"]["info"].get<std::string>());
    EXPECT_EQ(record.LifeNum, 1);
}

TEST_F(NetWorkServer, ReportsWaitWhileTheServerIsDownAndArriveOnceInOrderAfterItStarts) {
    GameApp game;
    NetWork& net = NetWork::Instance();
    game->Step();
    SendLogin(game::LoginType::OpenApp);
    SendLogin(game::LoginType::OpenGame);
    SendLevel(2, 1);
    SendLevel(2, 2);
    // Long enough for first attempts to fail; a failed attempt must leave its report in the queue.
    e2etest::RunFor(game.app(), 0.3);
    // Steps and levels wait in separate queues, so order is kept within each kind and not between
    // them.
    EXPECT_EQ(net.m_queues.m_ReportLoginArgs.size(), 2u);
    EXPECT_EQ(net.m_queues.m_ReportLevelLog.size(), 2u);

    m_server->Start();
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return Idle(net); }));
    // OpenApp is step 1 and OpenGame step 2, both queued before the server was started.
    EXPECT_EQ(Steps(*m_server), (std::vector<std::string>{"1", "2"}));
    std::vector<std::string> states;
    for (const Json& r : Json::parse(m_server->Reports("checkpointLog")))
        states.push_back(r["params"]["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"1", "2"}));
}

TEST_F(NetWorkServer, ReportsOfAKilledGameArriveOnceInOrderAfterTheNextStart) {
    const std::filesystem::path data = m_dir.path() / "device";
    std::filesystem::create_directories(data);
    // The game, in a process of its own, queues its reports while the server is down, and is killed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child builds its app on the directory that the parent opens again later; this
        // directory is all that passes from one run to the other.
        engine::HeadlessOptions options;
        options.dataDir = data;
        engine::HeadlessApp app(options);
        game::RegisterGameTypes();
        NetWork::Instance();
        app.Step();
        for (game::LoginType t :
             {game::LoginType::OpenApp, game::LoginType::OpenGame, game::LoginType::SelectBoy})
            SendLogin(t);
        SendLevel(3, 1);
        game::Dispatcher::Instance().Notify("Report");
        // The signal that follows cannot be caught and runs no destructors, so what the next start
        // finds must have been stored while the app was still running.
        e2etest::RunFor(app, 0.2);
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Makes sure the child got as far as its own kill. A crash or a normal exit before that would
    // make the rest of the test meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    m_server->Start();
    engine::HeadlessOptions options;
    options.dataDir = data;
    {
        // The inner block ends this app before another one is opened on the same directory.
        engine::HeadlessApp app(options);
        game::RegisterGameTypes();
        NetWork& net = NetWork::Instance();
        // No step has run yet: the stored reports are back as soon as NetWork exists.
        EXPECT_EQ(net.m_queues.m_ReportLoginArgs.size(), 3u);
        ASSERT_TRUE(e2etest::RunUntil(app, [&] { return Idle(net); }));
        e2etest::RunFor(app, 0.2); // nothing is sent twice
        // The singletons are dropped while their app still exists; the next app then gets a
        // NetWork that has to read its queues from the directory.
        game::SingletonRegistry::ResetAll();
    }
    EXPECT_EQ(Steps(*m_server), (std::vector<std::string>{"1", "2", "3"}));
    // A count of one shows that the level report was neither lost in the kill nor sent again after
    // its confirmation.
    EXPECT_EQ(Json::parse(m_server->Reports("checkpointLog")).size(), 1u);
    std::optional<std::string> none;

    // And after the next start the queues are empty.
    engine::HeadlessApp again(options);
    game::RegisterGameTypes();
    EXPECT_TRUE(Idle(NetWork::Instance()));
    game::SingletonRegistry::ResetAll();
}

TEST_F(NetWorkServer, TheStandInsAcceptTheLoginVerificationTheOrderAndItsPaymentCheck) {
    m_server->Start();
    GameApp game;
    NetWork& net = NetWork::Instance();
    net.SetUserID("player-9");
    game->Step();
    // Takes a function that starts one request with the callback it is given, and pumps the app
    // until the reply is there, so that the dependent requests below can be written one after the
    // other.
    auto await = [&](auto send) {
        std::optional<std::string> reply;
        send([&](const std::string& r) { reply = r; });
        EXPECT_TRUE(e2etest::RunUntil(game.app(), [&] { return reply.has_value(); }));
        return reply.value_or("");
    };
    // GetIndex with 10 picks the status digit out of the reply as text.
    EXPECT_EQ(
        game::UtilTools::GetIndex(await([&](auto cb) { net.VerifyLogin("sdk-token", 2, "5", cb); }), 10),
        "1");
    const std::string order = await([&](auto cb) { net.RequestOrder("gold_1", "0.99", cb); });
    ASSERT_EQ(game::UtilTools::GetIndex(order, 10), "1") << order;
    // The payment checks need the id that the server made up for this order, so the order has to
    // succeed first.
    const std::string orderId = Json::parse(order)["data"]["order_id"];
    const std::string check = await([&](auto cb) { net.VerifyOrder(orderId, "0.99", "USD", "gold_1", cb); });
    EXPECT_EQ(game::UtilTools::GetIndex(check, 10), "1") << check;
    // Another amount than the order's is refused.
    const std::string wrong = await([&](auto cb) { net.VerifyOrder(orderId, "0.01", "USD", "gold_1", cb); });
    // This check comes after the accepted one for the same order, so the amount is compared even
    // when the order has been confirmed before.
    EXPECT_EQ(game::UtilTools::GetIndex(wrong, 10), "0") << wrong;
}

TEST_F(NetWorkServer, AWrongKeyIsRefusedAndTheReportStaysQueued) {
    m_server->Start();
    // The altered config goes into a file of its own, so the server keeps the original while the
    // client signs with another key. It must be set before GameApp is created.
    game::NetConfig::SetFile(
        e2etest::WriteConfig(m_dir.path(), m_port, {{"pc-dev!Test1", "pc-dev!Wrong"}}, "wrong.toml"));
    GameApp game;
    NetWork& net = NetWork::Instance();
    game->Step();
    SendLogin(game::LoginType::OpenApp);
    // Waiting for a second "NetError" proves that the report was tried again after its first
    // refusal.
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return game.CountEvents("NetError") >= 2; }));
    EXPECT_EQ(game.LastPayload<game::MessageArgs>("NetError")->message, "1003");
    EXPECT_EQ(net.m_queues.m_ReportLoginArgs.size(), 1u);
    EXPECT_TRUE(Steps(*m_server).empty());
}

} // namespace

namespace {

// What getPlayerInfo answers for `user`.
std::string PlayerInfo(NetWork& net, engine::HeadlessApp& app, const std::string& user) {
    std::optional<std::string> reply;
    net.PostUrl(
        net.GetUrl(net._url_getPlayerInfo, std::to_string(game::UtilTools::GetTimestamp()), "userId=" + user),
        "", [&](const std::string& r) { reply = r; });
    EXPECT_TRUE(e2etest::RunUntil(app, [&] { return reply.has_value(); }));
    return reply.value_or("");
}

std::vector<std::string> UsersOf(const e2etest::ServerProcess& server, const std::string& endpoint) {
    std::vector<std::string> users;
    for (const Json& r : Json::parse(server.Reports(endpoint))) users.push_back(r["user_id"]);
    return users;
}

TEST_F(NetWorkServer, ReportsQueuedForOnePlayerArriveUnderThatPlayersIdAfterARestartAndAnotherLogin) {
    GameApp game;
    {
        // This reference is confined to the block; after Restart the instance has to be fetched
        // again.
        NetWork& net = NetWork::Instance();
        net.SetUserID("player-A");
        net.SetUniqueId("uu-A");
        game->Step();
        SendLogin(game::LoginType::OpenApp);
        SendLevel(4, 2);
        game::Dispatcher::Instance().Notify("Report");
        e2etest::RunFor(game.app(), 0.2); // the server is down: nothing is confirmed
        // One login step, one level and one record upload.
        EXPECT_EQ(net.m_queues.size(), 3u);
    }

    // The next start, before any login: the identity is the default one of every device.
    game.Restart();
    m_server->Start();
    NetWork& net = NetWork::Instance();
    // The reports queued by player-A go out while this default identity is active, so the id they
    // arrive with must have been fixed when they were queued.
    EXPECT_EQ(net.UserID(), "userXXXXX");
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return Idle(net); }));
    // Then another player logs in on this device and plays.
    net.SetUserID("player-B");
    SendLogin(game::LoginType::OpenGame);
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return Idle(net); }));

    EXPECT_EQ(UsersOf(*m_server, "loginStepLog"), (std::vector<std::string>{"player-A", "player-B"}));
    EXPECT_EQ(Json::parse(m_server->Reports("loginStepLog"))[0]["params"]["uuid"], "uu-A");
    EXPECT_EQ(UsersOf(*m_server, "checkpointLog"), std::vector<std::string>{"player-A"});
    EXPECT_EQ(PlayerInfo(net, game.app(), "player-A").substr(0, 11), R"({"status":1)");
    // Had the record been uploaded with the identity of the moment of sending, it would be found
    // under the default id.
    EXPECT_EQ(PlayerInfo(net, game.app(), "userXXXXX").substr(0, 11), R"({"status":0)");
}

TEST_F(NetWorkServer, AReportTheServerRefusesForGoodIsSetAsideWhileTheNextOneArrives) {
    m_server->Start();
    GameApp game;
    NetWork& net = NetWork::Instance();
    game->Step();
    net.SetUserID(""); // an SDK login that handed over no account: the server refuses the record
    game::Dispatcher::Instance().Notify("Report");
    net.SetUserID("player-C");
    game::Dispatcher::Instance().Notify("Report");
    // Both uploads share a queue, so this ends only if the refused one makes way for the one
    // behind it.
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return Idle(net); }));

    EXPECT_EQ(PlayerInfo(net, game.app(), "player-C").substr(0, 11), R"({"status":1)");
    const auto refused = net.m_queues.store()->LoadRefused();
    ASSERT_EQ(refused.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The id is empty
    // because it was empty when the report was queued.
    EXPECT_EQ(refused[0].report.data.rfind("userId=&info={", 0), 0u) << refused[0].report.data;
    EXPECT_NE(refused[0].reply.find("\"errorcode\":1005"), std::string::npos) << refused[0].reply;
    EXPECT_EQ(game.CountLogs("set aside"), 1);
}

TEST_F(NetWorkServer, WithTheServerDownEachQueueTriesAFewTimesIn30SecondsNotHundreds) {
    GameApp game;
    NetWork& net = NetWork::Instance();
    std::map<std::string, int> attempts;
    // The query differs from request to request, so the address is cut at '?' to count attempts
    // per endpoint. An address without a query is kept whole, as find then returns npos.
    game.engine().Service<engine::WebClient>().onFinished.push_back(
        [&](const engine::WebRequest& r) { attempts[r.url().substr(0, r.url().find('?'))] += 1; });
    game->Step();
    SendLogin(game::LoginType::OpenApp);
    SendLevel(1, 1);
    ASSERT_TRUE(e2etest::RunUntil(
        game.app(), [&] { return game->realTime() >= 30.0; }, 120));

    // Tries at about 0, 1, 3, 7 and 15 s; the next would be at 31 s. Unspaced: 600 each.
    ASSERT_EQ(attempts.size(), 2u);
    // The gaps double: 1, 2, 4, 8 and 16 s. That makes five tries within 30 s, and the limits
    // leave room for one fewer or one more.
    for (const auto& [endpoint, n] : attempts) {
        EXPECT_GE(n, 4) << endpoint;
        EXPECT_LE(n, 6) << endpoint;
    }
    EXPECT_EQ(net.m_queues.size(), 2u);
}

TEST_F(NetWorkServer, AWrongKeyShowsItsNetErrorOncePerRetryIntervalAndTheLogStaysSmall) {
    m_server->Start();
    game::NetConfig::SetFile(
        e2etest::WriteConfig(m_dir.path(), m_port, {{"pc-dev!Test1", "pc-dev!Wrong"}}, "wrong.toml"));
    GameApp game;
    game::Logw::Clear();
    game::Logw::SetEnabled(true);
    NetWork& net = NetWork::Instance();
    game->Step();
    SendLogin(game::LoginType::OpenApp);
    SendLevel(1, 1);
    ASSERT_TRUE(e2etest::RunUntil(
        game.app(), [&] { return game->realTime() >= 30.0; }, 120));
    // Measured before the log is cleared below.
    const size_t logBytes = game::Logw::Buffer().size();
    game::Logw::SetEnabled(false);
    game::Logw::Clear();

    // Both queues are refused every time; "1003" is shown at about 0, 1, 3, 7 and 15 s.
    EXPECT_GE(game.CountEvents("NetError"), 4);
    // Two queues with about five refusals each would give ten events. A limit of six holds only if
    // refusals that fall together show their error once.
    EXPECT_LE(game.CountEvents("NetError"), 6);
    EXPECT_EQ(game.LastPayload<game::MessageArgs>("NetError")->message, "1003");
    EXPECT_LT(logBytes, 16u * 1024) << "a few lines per attempt";
    EXPECT_EQ(net.m_queues.size(), 2u);
}

} // namespace
