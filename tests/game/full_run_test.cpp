// Whole runs from the countdown to the result, driven by presses like a player's.

#include "tests/game/support/level_fixture.h"

#include "game/core/event_args.h"
#include "game/world/climb_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using gametest::LevelFixture;

namespace {

// Taps from the start of the run, `interval()` seconds apart, until the result event, or until
// `stopAtY` is reached (then it waits for the result). Returns the seconds of the run.
double PlayUntilTheResult(LevelFixture& level, const std::function<double()>& interval,
                          float stopAtY = 1e9f) {
    level.RunUntilPlaying();
    auto& g = level.game();
    const double start = level.SceneTime();
    double next = start;
    auto over = [&] { return g.CountEvents("GameOverShowView") + g.CountEvents("GameOverShowContinue") > 0; };
    while (!over() && level.SceneTime() - start < 300) {
        if (level.SceneTime() >= next - 1e-9 && level.climb().GetIsPlaying() && level.ClimberY() < stopAtY) {
            level.Tap();
            next += interval();
        }
        level.app().Step();
    }
    return level.SceneTime() - start;
}

double PlayUntilTheResult(LevelFixture& level, double rate, float stopAtY = 1e9f) {
    return PlayUntilTheResult(
        level, [rate] { return 1.0 / rate; }, stopAtY);
}

bool Won(const LevelFixture& level) {
    auto& g = const_cast<LevelFixture&>(level).game();
    return g.CountEvents("GameOverShowView") == 1 && g.CountEvents("LogPlayerDie") == 0;
}

TEST(FullRun, SteadyTapperWinsTheFirstLevel) {
    LevelFixture level; // the shipped level table, fresh player data: one life
    const double seconds = PlayUntilTheResult(level, 3.0);
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("GameOverShowView"), 1);
    EXPECT_TRUE(g.LastPayload<game::OverArgs>("GameOverShowView")->isWin);
    EXPECT_EQ(g.CountEvents("LogPlayerDie"), 0);
    EXPECT_EQ(g.CountEvents("StopCalcTime"), 1);
    EXPECT_GT(seconds, 15);
    EXPECT_LT(seconds, 30);
    EXPECT_GT(level.CountSound("ui_hair"), 0) << "the branches struck on the way";
    EXPECT_EQ(g.LastPayload<game::LevelArgs>("PlayLevel")->levelType, 2);
}

TEST(FullRun, PlayerWhoStopsHalfwayIsCaughtByTheMonkeyUntilTheLivesAreGone) {
    LevelFixture level({.table = LevelFixture::Table({{20, 0, "1,100,0"}}), .lives = 3});
    const float halfway = -9.6f + (level.climb().GetCurHeight() - 12 + 9.6f) / 2;
    PlayUntilTheResult(level, 3.0, halfway);
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    EXPECT_FALSE(g.LastPayload<game::OverArgs>("GameOverShowContinue")->isWin);
    EXPECT_EQ(g.CountEvents("UpdateLife"), 3);
    EXPECT_EQ(g.LastPayload<game::PlayerDieArgs>("LogPlayerDie")->dieType, 2) << "caught by the monkey";
    EXPECT_EQ(level.CountSound("vo_player_death"), 3);
    // Where it stopped, plus the one step each of the two revivals took.
    EXPECT_GE(level.ClimberY(), halfway);
    EXPECT_LE(level.ClimberY(), halfway + 0.65f * 3 + 0.01f);
}

TEST(FullRun, SlowTapperIsCaughtOnALongerLevel) {
    LevelFixture level({.table = LevelFixture::Table({{40, 0, "1,100,0"}})});
    PlayUntilTheResult(level, 2.0);
    auto& g = level.game();
    ASSERT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    EXPECT_EQ(g.LastPayload<game::PlayerDieArgs>("LogPlayerDie")->dieType, 2);
}

TEST(FullRun, ThirtyMetresTakeAboutFortyToSixtySecondsAtThreeTapsASecond) {
    LevelFixture level({.table = LevelFixture::Table({{30, 0, "1,100,0"}})});
    const double seconds = PlayUntilTheResult(level, 3.0);
    ASSERT_EQ(level.game().CountEvents("GameOverShowView"), 1);
    EXPECT_GT(seconds, 40);
    EXPECT_LT(seconds, 60);
}

// The first level is for everyone: with its one life, a steady tapper at any rate a player taps at
// wins it, whatever the frame rate.
struct SteadyCase {
    double rate;
    int fps;
};

void PrintTo(const SteadyCase& c, std::ostream* os) {
    *os << c.rate << " taps a second at " << c.fps << " fps";
}

class FirstLevel : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(FirstLevel, SteadyTapperWinsIt) {
    LevelFixture level({.dt = 1.0 / GetParam().fps});
    PlayUntilTheResult(level, GetParam().rate);
    EXPECT_TRUE(Won(level)) << level.game().CountEvents("LogPlayerDie") << " deaths";
}

std::vector<SteadyCase> RatesAndFrameRates() {
    std::vector<SteadyCase> cases;
    for (double rate : {2.0, 3.0, 4.0, 5.0, 6.0})
        for (int fps : {30, 60, 144}) cases.push_back({rate, fps});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, FirstLevel, ::testing::ValuesIn(RatesAndFrameRates()), [](const auto& info) {
    return std::to_string(int(info.param.rate)) + "TapsASecondAt" + std::to_string(info.param.fps) + "Fps";
});

// A person taps unevenly: every interval 30 % shorter or longer than the rate's, at random. Nine
// runs in ten must still win the first level.
class FirstLevelByHand : public ::testing::TestWithParam<double> {};

TEST_P(FirstLevelByHand, UnevenTapperWinsNineRunsInTen) {
    const double rate = GetParam();
    int wins = 0;
    for (int run = 0; run < 10; ++run) {
        std::mt19937 rng(static_cast<unsigned>(run * 7919 + rate * 100));
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        LevelFixture level;
        PlayUntilTheResult(level, [&] { return (1 + jitter(rng)) / rate; });
        wins += Won(level);
    }
    EXPECT_GE(wins, 9) << "at " << rate << " taps a second";
}

INSTANTIATE_TEST_SUITE_P(Rates, FirstLevelByHand, ::testing::Values(3.0, 4.0, 5.0),
                         [](const auto& info) { return std::to_string(int(info.param)) + "TapsASecond"; });

} // namespace
