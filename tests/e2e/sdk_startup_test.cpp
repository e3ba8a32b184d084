// The SDK manager's start-up chain on the desktop stand-in SDK, against a scripted account server
// and against the real pillarclimb-server: the calls in their order, the identity handed to the
// network layer, the verification with its retries and the no-network dialog, the role reports and
// the registration event, and a chain that runs once per process.

#include "tests/e2e/scripted_server.h"
#include "tests/e2e/sdk_session.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/user_model.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/sdk/sdk_channel.h"
#include "game/world/game_manager.h"

#include "engine/device/device.h"
#include "engine/platform/platform_messages.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using e2etest::ScriptedServer;
using e2etest::SdkSession;
using game::SDKMgr;

namespace {

// The character at index 10, right after {"status":, is what the verification goes by: 1 here, 0
// in kRefused.
const std::string kVerified = R"({"status":1,"data":{"pf_id":"2","channel_id":"5"}})";
const std::string kRefused = R"({"status":0,"errorcode":1007,"message":"empty login token"})";

std::vector<std::string> Repeat(const std::string& name, int n) {
    return std::vector<std::string>(static_cast<size_t>(n), name);
}

TEST(SdkStartup, TheChainCallsTheSdkInOrderAndHasTheLoginVerified) {
    ScriptedServer server;
    server.Script("/User/Login", {{200, kVerified}});
    SdkSession session(server.port);
    session.StartManager(R"({"delay": 0, "config": {"abkey_interstitial_cd": "5", "luckybox_A": "50"}})");
    ASSERT_TRUE(session.RunUntilVerified());

    // Compared as a whole list, so a call that is missing, extra or out of place fails the test.
    // The role creation and the registration event belong to it because this is the first verified
    // login.
    std::vector<std::string> expected = {"isEnableLog", "onGameReady", "init", "getBasicInfo"};
    for (const std::string& c : Repeat("getConfig", 23)) expected.push_back(c); // abkey_interstitial_cd: one
    for (const char* c :
         {"login", "isAppInstalled", "isAppInstalled", "onCreateRoleSuc", "trackEvent", "onLoginServerSuc"})
        expected.push_back(c);
    EXPECT_EQ(session.calls.Names(), expected);
    EXPECT_EQ(session.calls.Of("trackEvent"),
              std::vector<std::string>{R"(trackEvent("effective_registration", "pc1reg"))"});

    SDKMgr& mgr = session.mgr();
    // The form went out before the reply was read, so its 2 and 5 do not come from kVerified,
    // which carries the same numbers.
    EXPECT_EQ(server.Received("/User/Login"),
              std::vector<std::string>{"sid=" + mgr._token + "&pf_id=2&channel_id=5"});
    EXPECT_EQ(mgr._userId, "standin-user");
    EXPECT_EQ(mgr.isInstallFacebook, 3);
    const game::NetWork& net = game::NetWork::Instance();
    EXPECT_EQ(net.UserID(), "standin-user");
    EXPECT_EQ(net.DeviceId(), "standin-device");
    EXPECT_EQ(net.UniqueId(), "standin-unique");
    EXPECT_EQ(net.AbTest(), "A");
    EXPECT_EQ(net.Area(), "US");

    // The pacing reaches the user model after the login, the lucky box at once.
    EXPECT_EQ(game::UserModel::Instance().cd1, 5);
    // The script gives no value for this one, so 15 is what cd2 holds without it, while cd1 took
    // the scripted 5.
    EXPECT_EQ(game::UserModel::Instance().cd2, 15);
    EXPECT_EQ(game::GameManager::Instance().luckyboxA, 50);
    EXPECT_EQ(game::GameManager::Instance().c_Gift, 50);

    // RunUntil samples the bar once per frame and drops repeats, so these four values also show
    // that each target lasted until a sample was taken.
    EXPECT_EQ(session.loginScene->targets, (std::vector<float>{0.15f, 0.3f, 0.45f, 0.65f}));
    EXPECT_EQ(session.loginScene->panels, std::vector<std::string>{"standin-user,3"});
    EXPECT_GT(session.loginScene->sdkInitTime, 0);
    EXPECT_GT(session.loginScene->sdkLoginTime, 0);
    EXPECT_GT(session.loginScene->veriflLoginTime, 0);
    EXPECT_EQ(engine::Prefs::GetString("CREATEROLE"), "true");
}

TEST(SdkStartup, TheRemotePacingDecidesTheInterstitialsOnceLoggedIn) {
    ScriptedServer server;
    server.Script("/User/Login", {{200, kVerified}});
    SdkSession session(server.port);
    game::UserModel& user = game::UserModel::Instance();
    session.StartManager(R"({"delay": 0, "config": {"abkey_game_hour": "0", "interstitial_JuNum_later": "3",
                             "abkey_show_interstitial_num_later": "2", "interstitial_cd": "0",
                             "interstitial_reward_cd": "0"}})");
    // Stops while the login is under way, to show the scripted configuration not yet applied:
    // interstitial_JuNum_later is still 1 though the script says 3.
    ASSERT_TRUE(session.RunUntil([&] { return session.mgr().chain() == SDKMgr::Chain::LoggingIn; }));
    EXPECT_EQ(user.interstitial_JuNum_later, 1) << "the user model's own values until the login";
    ASSERT_TRUE(session.RunUntilVerified());
    EXPECT_EQ(user.gameHour, 0);
    std::vector<bool> due;
    // With a period of 3 and 2 ads in each, games 1 and 2 are due and 3 is not, then 4 and 5 are
    // due and 6 is not. No frame runs between the six questions, and the script sets both cd
    // values to 0.
    for (int game = 1; game <= 6; ++game) {
        user.SetGameTimes(game);
        due.push_back(user.ShowInterstitialAd());
    }
    EXPECT_EQ(due, (std::vector<bool>{true, true, false, true, true, false})) << "later period: 2 of every 3";
}

TEST(SdkStartup, TheRegistrationIsReportedOnTheFirstVerifiedLoginOnly) {
    ScriptedServer server;
    server.Script("/User/Login", {{200, kVerified}});
    SdkSession session(server.port);
    session.StartManager();
    ASSERT_TRUE(session.RunUntilVerified());
    EXPECT_EQ(session.calls.Count("onCreateRoleSuc"), 1);
    EXPECT_EQ(session.calls.Count("trackEvent"), 1);
    EXPECT_EQ(session.calls.Count("onLoginServerSuc"), 1);

    // Restart keeps the preferences, so the CREATEROLE entry of the first verified login is there
    // for the new manager.
    session.Restart();
    // The recorder belongs to the session and outlives the restart, so it still holds the first
    // start's calls; once cleared, the counts below are the second start's alone.
    session.calls.Clear();
    session.StartManager();
    ASSERT_TRUE(session.RunUntilVerified());
    EXPECT_EQ(session.calls.Count("onCreateRoleSuc"), 0);
    EXPECT_EQ(session.calls.Count("trackEvent"), 0);
    EXPECT_EQ(session.calls.Count("onLoginServerSuc"), 1) << "every verified login";
    EXPECT_TRUE(session.mgr().createRole);
}

TEST(SdkStartup, TheVerificationSucceedsOnlyWithTheDigitOneAtPositionTen) {
    // The cases turn on index 10. In {"status":1} the 1 is there; the space in { "status":1} moves
    // it to index 11 and leaves the colon at 10; {"status": ends at index 9; and in <html>1</html>
    // the 1 is at index 6.
    const std::pair<std::string, bool> cases[] = {
        {R"({"status":1,"data":{}})", true},
        {R"({"status":1})", true},
        {R"({"status":0,"errorcode":1007})", false},
        {R"({ "status":1})", false},
        {R"({"status":)", false},
        {"", false},
        {"<html>1</html>", false},
    };
    for (const auto& [reply, verified] : cases) {
        SCOPED_TRACE(reply);
        ScriptedServer server;
        server.Script("/User/Login", {{200, reply}});
        SdkSession session(server.port);
        session.StartManager();
        // A refused login does not reach Verified, so the wait also ends on the dialog event;
        // without that the refused cases would run into the time limit.
        ASSERT_TRUE(session.RunUntil([&] {
            return session.mgr().chain() == SDKMgr::Chain::Verified ||
                   session.game().CountEvents("NotNet") > 0;
        }));
        EXPECT_EQ(session.mgr().chain() == SDKMgr::Chain::Verified, verified);
        // The single scripted reply repeats for every retry, so a bad one fails three times and
        // leaves num at 3, while a good one passes at once with 0.
        EXPECT_EQ(session.mgr().num, verified ? 0 : 3);
        EXPECT_EQ(session.calls.Count("onLoginServerSuc"), verified ? 1 : 0);
    }
}

TEST(SdkStartup, TheThirdFailedVerificationOpensTheDialogWhoseRetrySendsItAgain) {
    ScriptedServer server;
    // One reply per verification: two refusals and a 503 use up the first three, the fourth
    // answers the first Retry and the fifth the second. An HTTP failure thus counts like a
    // refusal.
    server.Script("/User/Login",
                  {{200, kRefused}, {200, kRefused}, {503, "down"}, {200, kRefused}, {200, kVerified}});
    SdkSession session(server.port);
    session.StartManager();
    ASSERT_TRUE(session.RunUntil([&] { return session.game().CountEvents("NotNet") == 1; }));
    EXPECT_EQ(server.Received("/User/Login").size(), 3u) << "two silent retries, then the dialog";
    EXPECT_EQ(session.mgr().num, 3);
    auto dialog = session.game().LastPayload<game::NotNetArgs>("NotNet");
    EXPECT_FALSE(dialog->closeAction);
    ASSERT_TRUE(dialog->action);

    dialog->action(); // the player taps Retry: refused once more, so the dialog comes again
    ASSERT_TRUE(session.RunUntil([&] { return session.game().CountEvents("NotNet") == 2; }));
    EXPECT_EQ(server.Received("/User/Login").size(), 4u);
    session.game().LastPayload<game::NotNetArgs>("NotNet")->action();
    ASSERT_TRUE(session.RunUntilVerified());
    EXPECT_EQ(server.Received("/User/Login").size(), 5u);
    // The count stood at 3 at the first dialog and the refused Retry made it 4. Because it is not
    // set back, that one refusal was enough for the second dialog, with no silent retries before
    // it.
    EXPECT_EQ(session.mgr().num, 4) << "never reset";
    EXPECT_EQ(session.loginScene->panels.size(), 1u);
}

TEST(SdkStartup, ASecondInitialisationOrLoginAnswerRunsNothingAgain) {
    ScriptedServer server;
    server.Script("/User/Login", {{200, kVerified}});
    SdkSession session(server.port);
    session.StartManager();
    ASSERT_TRUE(session.RunUntilVerified());
    session.calls.Clear();
    engine::PlatformMessages::Post(game::kSdkBridgeObject, "SdkLife", "onSdkReady");
    engine::PlatformMessages::Post(game::kSdkBridgeObject, "SdkInitCallBack", "0");
    // A different user and token, so that an accepted answer would show in UserID below.
    engine::PlatformMessages::Post(
        game::kSdkBridgeObject, "LoginCallBack",
        R"({"statusCode":"0","userId":"someone-else","token":"t-0123456","desc":""})");
    // Nothing is expected to happen, so there is no condition to wait for; frames run for 0.2
    // seconds to let the messages arrive and a wrong reaction show.
    e2etest::RunFor(session.game().app(), 0.2);
    EXPECT_EQ(session.calls.all, std::vector<std::string>{}) << "no configuration, login or role call";
    EXPECT_EQ(server.Received("/User/Login").size(), 1u);
    EXPECT_EQ(session.loginScene->panels.size(), 1u) << "the player's record is not read again";
    EXPECT_EQ(game::NetWork::Instance().UserID(), "standin-user");
    EXPECT_EQ(session.game().CountLogs("another initialisation answer is ignored"), 1);
    EXPECT_EQ(session.game().CountLogs("another login answer is ignored"), 1);
}

TEST(SdkStartup, WithoutBasicInformationTheDeviceIdentifierStandsIn) {
    // A field counts as missing when it is absent, null or an empty string, and the two
    // identifiers fall back separately: in the second case u-1 stays although deviceId is empty.
    struct Case {
        const char* basicInfo;
        const char* device; // nullptr: the engine's device identifier
        const char* unique;
        const char* abTest;
        const char* regions;
    } cases[] = {
        {"null", nullptr, nullptr, "abtest", "CN"},
        {R"({"deviceId": "", "uniqueId": "u-1", "regions": "DE"})", nullptr, "u-1", "abtest", "DE"},
        {R"({"deviceId": "d-1", "uniqueId": null, "abTestFlag": "B"})", "d-1", nullptr, "B", "CN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basicInfo);
        ScriptedServer server;
        server.Script("/User/Login", {{200, kVerified}});
        SdkSession session(server.port);
        // The value goes in as raw JSON, so the first case yields a JSON null and not the string
        // "null".
        session.StartManager(std::string(R"({"delay": 0, "basicInfo": )") + c.basicInfo + "}");
        ASSERT_TRUE(session.RunUntilVerified());
        const std::string device = engine::SystemInfo::deviceUniqueIdentifier();
        const game::NetWork& net = game::NetWork::Instance();
        EXPECT_EQ(net.DeviceId(), c.device ? c.device : device);
        EXPECT_EQ(net.UniqueId(), c.unique ? c.unique : device);
        EXPECT_EQ(net.AbTest(), c.abTest);
        EXPECT_EQ(net.Area(), c.regions);
        // An empty identifier would let the fallback comparisons above pass with nothing set.
        EXPECT_FALSE(device.empty());
    }
}

// --- against the development server ---

class SdkStartupAtTheServer : public ::testing::Test {
protected:
    // The session comes first because its constructor writes the configuration and makes it the
    // current file, whose path the server process is then given. Both use the port picked here.
    void SetUp() override {
        const int port = e2etest::FreePort();
        session = std::make_unique<SdkSession>(port);
        server = std::make_unique<e2etest::ServerProcess>(m_dir.path() / "server.db", game::NetConfig::File(),
                                                          port);
        server->Start();
    }
    void TearDown() override {
        session.reset(); // first: its open connections would hold the server's stop
        server.reset();
    }
    e2etest::TempDir m_dir;
    std::unique_ptr<SdkSession> session;
    std::unique_ptr<e2etest::ServerProcess> server;
};

TEST_F(SdkStartupAtTheServer, TheStandInChainHasItsLoginVerified) {
    session->StartManager();
    ASSERT_TRUE(session->RunUntilVerified());
    EXPECT_EQ(session->mgr().num, 0);
    EXPECT_EQ(session->calls.Count("onLoginServerSuc"), 1);
    EXPECT_EQ(session->loginScene->panels, std::vector<std::string>{"standin-user,3"});
}

TEST_F(SdkStartupAtTheServer, ThreeRefusedVerificationsOpenTheDialog) {
    // Set before the manager starts, so that the first verification is already among the three
    // refused ones. They are used up when the dialog opens, which is why one Retry is enough
    // below.
    ASSERT_EQ(server->Post("/__test/control", {{"fail_path", "/User/Login"}, {"fail_next", "3"}}),
              R"({"status":1})");
    session->StartManager();
    ASSERT_TRUE(session->RunUntil([&] { return session->game().CountEvents("NotNet") == 1; }));
    EXPECT_EQ(session->mgr().num, 3);
    EXPECT_EQ(session->game().CountLogs("injected refusal"), 3);
    session->game().LastPayload<game::NotNetArgs>("NotNet")->action();
    ASSERT_TRUE(session->RunUntilVerified());
    EXPECT_EQ(session->game().CountEvents("NotNet"), 1);
}

} // namespace
