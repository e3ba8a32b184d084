// The login scene with the desktop stand-in SDK and the real pillarclimb-server: the scene's SDK
// manager moves the bar at each step of its chain and hands the verified account to ShowPanel,
// whose record read is that account's; the terms page opens only once the SDK is initialised; the
// start-up report carries the chain's durations.

#include "tests/e2e/login_session.h"
#include "tests/game/support/sdk_calls.h"

#include "game/core/event_args.h"
#include "game/data/player_model.h"
#include "game/net/login_scene.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/standin_channel.h"

#include "engine/object/scene_manager.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using e2etest::LoginSession;

namespace {

void UseStandIn(const std::string& script) {
    game::AndroidSDKBridge::UseChannel(
        std::make_unique<game::StandInChannel>(game::StandInScript::Parse(script, "test script")));
}

TEST(LoginSdk, TheChainMovesTheBarAndTheVerifiedAccountsRecordIsRead) {
    LoginSession s;
    s.PutRecord(R"({"BananaNum":4})", "standin-user");
    UseStandIn(R"({"delay": 0.05})");
    gametest::SdkCalls calls;
    s.StartLogin();
    std::vector<float> targets;
    ASSERT_TRUE(s.RunUntil([&] {
        if (engine::SceneManager::GetActiveSceneName() != "Login") return true;
        if (targets.empty() || targets.back() != s.scene().target) targets.push_back(s.scene().target);
        return false;
    }));
    EXPECT_EQ(targets, (std::vector<float>{0.15f, 0.3f, 0.45f, 0.65f, 1.0f}));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(game::PlayerModel::Instance().BananaNum(), 4) << "the verified account's record";
    const auto times = s.game().LastPayload<game::StartupTimeArgs>("StartTime");
    EXPECT_NE(times->initializeTime, "0.0") << "the stand-in answers after 0.05 s";
    EXPECT_NE(times->loginTime, "0.0");
    EXPECT_EQ(times->isInstallFacebook, 3);
    EXPECT_EQ(calls.Count("onLoginServerSuc"), 1);
}

TEST(LoginSdk, TheTermsLabelOpensTheTermsOnceTheSdkIsInitialised) {
    LoginSession s;
    UseStandIn(R"({"ready": "silent"})");
    gametest::SdkCalls calls;
    s.StartLogin();
    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Terms/tog/Label"));
    EXPECT_EQ(calls.Count("showTermsOfService"), 0) << "the SDK is not initialised yet";
    EXPECT_TRUE(s.scene().toGame) << "the label is not the toggle";

    s.scene().target = 0.3f; // as the chain sets it once the SDK is initialised
    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Terms/tog/Label"));
    EXPECT_EQ(calls.Count("showTermsOfService"), 1);
}

TEST(LoginSdk, AStandInThatNeverAnswersKeepsTheSceneWaitingAtItsFirstStep) {
    LoginSession s;
    UseStandIn(R"({"ready": "silent"})");
    s.StartLogin();
    s.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Login");
    EXPECT_FLOAT_EQ(s.scene().target, 0.15f);
    EXPECT_FALSE(s.scene().canLoad) << "no record is read before the login is verified";
}

} // namespace
