// The SDK services where no SDK is present (desktop, headless): adverts answer at once, the rest
// does nothing, and the exit dialog reports the close.

#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/while_alive.h"
#include "game/data/user_model.h"
#include "game/sdk/sdk_mgr.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

using game::Dispatcher;
using game::SDKMgr;
using gametest::GameApp;

namespace {

// Exercises the SDK manager with no SDK behind it, where a request is answered before the call
// returns. The tests therefore check callbacks, events and cooldown times straight after the
// request, without running a frame. The empty component serves as an owner that can be destroyed,
// for the test of callbacks that outlive their page.
struct Page final : engine::Component {};

TEST(SdkAbsent, ARewardedVideoIsShownAndRewardedAtOnce) {
    GameApp game;
    game->RunFor(20); // past the interstitial cooldowns, so a video time shows
    int calls = 0;
    SDKMgr::ShowRewardedVideo("reward_banana", [&](const std::string& placement, int code, bool rewarded) {
        ++calls;
        EXPECT_EQ(placement, "reward_banana");
        EXPECT_EQ(code, SDKMgr::kAdShown);
        EXPECT_TRUE(rewarded);
    });
    EXPECT_EQ(calls, 1);
    // The wait is raised and lowered before VideoComplete goes out, so listeners to that event
    // find it already closed.
    EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"ShowWait", "ShowWait", "VideoComplete"}));
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_EQ(game.LastPayload<Dispatcher::Param>("VideoComplete")->intValue, 1);
    EXPECT_NEAR(game::UserModel::Instance().LastVideoAdTime(), game->time(), 1e-3);
}

TEST(SdkAbsent, AnInterstitialIsShownAtOnceAndStartsItsCooldown) {
    GameApp game;
    game->RunFor(12);
    std::vector<int> codes;
    SDKMgr::ShowInterstital("interstitial_show",
                            [&](const std::string&, int code) { codes.push_back(code); });
    EXPECT_EQ(codes, std::vector<int>{SDKMgr::kAdShown});
    EXPECT_EQ(game.ParamValues("ShowWait"), (std::vector<int>{1, 0}));
    EXPECT_NEAR(game::UserModel::Instance().LastShowNextAdTime(), game->time(), 1e-3);
}

TEST(SdkAbsent, TheExitDialogReportsTheClose) {
    GameApp game;
    SDKMgr::ShowExitDialog();
    // Stops the test here if the event is absent, since its payload is read next.
    ASSERT_EQ(game.EventNames(), std::vector<std::string>{"LOGIN"});
    EXPECT_EQ(game.LastPayload<game::LoginArgs>("LOGIN")->loginType, game::LoginType::CloseGame);
}

TEST(SdkAbsent, AnAnswerForAPageThatIsGoneIsSkipped) {
    GameApp game;
    engine::GameObject* page = engine::GameObject::Create("Page");
    auto* owner = page->AddComponent<Page>();
    int calls = 0;
    // The wrapper looks at the owner on each call, not only when it is made: the same callable
    // counts once before the destroy and not again after it.
    auto guarded = game::WhileAlive(owner, [&](const std::string&, int, bool) { ++calls; });
    guarded("reward_life", SDKMgr::kAdShown, true);
    EXPECT_EQ(calls, 1);
    engine::GameObject::Destroy(page);
    // Runs a frame so that the destroy has taken effect before the second answer.
    game->Step();
    guarded("reward_life", SDKMgr::kAdShown, true);
    EXPECT_EQ(calls, 1);
}

} // namespace
