// A run ends exactly once: nothing after its end (a revival that was pending, a late hit, a knock
// over the win line) wins, loses or resumes it again, and the result tells the height the climber
// had reached.

#include "tests/game/support/level_fixture.h"

#include "game/actors/dead_component.h"
#include "game/actors/monkey_controller.h"
#include "game/actors/player_controller.h"
#include "game/core/event_args.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"
#include "game/world/world_scale.h"

#include "engine/object/game_object.h"
#include "engine/render/animator.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <ostream>

using gametest::LevelFixture;

namespace {

int Ends(const gametest::GameApp& g) {
    return g.CountEvents("GameOverShowView") + g.CountEvents("GameOverShowContinue") +
           g.CountEvents("GameOverShowLuckyBox");
}

void BirdOnTheClimber(LevelFixture& level) {
    level.climb().bird()->transform().SetPosition(level.ClimberBody());
}

float WinLine(const LevelFixture& level) {
    return level.climb().GetCurHeight() - game::kWinLineBelowTop;
}

TEST(RunEndsOnce, KnockBackOverTheWinLineNeverWinsTheLevel) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .lives = 3});
    level.RunUntilPlaying();
    const float hitAt = WinLine(level) - 1.5f;
    level.PlaceClimber(hitAt);
    level.app().Step();
    BirdOnTheClimber(level);
    level.app().Step();
    auto& g = level.game();
    level.RunFor(0.45);
    ASSERT_GT(level.ClimberY(), WinLine(level) + 5) << "thrown well over the win line";
    level.RunFor(1.5); // revived at the hit, one step below the line
    EXPECT_EQ(g.CountEvents("StopCalcTime"), 0);
    EXPECT_EQ(Ends(g), 0);
    EXPECT_TRUE(level.climb().GetIsPlaying());
    EXPECT_NEAR(level.ClimberY(), hitAt + 0.65f, 1e-3);

    for (int i = 0; i < 3; ++i) { // climbed over the line: the one ending
        level.Tap();
        level.RunFor(0.25);
    }
    level.RunFor(2);
    EXPECT_EQ(g.CountEvents("StopCalcTime"), 1);
    ASSERT_EQ(g.CountEvents("GameOverShowView"), 1);
    EXPECT_EQ(Ends(g), 1);
    EXPECT_EQ(g.CountEvents("UpdateLife"), 1);
}

TEST(RunEndsOnce, HitAfterTheLastCatchTakesNothing) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 1});
    level.RunUntilPlaying();
    level.PlaceClimber(7);
    level.RunFor(0.1);
    level.PutMonkeyOnTheClimber();
    level.app().Step();
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("LogPlayerDie"), 1);
    level.RunFor(0.3);
    BirdOnTheClimber(level); // the caught climber is not in its death state: contacts still reach it
    level.RunFor(2);
    EXPECT_EQ(g.CountEvents("UpdateLife"), 1);
    EXPECT_EQ(g.CountEvents("LogPlayerDie"), 1);
    EXPECT_EQ(level.CountSound("ui_hit"), 0);
    EXPECT_TRUE(level.climb().bird()) << "the late obstacle is left alone";
    EXPECT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    EXPECT_EQ(Ends(g), 1);
}

TEST(RunEndsOnce, RevivalDueAfterTheLastLifeWasLostIsDropped) {
    // A catch with a life left starts the half-second revival; a hit within it takes the last life.
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 2});
    level.RunUntilPlaying();
    level.PlaceClimber(7);
    level.RunFor(0.1);
    level.PutMonkeyOnTheClimber();
    level.app().Step();
    level.RunFor(0.2);
    BirdOnTheClimber(level);
    level.app().Step();
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("LogPlayerDie"), 1);
    level.RunFor(2.5);
    EXPECT_FALSE(level.climb().GetIsPlaying()) << "the pending revival resumed a lost run";
    EXPECT_TRUE(level.climber()->GetComponent<game::DeadComponent>()->IsDead());
    EXPECT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    EXPECT_EQ(Ends(g), 1);

    level.climb().ContinueGame(); // a bought continue still resumes it
    EXPECT_TRUE(level.climb().GetIsPlaying());
    EXPECT_FALSE(level.climb().IsRunOver());
}

TEST(RunEndsOnce, ObstacleAfterTheWinTakesNothing) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .lives = 2});
    level.RunUntilPlaying();
    level.PlaceClimber(WinLine(level));
    level.app().Step();
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("StopCalcTime"), 1);
    level.RunFor(0.3); // on its way onto the top
    BirdOnTheClimber(level);
    level.RunFor(2);
    EXPECT_EQ(g.CountEvents("UpdateLife"), 0);
    EXPECT_EQ(g.CountEvents("LogPlayerDie"), 0);
    EXPECT_EQ(level.player().GetCurState(), game::PlayerState::Victory);
    ASSERT_EQ(g.CountEvents("GameOverShowView"), 1);
    EXPECT_EQ(Ends(g), 1);
}

// The last hit throws the climber 8 units up and to the left; the result tells where it was hit.
struct LostAt {
    const char* name;
    float belowTheWinLine; ///< where the climber is hit
    float pro;             ///< negative: pro of that height
};

void PrintTo(const LostAt& c, std::ostream* os) {
    *os << c.name;
}

class LostRunResult : public ::testing::TestWithParam<LostAt> {};

TEST_P(LostRunResult, ReportsTheHeightBeforeTheKnock) {
    LevelFixture level({.table = LevelFixture::QuietTable(15), .lives = 1});
    level.RunUntilPlaying();
    const float y = WinLine(level) - GetParam().belowTheWinLine;
    level.PlaceClimber(y);
    level.app().Step();
    BirdOnTheClimber(level);
    level.RunFor(1.2);
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    const auto over = g.LastPayload<game::OverArgs>("GameOverShowContinue");
    EXPECT_FALSE(over->isWin);
    EXPECT_NEAR(over->high, y, 1e-4);
    const float pro = GetParam().pro >= 0 ? GetParam().pro : y / WinLine(level);
    EXPECT_NEAR(over->pro, pro, 1e-4);
    EXPECT_GE(over->pro, 0);
    EXPECT_LE(over->pro, 1);
}

INSTANTIATE_TEST_SUITE_P(Heights, LostRunResult,
                         ::testing::Values(LostAt{"NearTheFoot", 40, 0}, LostAt{"Halfway", 16, -1},
                                           LostAt{"JustUnderTheWinLine", 0.3f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Monkey, LetsTheFlyingClimberPassWithoutAKiss) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 1, .potatoes = 1});
    level.RunUntilPlaying();
    level.PlaceClimber(7);
    level.RunFor(0.1);
    engine::GameObject* monkey = level.monkey();
    ASSERT_NE(monkey, nullptr);
    game::GameManager::Instance().UsePotato();
    level.app().Step();
    level.PutMonkeyOnTheClimber();
    level.app().Step();
    const float monkeyFrom = monkey->transform().position().y;
    level.RunFor(1);
    auto* controller = monkey->GetComponent<game::MonkeyController>();
    EXPECT_EQ(controller->GetCurState(), game::MonkeyState::Move);
    EXPECT_GT(monkey->transform().position().y, monkeyFrom + 1) << "it climbs on";
    const auto& triggers = monkey->GetComponentInChildren<engine::Animator>()->triggerHistory();
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Kiss"), 0);
    EXPECT_EQ(level.game().CountEvents("UpdateLife"), 0);
}

} // namespace
