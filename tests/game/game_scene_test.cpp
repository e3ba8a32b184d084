// The game scene's controller: counting games, the start reports and the end-of-level report.

#include "tests/game/support/page_support.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/level_model.h"
#include "game/data/user_model.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"
#include "game/world/game_scene.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

using gametest::LevelFixture;
using gametest::LevelRow;
using game::LoginType;
using gametest::Logins;

namespace {

// Follows the game scene's controller from the start of a level to its end report. LevelFixture
// loads the scene once by itself, so a test begins with game one already counted and its start
// events already recorded. Later starts come from LoadScene in the same process, which keeps the
// game and level counts in the models. Reports are read back from the recorded login and PlayLevel
// events.
TEST(GameSceneController, FirstGameCountsItselfAndReportsTheStart) {
    LevelFixture level;
    auto& g = level.game();
    EXPECT_EQ(game::UserModel::Instance().GameTimes(), 1);
    EXPECT_FALSE(game::UserModel::Instance().IsFristPlayGame());
    EXPECT_EQ(Logins(g), (std::vector<LoginType>{LoginType::GoTOjunei, LoginType::GoFristLevel}));
    auto start = g.LastPayload<game::LevelArgs>("PlayLevel");
    EXPECT_EQ(start->levelid, 1);
    EXPECT_EQ(start->levelType, 1);
    EXPECT_EQ(start->roleId, 1);
    EXPECT_EQ(start->uesTime, 0);
    EXPECT_TRUE(start->high.empty());
    EXPECT_GT(start->startTime, 1'600'000'000);
    EXPECT_EQ(game::LevelModel::Instance().CurrentLevel().PlayTimes(), 1);
    EXPECT_NE(engine::GameObject::Find("Canvas/TapToClimb"), nullptr) << "the countdown is running";
}

TEST(GameSceneController, SecondStartOfLevelOneIsAReplayOtherLevelsNeither) {
    std::vector<LevelRow> rows(3, LevelRow{15, 0, "1,100,0"});
    LevelFixture level({.table = LevelFixture::Table(rows)});
    auto& g = level.game();
    // Drops the events of the fixture's own start, so that only those of the second start are
    // compared.
    g.ClearRecords();
    level.app().LoadScene("GameScene"); // level 1 again, in the same process
    // GoTOjunei is gone on the second start, while the report for level one comes again, now
    // followed by the replay.
    EXPECT_EQ(Logins(g), (std::vector<LoginType>{LoginType::GoFristLevel, LoginType::GameReplay}));
    EXPECT_EQ(game::UserModel::Instance().GameTimes(), 2);
    EXPECT_EQ(game::LevelModel::Instance().CurrentLevel().PlayTimes(), 2);

    g.ClearRecords();
    game::LevelModel::Instance().GotoNextLevel();
    level.app().LoadScene("GameScene");
    // Level 2 sends no login report on its start, but the PlayLevel event still goes out.
    EXPECT_TRUE(Logins(g).empty());
    EXPECT_EQ(g.LastPayload<game::LevelArgs>("PlayLevel")->levelid, 2);
}

TEST(GameSceneController, EndReportCarriesTheWholeSecondsAndTheHeight) {
    LevelFixture level({.table = LevelFixture::Table({{20, 0, "1,100,0"}}), .lives = 1});
    level.RunUntilPlaying();
    // Places the loss at about 58.68 s of scene time, so the result falls at about 59.7 s. The
    // report must then say 59, which tells cutting off from rounding, as rounding would give 60.
    level.RunFor(59.7 - level.SceneTime() - 1.0 - 1.0 / 60); // the result comes 1 s plus a frame after the loss
    // The height is cut to two decimals in the same way: 3.456 becomes "3.45", where rounding
    // would give "3.46".
    level.climber()->transform().SetPosition({-0.6f, 3.456f, 0});
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    // A lost run shows the continue offer first; the result follows when the offer ends.
    ASSERT_TRUE(level.app().RunUntil([&] { return level.game().CountEvents("GameOverShowContinue") > 0; }, 3));
    auto over = level.game().LastPayload<game::OverArgs>("GameOverShowContinue");
    // The test sends the result event itself, with the record from the offer, instead of waiting
    // for the countdown.
    game::Dispatcher::Instance().Notify("GameOverShowView", over);
    auto end = level.game().LastPayload<game::LevelArgs>("PlayLevel");
    EXPECT_EQ(end->levelType, 3);
    EXPECT_EQ(end->uesTime, 59);
    EXPECT_EQ(end->high, "3.45");
    auto* scene = engine::GameObject::Find("GameScene")->GetComponent<game::GameScene>();
    EXPECT_EQ(scene->overArgs(), over) << "the scene keeps the result record";
}

TEST(GameSceneController, EveryThirdGameOfTheProcessHasTheLuckyBox) {
    std::vector<LevelRow> rows(2, LevelRow{15, 0, "1,100,0"});
    LevelFixture level({.table = LevelFixture::Table(rows)});
    std::vector<bool> boxes;
    for (int game = 1; game <= 6; ++game) {
        // The fixture has already started game one, so only games two to six need a load. The box
        // is looked up after each start and found in games 3 and 6.
        if (game > 1) level.app().LoadScene("GameScene");
        boxes.push_back(engine::GameObject::FindWithTag("TAG_LUCKBOX") != nullptr);
    }
    EXPECT_EQ(boxes, (std::vector<bool>{false, false, true, false, false, true}));
}

} // namespace
