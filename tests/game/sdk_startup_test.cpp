// The SDK manager's start without a server: the chain's end on a build without the SDK, spaced
// retries of a failed initialisation or login, one chain per process, and the services that go to
// the SDK when there is one. The chain through to its verified login is tested end to end.

#include "tests/game/support/game_app.h"
#include "tests/game/support/recording_channel.h"
#include "tests/game/support/sdk_calls.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/message_args.h"
#include "game/data/user_model.h"
#include "game/sdk/android_sdk_bridge.h"
#include "game/sdk/login_progress.h"
#include "game/sdk/sdk_mgr.h"
#include "game/sdk/standin_channel.h"

#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using game::SDKMgr;
using gametest::GameApp;
using gametest::RecordingChannel;
using gametest::SdkCalls;

namespace {

// Each call makes a new object named SDKMgr with its own manager, so calling it twice gives two
// managers in one process. It needs a running GameApp, because the object is created in that
// engine. The tests use the returned pointer only while the object lives.
SDKMgr* AddManager() {
    return engine::GameObject::Create("SDKMgr")->AddComponent<SDKMgr>();
}

// Puts a scripted channel in the place of Java. The JSON sets the answers, such as "fail" for a
// step, and their delay. The tests call it after GameApp is built and before AddManager, so the
// chain finds a channel when it starts.
void UseStandIn(const std::string& script) {
    game::AndroidSDKBridge::UseChannel(
        std::make_unique<game::StandInChannel>(game::StandInScript::Parse(script, "test script")));
}

// No channel is installed here, which is what a build without the SDK looks like to the manager.
// One frame is enough for the chain to reach its end.
TEST(SdkStart, WithoutTheSdkTheChainEndsAfterItsFirstSteps) {
    GameApp game;
    // Stored before the manager exists, so that createRole, checked below, can only have come from
    // the preferences.
    engine::Prefs::SetString("CREATEROLE", "true");
    SdkCalls calls;
    SDKMgr* mgr = AddManager();
    game->Step();
    EXPECT_TRUE(calls.all.empty()) << "the bridge is never called";
    EXPECT_EQ(mgr->chain(), SDKMgr::Chain::Created);
    EXPECT_TRUE(mgr->createRole);
    EXPECT_EQ(game.CountLogs("no SDK; the start-up chain ends here"), 1);
    EXPECT_EQ(game.CountLogs("no login scene to show the start"), 1);
    EXPECT_NE(game->Find("sdkBridge"), nullptr) << "the bridge's component is on the manager's object";
}

// Both steps share one schedule. Tries fall at about 0, 1, 3, 7, 15, 31, 61 and 91 s, since the
// waits are 1, 2, 4, 8, 16 and then 30 s each time. Every check stands half a second after a try,
// which leaves room for the frames the answers take.
TEST(SdkStart, AFailedInitialisationOrLoginIsTriedAgainSpacedAndWithoutEnd) {
    for (const char* step : {"init", "login"}) {
        SCOPED_TRACE(step);
        GameApp game;
        UseStandIn(std::string(R"({"delay": 0, ")") + step + R"(": "fail"})");
        SdkCalls calls;
        AddManager();
        // Each answer comes a frame after its call; the waits double from a second up to 30.
        const std::pair<double, int> checks[] = {{0.5, 1},  {1.5, 2},  {3.5, 3},  {7.5, 4},
                                                 {15.5, 5}, {31.5, 6}, {61.5, 7}, {91.5, 8}};
        for (const auto& [at, tries] : checks) {
            // The table holds absolute times while RunFor takes a duration, so the time already
            // run is subtracted. Frame rounding therefore does not add up over the 91.5 s.
            game->RunFor(at - game->realTime());
            EXPECT_EQ(calls.Count(step), tries) << "at " << at << " s";
        }
        for (const char* wait : {"1 s", "2 s", "4 s", "8 s", "16 s"})
            EXPECT_EQ(game.CountLogs(std::string("failed; trying again in ") + wait), 1) << wait;
        // The eighth try has failed by 91.5 s as well, so its wait is logged although the ninth
        // try has not come.
        EXPECT_EQ(game.CountLogs("failed; trying again in 30 s"), 3) << "after the sixth, seventh and eighth";
    }
}

// Two separate rules are checked: a second manager beside a living one stays idle, and a new
// manager after the first is gone does not start the chain again.
TEST(SdkStart, TheChainRunsOncePerProcess) {
    GameApp game;
    UseStandIn(R"({"delay": 0, "login": "silent"})");
    SdkCalls calls;
    SDKMgr* first = AddManager();
    AddManager(); // a second login scene's manager
    game->RunFor(0.5);
    EXPECT_EQ(SDKMgr::Instacne, first);
    EXPECT_EQ(calls.Count("init"), 1);
    EXPECT_EQ(game.CountLogs("a second manager is left idle"), 1);

    engine::GameObject::Destroy(first->gameObject());
    // The frame lets the destruction take effect before Instacne is read.
    game->Step();
    EXPECT_EQ(SDKMgr::Instacne, nullptr);
    // Instacne is empty now, so this manager is not turned away as a second one. Only the memory
    // that the chain has run keeps the count of "init" at 1.
    AddManager();
    game->RunFor(0.5);
    EXPECT_EQ(calls.Count("init"), 1);
    EXPECT_EQ(game.CountLogs("the start-up chain has run in this process"), 1);
}

TEST(SdkStart, ANetErrorBecomesAToast) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AddManager();
    // Gives the manager its first frame before the event is sent.
    game->Step();
    auto error = std::make_shared<game::MessageArgs>();
    error->message = "1004";
    game::Dispatcher::Instance().Notify("NetError", error);
    EXPECT_EQ(java.CallsOf("showToast"), std::vector<std::string>{R"(showToast("1004"))"});
}

TEST(SdkServices, EachServiceCallsItsJavaMethod) {
    // The calls are stored as lambdas so that each runs only after its own GameApp and channel are
    // up. The strings are the exact Java calls: the level number travels as the string "4", and a
    // missing picture as a JSON null.
    const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> cases = {
        {[] { SDKMgr::TrackEvent("show_reward_skiplevel", ""); },
         {R"(trackEvent("show_reward_skiplevel", ""))"}},
        {[] { SDKMgr::SensorsTrackLevelID("reward_banana", 4); },
         {R"(sensorsTrack("{"eventId":"10003","properties":{"adName":"reward_banana","levelId":"4"}}"))"}},
        {[] { SDKMgr::Mailto("Feedback", "Hello"); },
         {R"(mailto("feedback@pillarclimb.example", "Feedback", "Hello"))"}},
        {[] { SDKMgr::ShowWebDialog("https://example.org/terms", "error.html"); },
         {R"(showWebDialog("https://example.org/terms", ""))"}},
        {[] { SDKMgr::ShareUrlWithFb("https://example.org/p", nullptr); },
         {R"(share("{"sharePlatform":"FB","shareUrl":"https://example.org/p","imgPath":null}"))"}},
        {[] { SDKMgr::OpenMarketDetailPage(); }, {"openMarketDetailPage()"}},
        {[] { SDKMgr::ShowTermsOfService(); }, {"showTermsOfService()"}},
        {[] { SDKMgr::ShowPrivacyPolicy(); }, {"showPrivacyPolicy()"}},
        {[] { SDKMgr::ShowExitDialog(); }, {"closeGame()"}},
        {[] { SDKMgr::IsSubscribed("vip_month"); }, {"getVerifiedSubsOrders()"}},
    };
    for (const auto& [call, expected] : cases) {
        GameApp game;
        RecordingChannel& java = RecordingChannel::Install();
        call();
        // Compares the whole list, so an additional or repeated Java call fails the case too.
        EXPECT_EQ(java.calls, expected);
    }
}

TEST(SdkServices, TheExitDialogReportsTheCloseWhileNoGameWasPlayed) {
    GameApp game;
    RecordingChannel::Install();
    SDKMgr::ShowExitDialog();
    EXPECT_EQ(game.CountEvents("LOGIN"), 1) << "the first game has not been played";
    // Without this the LOGIN of the first call would still be counted below, and the expected 0
    // could not be reached.
    game.ClearRecords();
    game::UserModel::Instance().SetIsFristPlayGame(false);
    SDKMgr::ShowExitDialog();
    EXPECT_EQ(game.CountEvents("LOGIN"), 0) << "SaveData sends nothing once a run was played";
}

// No channel is installed, so every service has to return quietly, also with a null callback or
// picture, and a subscription question is answered with no.
TEST(SdkServices, WithoutTheSdkNothingIsCalled) {
    GameApp game;
    SdkCalls calls;
    SDKMgr::TrackEvent("x", "");
    SDKMgr::Mailto("Feedback", "Hello");
    SDKMgr::ShowBanner("", 1, nullptr);
    SDKMgr::SharePicWithFb(nullptr);
    EXPECT_FALSE(SDKMgr::IsSubscribed("vip_month"));
    EXPECT_TRUE(calls.all.empty());
}

} // namespace
