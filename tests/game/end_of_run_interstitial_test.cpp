// The interstitial between a run's end and its result, with an SDK present: the result opens on
// "not available" or "shown" (which also marks the run as having shown one), not on other codes,
// and after the time-out when the SDK stays silent.

#include "tests/game/support/page_support.h"
#include "tests/game/support/recording_channel.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/sdk/android_sdk_bridge.h"
#include "game/world/game_manager.h"

#include <gtest/gtest.h>

#include <optional>

using gametest::LevelFixture;

namespace {

TEST(EndOfRunInterstitial, TheResultWaitsForTheFinalAnswer) {
    struct Case {
        const char* what;
        std::optional<int> answer; // nothing: the SDK stays silent
        bool resultOpens;
        bool showAded;
    } cases[] = {
        {"not available", 2, true, false},
        {"shown", 3, true, true},
        {"another code", 1, false, false},
        {"silent, until the time-out", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture level;
        gametest::RecordingChannel& java = gametest::RecordingChannel::Install();
        level.app().Step(); // game time has passed: the first game is due an interstitial
        auto over = std::make_shared<game::OverArgs>();
        over->isWin = true;
        game::Dispatcher::Instance().Notify("GameOverShowView", over);
        ASSERT_EQ(java.CallsOf("showInterstitial"),
                  std::vector<std::string>{R"(showInterstitial("interstitial_show"))"});
        EXPECT_FALSE(gametest::Shown("OverView"));
        if (c.answer)
            game::AndroidSDKBridge::AdCallBack(
                R"({"adType":2,"placementName":"interstitial_show","callbackType":)" +
                std::to_string(*c.answer) + "}");
        else
            level.RunFor(60.1);
        EXPECT_EQ(gametest::Shown("OverView"), c.resultOpens);
        EXPECT_EQ(game::GameManager::Instance().showAded, c.showAded);
        EXPECT_EQ(level.game().CountEvents("PlayLevel"), c.resultOpens ? 2 : 1) << "the start, and the end";
    }
}

} // namespace
