// An SDK that never answers the continue video: the game, paused while the video should play,
// comes back after the advert time-out, and the offer goes on as after a video that was not there.

#include "tests/game/support/page_support.h"
#include "tests/game/support/recording_channel.h"

#include "game/data/player_model.h"
#include "game/world/climb_manager.h"

#include "engine/loop/time.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using gametest::LevelFixture;

namespace {

TEST(SilentSdk, AContinueVideoThatNeverAnswersGivesTheGameBackAfterTheTimeOut) {
    LevelFixture level{{.table = LevelFixture::QuietTable(30)}};
    level.RunUntilPlaying();
    for (int i = 0; i < 20; ++i) level.Tap(), level.RunFor(0.25);
    gametest::LoseRun(level);
    gametest::RecordingChannel& java = gametest::RecordingChannel::Install();
    level.RunFor(1);
    ASSERT_TRUE(engine::ClickUI(level.app(), gametest::kActive + "GameView/m_Continue/Panel/btnYse"));
    level.RunFor(0.2);
    ASSERT_EQ(java.CallsOf("showRewardedVideo"),
              std::vector<std::string>{R"(showRewardedVideo("reward_continue"))"});
    EXPECT_EQ(engine::Time::timeScale(), 0);

    level.RunFor(59);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "still waiting for the video";
    level.RunFor(1.2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(level.climb().GetIsPlaying()) << "no video, no continue";
    EXPECT_EQ(game::PlayerModel::Instance().UseContinue(), 0);
    EXPECT_TRUE(gametest::Shown("GameView/m_Continue")) << "the offer's countdown goes on";
    EXPECT_EQ(java.CallsOf("showToast"), std::vector<std::string>{R"(showToast("video unavailable"))"});
    EXPECT_EQ(level.game().CountEvents("ShowWait"), 2);
}

} // namespace
