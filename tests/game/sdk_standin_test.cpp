// The desktop stand-in SDK played through the real bridge object: its script, and answers that
// arrive as platform messages after real time, also while the game is paused.

#include "tests/game/support/game_app.h"

#include "game/sdk/sdk_bridge.h"
#include "game/sdk/standin_channel.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

using game::SDKBridge;
using game::StandInScript;
using gametest::GameApp;

namespace {

// The bridge object on a stand-in playing `script`, its channel open.
void StartStandIn(GameApp& game, const std::string& script) {
    // The channel is put in before the bridge component exists. The Step then lets the component
    // start and take its name before the channel opens, so the bridge object is in place when
    // answers come in. "test script" is only the name that script errors would show.
    game::AndroidSDKBridge::UseChannel(
        std::make_unique<game::StandInChannel>(StandInScript::Parse(script, "test script")));
    engine::GameObject::Create("SDKBridge")->AddComponent<SDKBridge>();
    game->Step();
    game::AndroidSDKBridge::Channel().Open();
}

struct Video {
    std::vector<std::string> got;
    game::SDKRewardedVideoAdCallbackDelegate Callback() {
        // Records placement, code and reward as one text, for example
        // "reward_continue,3,rewarded". The callback points at this object, so the Video must
        // outlive the answers.
        return [this](const std::string& p, int code, bool rewarded) {
            got.push_back(p + "," + std::to_string(code) + "," + (rewarded ? "rewarded" : "not"));
        };
    }
};

// Starting is spread over two frames: the new name is there after the first Step, the crash
// reporting only after the second.
TEST(SdkStandIn, TheBridgeTakesItsNameWhenItStartsAndStartsCrashReporting) {
    GameApp game;
    engine::GameObject::Create("SDKBridge")->AddComponent<SDKBridge>();
    game->Step();
    EXPECT_NE(game->Find("sdkBridge"), nullptr);
    EXPECT_EQ(game.CountLogs("crash reporting: the desktop stand-in is up"), 0);
    game->Step();
    EXPECT_EQ(game.CountLogs("crash reporting: the desktop stand-in is up"), 1);
}

TEST(SdkStandIn, TheSdkIsReadyAfterTheScriptsDelayOfRealTime) {
    GameApp game;
    StartStandIn(game, R"({"delay": 0.5})");
    int ready = 0;
    SDKBridge::InitBridge([&] { ++ready; });
    // The 0.5 second delay is checked from both sides, at 0.45 and at 0.55 seconds.
    game->RunFor(0.45);
    EXPECT_EQ(ready, 0);
    game->RunFor(0.1);
    EXPECT_EQ(ready, 1);
}

// With the time scale at 0, RunFor still lets real time pass. The answer is due after 2 seconds,
// is absent at 1.9 and there at 2.1; a delay counted in game time would never end.
TEST(SdkStandIn, AnswersArriveWhileTheGameIsPaused) {
    GameApp game;
    StartStandIn(game, R"({"rewardedVideo": {"answer": "rewarded", "delay": 2}})");
    game->engine().clock().SetTimeScale(0); // the continue video pauses the game
    Video v;
    SDKBridge::ShowRewardedVideo("reward_continue", v.Callback());
    game->RunFor(1.9);
    EXPECT_TRUE(v.got.empty());
    game->RunFor(0.2);
    EXPECT_EQ(v.got, std::vector<std::string>{"reward_continue,3,rewarded"});
    // Shows that the pause held throughout; otherwise the answer could have come by game time.
    EXPECT_EQ(game->time(), 0.0);
}

// A placement named in the script gets its own answer and any other falls to "*", as reward_stone
// does. An unavailable video gives code 2; a video that is shown gives 3 whether or not it is
// rewarded.
TEST(SdkStandIn, RewardedVideosAnswerByPlacement) {
    GameApp game;
    StartStandIn(game, R"({"delay": 0, "rewardedVideo": {"reward_continue": "unavailable",
                           "reward_banana": "notRewarded", "reward_hero": "silent", "*": "rewarded"}})");
    Video v;
    for (const char* p : {"reward_continue", "reward_banana", "reward_hero", "reward_stone"}) {
        SDKBridge::ShowRewardedVideo(p, v.Callback());
        // With a delay of 0 one Step delivers the answer before the next video is asked for.
        // reward_hero is silent, so four requests leave three entries.
        game->Step();
    }
    EXPECT_EQ(v.got, (std::vector<std::string>{"reward_continue,2,not", "reward_banana,3,not",
                                               "reward_stone,3,rewarded"}));
}

TEST(SdkStandIn, LoginsAnswerAsScriptedWithAFreshTokenForEverySuccess) {
    // The second text is what the callback should record, result and user id. An empty one marks
    // the silent case, in which the callback must not run at all.
    const std::pair<const char*, const char*> cases[] = {
        {"ok", "true,standin-user"}, {"fail", "false,"}, {"empty", "false,"}, {"silent", ""}};
    for (auto [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        GameApp game;
        StartStandIn(game, std::string(R"({"delay": 0.1, "login": ")") + answer + "\"}");
        std::vector<std::string> got, tokens;
        auto callback = [&](bool ok, const std::string& id, const std::string& token, const std::string&) {
            got.push_back((ok ? "true," : "false,") + id);
            tokens.push_back(token);
        };
        SDKBridge::Login(callback, game::PlatformDef::GUEST);
        // 0.2 seconds is longer than the script's 0.1, so the first login is answered before the
        // second one starts and the two do not overlap.
        game->RunFor(0.2);
        SDKBridge::Login(callback, game::PlatformDef::GUEST);
        game->RunFor(0.2);
        if (*expected == '\0') {
            EXPECT_TRUE(got.empty());
            // Leaves before the comparison below, which expects two entries and would index into
            // an empty token list.
            continue;
        }
        EXPECT_EQ(got, (std::vector<std::string>{expected, expected}));
        if (std::string(answer) == "ok") {
            EXPECT_FALSE(tokens[0].empty());
            EXPECT_NE(tokens[0], tokens[1]);
        }
    }
}

// All three requests are made before the single Step, and their answers arrive in the order of
// asking. A cancelled payment still returns the caller's own "ext-1", so the game can tell which
// purchase it was.
TEST(SdkStandIn, InitialisationPaymentsAndInterstitialsAnswerAsScripted) {
    GameApp game;
    StartStandIn(game, R"({"delay": 0, "init": "fail", "pay": "cancel", "interstitial": "unavailable"})");
    std::vector<std::string> got;
    SDKBridge::InitSdk([&](bool ok) { got.push_back(ok ? "init ok" : "init failed"); }, true);
    SDKBridge::Pay("gem", 0.99f, "USD", "o-1", "ext-1", [&](bool ok, const std::string& ext) {
        got.push_back((ok ? "paid " : "not paid ") + ext);
    });
    SDKBridge::ShowInterstital("interstitial_show", [&](const std::string&, int code) {
        got.push_back("interstitial " + std::to_string(code));
    });
    game->Step();
    EXPECT_EQ(got, (std::vector<std::string>{"init failed", "not paid ext-1", "interstitial 2"}));
}

// Configuration values come back as text even when the script holds a number: 40 is read as "40".
// A key missing from the script returns the caller's default, and a null basicInfo stands for an
// SDK that has no information.
TEST(SdkStandIn, CallsReturnTheScriptsValues) {
    GameApp game;
    StartStandIn(game, R"({"config": {"abkey_interstitial_cd": "20", "luckybox_A": 40}, "basicInfo": null,
                           "installedPackages": ["com.facebook.lite"], "flavors": 3,
                           "subscriptions": [{"productCode": "vip", "isEffect": true}]})");
    EXPECT_EQ(SDKBridge::GetConfig("abkey_interstitial_cd", "-1"), "20");
    EXPECT_EQ(SDKBridge::GetConfig("luckybox_A", "33"), "40");
    EXPECT_EQ(SDKBridge::GetConfig("abkey_game_hour", "-1"), "-1");
    EXPECT_FALSE(SDKBridge::GetBasicInfo());
    EXPECT_FALSE(SDKBridge::IsAppInstalled("com.facebook.katana"));
    EXPECT_TRUE(SDKBridge::IsAppInstalled("com.facebook.lite"));
    EXPECT_EQ(SDKBridge::GetFlavors(), 3);
    EXPECT_TRUE(SDKBridge::IsSubscribed("vip"));
}

// An empty script is valid: every member has a default, and the default answers are successes.
TEST(SdkStandIn, TheDefaultScriptSaysYesToEverything) {
    GameApp game;
    StartStandIn(game, "{}");
    const std::optional<game::BasicInfo> info = SDKBridge::GetBasicInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->deviceId, "standin-device");
    std::vector<std::string> got;
    SDKBridge::InitSdk([&](bool ok) { got.push_back(ok ? "init" : "no init"); }, true);
    SDKBridge::ShowExitDialog([&](bool ok) { got.push_back(ok ? "exit" : "stay"); });
    SDKBridge::QueryHistoryOrders([&](bool ok, const auto& orders) {
        // A successful query with no orders must hand over an empty list; a missing list counts as
        // a failure here.
        got.push_back(ok && orders && orders->empty() ? "no orders" : "query failed");
    });
    // Long enough for the default delay, which the empty script leaves in force.
    game->RunFor(0.25);
    EXPECT_EQ(got, (std::vector<std::string>{"init", "exit", "no orders"}));
}

TEST(SdkStandIn, AScriptThatCannotBeUsedIsAnErrorNamingTheMember) {
    // Beside wrong types the table covers misspelt names at both levels, "logn" and "after", and
    // an object that gives a delay but no answer. For a nested value the message has the full
    // path, such as rewardedVideo.reward_banana.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "one JSON object"},
        {"{", "not JSON"},
        {R"({"logn": "ok"})", "\"logn\" is not a member"},
        {R"({"login": "maybe"})", "login must be one of ok, fail, empty, silent"},
        {R"({"login": {"answer": "ok", "after": 1}})", "login has an unknown member \"after\""},
        {R"({"login": {"delay": 1}})", "login needs an \"answer\""},
        {R"({"delay": -1})", "delay must be a number of seconds"},
        {R"({"rewardedVideo": {"reward_banana": "shown"}})", "rewardedVideo.reward_banana must be one of"},
        {R"({"config": {"x": [1]}})", "config.x must be a text or a number"},
        {R"({"basicInfo": "none"})", "basicInfo must be an object, or null"},
        {R"({"installedPackages": "com.facebook.lite"})", "installedPackages must be a JSON list"},
        {R"({"enableLog": 1})", "enableLog must be true or false"},
    };
    for (auto [script, message] : cases) {
        try {
            // The name is only a label for the messages; the script text itself is the first
            // argument.
            StandInScript::Parse(script, "my-script.json");
            ADD_FAILURE() << script << " was taken";
        } catch (const game::StandInScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("my-script.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
