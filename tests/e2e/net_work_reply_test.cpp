// NetWork's request routines and report queues against a scripted server: what the callbacks get,
// when "NetError" is sent, and how a queued report is repeated until the server confirms it.

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/scripted_server.h"
#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/message_args.h"
#include "game/net/logw.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "server/form_text.h"
#include "server/param_text.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <mutex>
#include <thread>

using e2etest::ScriptedServer;
using game::NetWork;
using gametest::GameApp;

namespace {

// Drives NetWork through a running game against a local HTTP server that lives in the test process
// and answers by path. A test triggers requests directly or through Dispatcher events, pumps the
// app until a callback or an emptied queue shows that the work is done, and then compares what the
// server received with what the game recorded. The config and the log are static state that
// outlives a test, so the fixture sets both before the game is created and puts them back after it
// is gone.
class NetWorkReply : public ::testing::Test {
protected:
    void SetUp() override {
        game::NetConfig::SetFile(e2etest::WriteConfig(m_dir.path(), m_server.port));
        m_game = std::make_unique<GameApp>();
        game::Logw::Clear();
        game::Logw::SetEnabled(true);
    }
    void TearDown() override {
        // Fixture members are destroyed only after TearDown, so without this reset the game would
        // still exist while its log and config are taken away.
        m_game.reset();
        game::Logw::SetEnabled(false);
        game::Logw::Clear();
        game::NetConfig::SetFile({});
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.port) + path;
    }

    // Runs one GET through NetWork and returns what its callback got.
    std::string Reply(const std::string& url) {
        std::optional<std::string> got;
        NetWork::Instance().PostUrl(url, "", [&](const std::string& reply) { got = reply; });
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // timeout the caller gets "(no callback)", which no test expects, so its own comparison
        // fails as well.
        EXPECT_TRUE(e2etest::RunUntil((*m_game).app(), [&] { return got.has_value(); }));
        return got.value_or("(no callback)");
    }

    e2etest::TempDir m_dir;
    // Constructed with the fixture, so its port is already known when SetUp writes the config.
    ScriptedServer m_server;
    std::unique_ptr<GameApp> m_game;
};

// The status digit of a compact reply stands at index 10: {"status":0 is eleven characters long.
// The ten-character body ends just before that index, and in the reply with a blank after the
// colon index 10 holds the blank, so neither sends "NetError". A status 0 alone is not enough
// either: the reply must also parse and carry an error code, as a number or as text. In each of
// these cases the callback still gets the body unchanged.
TEST_F(NetWorkReply, TheCallbackGetsTheReplyAndAStatusZeroSendsItsErrorCode) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string callbackGets;
        const char* netError; // nullptr: no "NetError"
    } cases[] = {
        {"success", 200, R"({"status":1,"data":{}})", R"({"status":1,"data":{}})", nullptr},
        {"ten characters", 200, "0123456789", "0123456789", nullptr},
        {"numeric error code", 200, R"({"status":0,"errorcode":1003})", R"({"status":0,"errorcode":1003})",
         "1003"},
        {"text error code", 200, R"({"status":0,"errorcode":"E42"})", R"({"status":0,"errorcode":"E42"})",
         "E42"},
        {"status 0, not JSON", 200, R"({"status":0,"errorc)", R"({"status":0,"errorc)", nullptr},
        {"status 0 without code", 200, R"({"status":0})", R"({"status":0})", nullptr},
        {"blank before the status", 200, R"({"status": 0,"errorcode":1})", R"({"status": 0,"errorcode":1})",
         nullptr},
        {"HTTP error", 500, "oops", NetWork::kGetFailureText, nullptr},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A path of its own per case keeps the scripted answers apart.
        const std::string path = "/case" + std::to_string(i++);
        m_server.Script(path, {{c.status, c.body}});
        // Events pile up over the loop: without this the text error code case would count two
        // "NetError" events, its own and the one of the numeric case.
        m_game->ClearRecords();
        EXPECT_EQ(Reply(Url(path)), c.callbackGets) << c.what;
        if (c.netError) {
            // ASSERT, so that the payload on the next line is read only when an event was
            // recorded.
            ASSERT_EQ(m_game->CountEvents("NetError"), 1) << c.what;
            EXPECT_EQ(m_game->LastPayload<game::MessageArgs>("NetError")->message, c.netError) << c.what;
        } else {
            EXPECT_EQ(m_game->CountEvents("NetError"), 0) << c.what;
        }
    }
    // This text also has a '0' at index 10, yet the HTTP error case above expects no "NetError"
    // for it.
    EXPECT_EQ(std::string(NetWork::kGetFailureText), std::string(27, '0'));
}

// Here no server answers at all, unlike the HTTP 500 case. A GET and a POST report this with
// different texts, so callers of the two cannot share one comparison.
TEST_F(NetWorkReply, ATransportFailureGivesTheFailureTexts) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(e2etest::FreePort()) + "/x";
    EXPECT_EQ(Reply(nowhere), "000000000000000000000000000");
    EXPECT_EQ(m_game->CountEvents("NetError"), 0);
    EXPECT_NE(game::Logw::Buffer().find(nowhere), std::string::npos);

    std::optional<std::string> got;
    // Post returns a routine that has to be handed to the engine to run, whereas PostUrl in Reply
    // starts its request itself.
    m_game->engine().routines().Start(
        &NetWork::Instance(),
        NetWork::Instance().Post(nowhere, {{"a", "1"}}, [&](const std::string& r) { got = r; }));
    ASSERT_TRUE(e2etest::RunUntil(m_game->app(), [&] { return got.has_value(); }));
    EXPECT_EQ(*got, "yandanshibaishibaishibai");
}

TEST_F(NetWorkReply, TheLogShowsFailedUrlsWithoutTokenOrSignature) {
    m_server.Script("/User/Login", {{200, R"({"status":0,"errorcode":1007})"}});
    NetWork& net = NetWork::Instance();
    std::optional<std::string> got;
    // Only the login address is redirected, and it has to be in place before VerifyLogin reads it.
    net._url_Verify_Login = Url("/User/Login");
    net.VerifyLogin("TOKEN-abc", 2, "5", [&](const std::string& r) { got = r; });
    ASSERT_TRUE(e2etest::RunUntil(m_game->app(), [&] { return got.has_value(); }));
    const std::string& log = game::Logw::Buffer();
    // %3d is the percent-encoded '=', so this looks for the encoded form of sid=***. The next
    // check makes sure that the token does not turn up elsewhere in the buffer.
    EXPECT_NE(log.find("sid%3d***"), std::string::npos) << log;
    EXPECT_EQ(log.find("TOKEN"), std::string::npos) << log;
    EXPECT_NE(log.find("&sign=***"), std::string::npos) << log;
    // The server itself got the token.
    EXPECT_EQ(m_server.Received("/User/Login").at(0), "sid=TOKEN-abc&pf_id=2&channel_id=5");
}

// OpenApp goes out as step 1 and SelectGirl as step 4. The first try gets status 0, the second
// HTTP 503 and the third status 1, so step 1 is sent three times before step 4 is sent at all.
// Only the first reply carries an error code, hence a single "NetError".
TEST_F(NetWorkReply, AQueuedStepIsRepeatedUntilConfirmedAndHoldsBackTheOnesBehind) {
    const std::string path = "/Api/GeneralClientServer/loginStepLog";
    m_server.Script(path, {{200, R"({"status":0,"errorcode":9})"}, {503, "down"}, {200, R"({"status":1})"}});
    NetWork& net = NetWork::Instance();
    // NetWork is created and the app stepped once before an event is sent; the tests that notify
    // keep this order.
    m_game->app().Step();
    for (game::LoginType t : {game::LoginType::OpenApp, game::LoginType::SelectGirl}) {
        auto args = std::make_shared<game::LoginArgs>();
        args->loginType = t;
        game::Dispatcher::Instance().Notify("LOGIN", args);
    }
    ASSERT_TRUE(e2etest::RunUntil(m_game->app(), [&] { return net.m_queues.m_ReportLoginArgs.empty(); }));
    std::vector<std::string> steps;
    for (const std::string& data : m_server.Received(path)) {
        const auto pairs = game::server::ParamText::Read(data, {"version", "devOs", "abTest", "userId",
                                                                "uuid", "devVer", "device", "mobile",
                                                                "deviceTime", "batch", "step", "outTime"});
        // A text that does not fit the listed names stops the test here and is printed, before a
        // value is taken from it.
        ASSERT_TRUE(pairs) << data;
        steps.push_back(game::server::ParamText::Value(*pairs, "step"));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "1", "1", "4"}));
    EXPECT_EQ(m_game->CountEvents("NetError"), 1);
}

TEST_F(NetWorkReply, EachReportEventSendsItsParameterText) {
    NetWork& net = NetWork::Instance();
    m_game->app().Step();
    // These three values become part of the report texts, so they are set before the first event.
    net.SetUserID("u7");
    net.SetAbTest("B");
    net.SetArea("DE");
    const std::string v = net.Version();
    auto& bus = game::Dispatcher::Instance();
    bus.Notify("VideoComplete", game::Dispatcher::Param::Of(2));
    auto prop = std::make_shared<game::PropArgs>();
    prop->checkpointId = 4, prop->itemId = 2, prop->itemType = 2, prop->sourceId = 6, prop->quantity = 3;
    bus.Notify("GetProp", prop);
    bus.Notify("UseProp", prop);
    auto start = std::make_shared<game::StartupTimeArgs>();
    start->initializeTime = "0.5", start->loginTime = "1.0", start->verifyTime = "0.2",
    start->getDataTime = "0.1";
    start->isInstallFacebook = 3;
    bus.Notify("StartTime", start);
    auto die = std::make_shared<game::PlayerDieArgs>();
    die->levelid = 5, die->dieType = 2;
    bus.Notify("LogPlayerDie", die);
    auto gift = std::make_shared<game::LogGetGiftArgs>();
    gift->giftType = 1;
    bus.Notify("LogGetGift", gift);

    // Whole texts are compared, so the order of the parameters counts, and it differs between
    // endpoints: the video log starts with devOs, the item logs with version, the startup log with
    // area.
    const std::pair<std::string, std::string> expected[] = {
        {"/Api/GeneralClientServer/watchingVideoLog",
         "devOs=1&version=" + v + "&abTest=B&userId=u7&type=1&obj=1&isFinish=2"},
        {"/Api/GeneralClientServer/itemGetLog",
         "version=" + v +
             "&abTest=B&devOs=1&userId=u7&checkpointId=4&itemId=2&itemType=2&sourceId=6&quantity=3"},
        {"/Api/GeneralClientServer/itemConsumeLog",
         "version=" + v +
             "&abTest=B&devOs=1&userId=u7&checkpointId=4&itemId=2&itemType=2&sourceId=6&quantity=3"},
        {"/Api/GeneralClientServer/startupTimeLog",
         "area=DE&devOs=1&userId=u7&version=" + v +
             "&abTest=B&initializeTime=0.5&loginTime=1.0&verifyTime=0.2&getDataTime=0.1&isInstallFacebook=3"},
        {"/Api/pelvaroClientServer/playerDieLog",
         "version=" + v + "&abTest=B&devOs=1&userId=u7&dieType=2&checkpointId=5"},
        {"/Api/pelvaroClientServer/giftLog", "version=" + v + "&abTest=B&devOs=1&userId=u7&giftType=1"},
    };
    ASSERT_TRUE(e2etest::RunUntil(m_game->app(), [&] {
        // The server fills this container from its own thread, so it is read under the server's
        // mutex.
        std::lock_guard lock(m_server.mutex);
        return m_server.received.size() >= std::size(expected);
    }));
    // Comparing with a list of one text also fails when a report has been sent twice by then.
    for (const auto& [path, text] : expected)
        EXPECT_EQ(m_server.Received(path), std::vector<std::string>{text}) << path;
}

TEST_F(NetWorkReply, AnAbsenceBeyondTheIntegerRangeIsSentAsTheLargestInteger) {
    const std::string path = "/Api/GeneralClientServer/loginStepLog";
    m_server.Script(path, {{200, R"({"status":1})"}});
    NetWork& net = NetWork::Instance();
    m_game->app().Step();
    net.OnApplicationFocus(true); // no loss before: counted from the zero date
    ASSERT_TRUE(e2etest::RunUntil(m_game->app(), [&] { return net.m_queues.m_ReportLoginArgs.empty(); }));
    const std::vector<std::string> sent = m_server.Received(path);
    ASSERT_FALSE(sent.empty());
    const std::string last = sent.back();
    // 2147483647 is 2^31 - 1, the largest signed 32-bit value. The absence stops there instead of
    // wrapping round to a negative number.
    EXPECT_NE(last.find("&step=7&outTime=2147483647"), std::string::npos) << last;
}

} // namespace

namespace {

// The script holds a single answer, so each retry is refused with 1004 again. After at least four
// refusals there must still be just one log line, which shows that the message is tied to the
// problem and not to the attempt.
TEST_F(NetWorkReply, ADeviceClockTheServerFindsOffIsLoggedOnceAsAClockProblem) {
    const std::string path = "/Api/GeneralClientServer/loginStepLog";
    m_server.Script(path, {{200, R"({"status":0,"errorcode":1004})"}});
    NetWork& net = NetWork::Instance();
    m_game->app().Step();
    auto args = std::make_shared<game::LoginArgs>();
    args->loginType = game::LoginType::OpenApp;
    game::Dispatcher::Instance().Notify("LOGIN", args);
    ASSERT_TRUE(e2etest::RunUntil(
        m_game->app(), [&] { return m_server.Received(path).size() >= 4; }, 30));
    EXPECT_EQ(m_game->CountLogs("the device clock is more than five minutes off"), 1);
    EXPECT_EQ(net.m_queues.m_ReportLoginArgs.size(), 1u) << "a clock can be set right: the step waits";
}

} // namespace
