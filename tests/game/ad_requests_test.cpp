// Advert requests with an SDK present: one waiting request per kind, one final answer each, a
// time-out in real time for an SDK that stays silent, and answers that arrive late, twice, for
// another placement or for a page that is gone granting nothing.

#include "tests/game/support/game_app.h"
#include "tests/game/support/recording_channel.h"

#include "game/core/while_alive.h"
#include "game/data/user_model.h"
#include "game/net/net_config.h"
#include "game/sdk/android_sdk_bridge.h"
#include "game/sdk/sdk_mgr.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using game::AndroidSDKBridge;
using game::SDKMgr;
using gametest::GameApp;
using gametest::RecordingChannel;

namespace {

// Writes an answer as the JSON text that the bridge takes. Type 1 is a rewarded video and type 2
// an interstitial; only the video carries the rewarded field, as 1 or 0.
std::string Answer(int adType, const std::string& placement, int code, bool rewarded = false) {
    return R"({"adType":)" + std::to_string(adType) + R"(,"placementName":")" + placement +
           R"(","callbackType":)" + std::to_string(code) +
           (adType == 1 ? R"(,"rewarded":)" + std::string(rewarded ? "1" : "0") : "") + "}";
}
// Enters through the bridge's callback, so parsing the answer and matching it to the waiting
// request are tested as well. The answer is handled within the call, and tests can check the
// result without a step.
void Video(const std::string& placement, int code, bool rewarded = false) {
    AndroidSDKBridge::AdCallBack(Answer(1, placement, code, rewarded));
}
void Interstitial(const std::string& placement, int code) {
    AndroidSDKBridge::AdCallBack(Answer(2, placement, code));
}

// What the callers heard: "placement,code" (and ",rewarded" for a reward).
struct Heard {
    // Callbacks of both kinds write to this one list, so it also shows the order in which answers
    // arrived.
    std::vector<std::string> got;
    // The returned callback holds a pointer to this object, which must therefore stay in place for
    // as long as the request may still be answered.
    SDKMgr::VideoCallback Video() {
        return [this](const std::string& p, int code, bool rewarded) {
            got.push_back(p + "," + std::to_string(code) + (rewarded ? ",rewarded" : ""));
        };
    }
    SDKMgr::AdCallback Interstitial() {
        return [this](const std::string& p, int code) { got.push_back(p + "," + std::to_string(code)); };
    }
};

// Every test gets a fresh fixture. Members are built in the order they are declared, so the game
// is already up when the recording channel is installed.
class AdRequests : public ::testing::Test {
protected:
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    Heard heard;
};

TEST_F(AdRequests, AVideoWaitsForItsAnswerWhichEndsTheRequest) {
    // Moves the clock away from zero, so that the time recorded at the end can be told from one
    // that was never set.
    game->RunFor(20);
    SDKMgr::ShowRewardedVideo("reward_banana", heard.Video());
    EXPECT_EQ(java.CallsOf("showRewardedVideo"),
              std::vector<std::string>{R"(showRewardedVideo("reward_banana"))"});
    // ShowWait with 1 puts the waiting panel up and with 0 takes it down, so the recorded values
    // show both whether and how often that happened.
    EXPECT_EQ(game.ParamValues("ShowWait"), std::vector<int>{1});
    EXPECT_TRUE(heard.got.empty());
    Video("reward_banana", SDKMgr::kAdShown, true);
    // The 3 is kAdShown; kAdNotAvailable appears as 2 in the lists below.
    EXPECT_EQ(heard.got, std::vector<std::string>{"reward_banana,3,rewarded"});
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_EQ(game.ParamValues("VideoComplete"), std::vector<int>{1});
    EXPECT_NEAR(game::UserModel::Instance().LastVideoAdTime(), game->time(), 1e-3);
}

TEST_F(AdRequests, ALateOrRepeatedAnswerGrantsNothing) {
    SDKMgr::ShowRewardedVideo("reward_life", heard.Video());
    Video("reward_life", SDKMgr::kAdShown, true);
    Video("reward_life", SDKMgr::kAdShown, true); // the SDK says it twice
    Video("reward_life", SDKMgr::kAdNotAvailable);
    // The first answer ended the request. The other two find nothing waiting, so each is logged
    // and dropped, which makes the two log lines counted below.
    EXPECT_EQ(heard.got, std::vector<std::string>{"reward_life,3,rewarded"});
    EXPECT_EQ(game.ParamValues("VideoComplete"), std::vector<int>{1});
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_EQ(game.CountLogs("a late or repeated rewarded video answer"), 2);
}

TEST_F(AdRequests, ASecondRequestWhileOneWaitsGetsNotAvailableAtOnce) {
    // A banana video waits; the life video asked for meanwhile must not take its answer.
    Heard banana, life;
    // Separate listeners show which caller each answer reaches; with a shared one, a reward given
    // to the wrong caller could go unseen.
    SDKMgr::ShowRewardedVideo("reward_banana", banana.Video());
    SDKMgr::ShowRewardedVideo("reward_life", life.Video());
    // The refusal comes from inside the second call, before the SDK has answered anything.
    EXPECT_EQ(life.got, std::vector<std::string>{"reward_life,2"});
    EXPECT_EQ(java.CallsOf("showRewardedVideo").size(), 1u) << "the SDK is asked once";
    EXPECT_EQ(game.ParamValues("ShowWait"), std::vector<int>{1}) << "the first request's panel stays";
    EXPECT_EQ(game.CountLogs("a rewarded video \"reward_life\" is refused while \"reward_banana\" waits"), 1);

    // The wrong placement must neither grant a reward nor use up the waiting request: the banana
    // answer that follows still counts.
    Video("reward_life", SDKMgr::kAdShown, true); // for the placement that was refused
    EXPECT_EQ(game.CountLogs("for another placement than \"reward_banana\" is ignored"), 1);
    Video("reward_banana", SDKMgr::kAdShown, true);
    EXPECT_EQ(banana.got, std::vector<std::string>{"reward_banana,3,rewarded"});
    EXPECT_EQ(life.got, std::vector<std::string>{"reward_life,2"});
    EXPECT_EQ(game.ParamValues("VideoComplete"), std::vector<int>{1});

    // The refused caller may ask again once the first request has ended, and then gets its own
    // answer after the earlier refusal.
    SDKMgr::ShowRewardedVideo("reward_life", life.Video()); // the kind is free again
    Video("reward_life", SDKMgr::kAdShown, true);
    EXPECT_EQ(life.got, (std::vector<std::string>{"reward_life,2", "reward_life,3,rewarded"}));
}

TEST_F(AdRequests, VideosAndInterstitialsWaitIndependently) {
    SDKMgr::ShowRewardedVideo("reward_stone", heard.Video());
    SDKMgr::ShowInterstital("interstitial_show", heard.Interstitial());
    // The answers come in the reverse order of the requests, and each still finds its own caller
    // because every kind has its own waiting request.
    Interstitial("interstitial_show", SDKMgr::kAdShown);
    Video("reward_stone", SDKMgr::kAdNotAvailable);
    EXPECT_EQ(heard.got, (std::vector<std::string>{"interstitial_show,3", "reward_stone,2"}));
    // The single toast belongs to the video, which was not available; the interstitial was shown.
    EXPECT_EQ(java.CallsOf("showToast"), std::vector<std::string>{R"(showToast("video unavailable"))"});
}

TEST_F(AdRequests, ASilentSdkCountsAsNotAvailableAfterTheTimeOutOfRealTime) {
    // With a time scale of 0 game time stands still, so a time-out counted in game time would
    // never run out and the player would be stuck behind the panel.
    game->engine().clock().SetTimeScale(0); // a continue video pauses the game
    SDKMgr::ShowRewardedVideo("reward_continue", heard.Video());
    game->RunFor(59.9);
    EXPECT_TRUE(heard.got.empty());
    // 59.9 and 0.2 make 60.1 seconds, just past the limit of 60.
    game->RunFor(0.2);
    EXPECT_EQ(heard.got, std::vector<std::string>{"reward_continue,2"});
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_EQ(game.CountLogs("the rewarded video \"reward_continue\" has had no answer for 60 s"), 1);
    EXPECT_EQ(java.CallsOf("showToast").size(), 1u) << "the player hears that no video came";

    // The time-out was the final answer, so even a rewarded one arriving now changes nothing.
    Video("reward_continue", SDKMgr::kAdShown, true); // the SDK wakes up after all
    EXPECT_EQ(heard.got, std::vector<std::string>{"reward_continue,2"});
    EXPECT_TRUE(game.ParamValues("VideoComplete").empty());
}

// Code 1 is passed on and takes the waiting panel down, but the request stays open until a final
// code or the time-out ends it.
TEST_F(AdRequests, AnAnswerThatIsNotFinalReachesTheCallerAndStartsTheTimeOutAgain) {
    SDKMgr::ShowInterstital("interstitial_show", heard.Interstitial());
    game->RunFor(50);
    Interstitial("interstitial_show", 1); // shown: the advert is on the screen
    EXPECT_EQ(heard.got, std::vector<std::string>{"interstitial_show,1"});
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_EQ(game::UserModel::Instance().LastShowNextAdTime(), 0) << "no time is recorded for code 1";
    // This makes 109.9 seconds since the request but only 59.9 since code 1. Had the count not
    // started again, the time-out would have come 10 seconds after code 1.
    game->RunFor(59.9);
    EXPECT_EQ(heard.got.size(), 1u);
    game->RunFor(0.2);
    // The same caller hears twice: first the interim code, then the time-out as not available.
    EXPECT_EQ(heard.got, (std::vector<std::string>{"interstitial_show,1", "interstitial_show,2"}));
}

TEST_F(AdRequests, TheTimeOutIsASetting) {
    const std::filesystem::path config = game.dataDir() / "pillarclimb.toml";
    std::ifstream original(game::NetConfig::File());
    std::stringstream text;
    text << original.rdbuf();
    std::string toml = text.str();
    // The 23 is the length of the text being replaced and has to change along with it. If the
    // config no longer holds that exact text, find returns npos and replace throws, so the test
    // fails instead of running with the old limit.
    toml.replace(toml.find("ad_timeout_seconds = 60"), 23, "ad_timeout_seconds = 2.5");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before SetFile names it.
    std::ofstream(config) << toml;
    game::NetConfig::SetFile(config);
    SDKMgr::ShowInterstital("interstitial_show", heard.Interstitial());
    // The game was already running when the file was switched, so the new limit has to apply to
    // later requests without a restart: nothing at 2.4 seconds, an answer by 2.6.
    game->RunFor(2.4);
    EXPECT_TRUE(heard.got.empty());
    game->RunFor(0.2);
    EXPECT_EQ(heard.got, std::vector<std::string>{"interstitial_show,2"});
    // The config path is static and would outlast this test, leaving later tests in the same
    // process on the 2.5 second copy.
    game::NetConfig::SetFile({});
}

// Does nothing itself; it is only the component whose lifetime the callback below is tied to.
struct Page final : engine::Component {};

TEST_F(AdRequests, AnAnswerForAPageThatIsGoneReachesNobodyAndEndsTheRequest) {
    engine::GameObject* page = engine::GameObject::Create("Page");
    int calls = 0;
    // WhileAlive wraps the callback so that it is skipped once the page component is gone. The
    // request itself knows nothing of the page and still has to be ended by its answer.
    SDKMgr::ShowRewardedVideo(
        "reward_skin", game::WhileAlive(page->AddComponent<Page>(), [&](auto&, int, bool) { ++calls; }));
    engine::GameObject::Destroy(page);
    // Gives the destruction a frame to take effect before the answer arrives.
    game->Step();
    Video("reward_skin", SDKMgr::kAdShown, true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}))
        << "the waiting panel goes all the same";
    // A request still held by the dead page would block this one, and the SDK would have been
    // asked only once.
    SDKMgr::ShowRewardedVideo("reward_skin", heard.Video());
    EXPECT_EQ(java.CallsOf("showRewardedVideo").size(), 2u) << "the next request is not refused";
}

TEST_F(AdRequests, AnInterstitialShownStartsItsCooldownOneNotAvailableDoesNot) {
    // As the clock reads 12 seconds by now, the 0 expected below means that nothing was recorded.
    game->RunFor(12);
    SDKMgr::ShowInterstital("interstitial_show", heard.Interstitial());
    Interstitial("interstitial_show", SDKMgr::kAdNotAvailable);
    EXPECT_EQ(game::UserModel::Instance().LastShowNextAdTime(), 0);
    SDKMgr::ShowInterstital("interstitial_show", heard.Interstitial());
    Interstitial("interstitial_show", SDKMgr::kAdShown);
    // Only the shown advert records its time; the one that was not available left the value at 0.
    EXPECT_NEAR(game::UserModel::Instance().LastShowNextAdTime(), game->time(), 1e-3);
    EXPECT_EQ(heard.got, (std::vector<std::string>{"interstitial_show,2", "interstitial_show,3"}));
    // Unlike a missing video, a missing interstitial is not announced to the player.
    EXPECT_TRUE(java.CallsOf("showToast").empty());
}

TEST_F(AdRequests, TheBannerGoesToTheSdkAtTheBottomWithALogLine) {
    // The 1 turns up in the log line but not in the call to the SDK, and no callback is needed.
    SDKMgr::ShowBanner("", 1, nullptr);
    EXPECT_EQ(java.CallsOf("createBanner"), std::vector<std::string>{R"(createBanner("", 80))"});
    EXPECT_EQ(game.CountLogs("CreateBanner : 1"), 1);
    SDKMgr::DestroyBanner();
    EXPECT_EQ(java.CallsOf("destroyBanner").size(), 1u);
}

} // namespace
