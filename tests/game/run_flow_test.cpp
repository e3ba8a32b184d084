// A run of the real game scene: the countdown, steps, the flight, the win, game over and continues.

#include "tests/game/support/level_fixture.h"

#include "game/actors/dead_component.h"
#include "game/actors/move_component.h"
#include "game/actors/player_controller.h"
#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/player_model.h"
#include "game/ui/ui_base.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/loop/time.h"
#include "engine/object/game_object.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using gametest::LevelFixture;
using gametest::LevelRow;
using game::PlayerState;

namespace {

// Plays whole runs on simulated time and checks them from outside, through the climber's height,
// the recorded events and sounds, and the state of the managers. Each test builds its own
// LevelFixture with a quiet table, and most then call RunUntilPlaying, because a tap during the
// countdown is ignored. From there they alternate taps with stretches of game time and compare
// heights with one taken earlier, in units of the step length below. Limits in seconds often allow
// for a frame of 1/60 s, since state changes only when a frame runs.
constexpr float kStep = 0.65f; // the climbers' step length on their templates

TEST(Countdown, ThreeCountsAndGoASecondApartThenStartGameAndTheRunATenthLater) {
    LevelFixture level({.table = LevelFixture::QuietTable(15)});
    auto& g = level.game();
    level.Tap(); // during the countdown: no step
    // Stops one frame short of four seconds; the extra microsecond keeps rounding from letting the
    // last frame in early. The next 1/60 s must then bring StartGame.
    level.RunFor(4.0 - 1.0 / 60 - 1e-6);
    EXPECT_EQ(g.CountEvents("StartGame"), 0);
    level.RunFor(1.0 / 60);
    EXPECT_EQ(g.CountEvents("StartGame"), 1);
    EXPECT_NEAR(level.SceneTime(), 4.0, 1e-6);
    EXPECT_EQ(engine::GameObject::Find("Canvas/TapToClimb"), nullptr);
    EXPECT_FALSE(level.climb().GetIsPlaying());
    level.RunFor(0.1);
    EXPECT_TRUE(level.climb().GetIsPlaying());
    // The climber starts at 2 - 9.6 = -7.6; a tap that had counted would have lifted it by up to
    // 0.65.
    EXPECT_NEAR(level.ClimberY(), 2 - 9.6f, 1e-5) << "the tap in the countdown did nothing";

    std::vector<std::pair<std::string, double>> counted;
    for (const auto& s : g.sounds())
        if (s.name == "ui_countdown" || s.name == "ui_go") counted.emplace_back(s.name, s.time);
    // Has to stop the test on a mismatch, because the loop below indexes four entries.
    ASSERT_EQ(counted.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(counted[i].first, i < 3 ? "ui_countdown" : "ui_go");
        EXPECT_NEAR(counted[i].second - counted[0].second, static_cast<double>(i), 1e-6);
    }
}

TEST(Countdown, StandsStillWhileTimeIsFrozen) {
    LevelFixture level({.table = LevelFixture::QuietTable(15)});
    engine::Time::SetTimeScale(0);
    // Ten seconds is more than twice the countdown, so a countdown on unscaled time would have
    // finished here.
    level.RunFor(10);
    EXPECT_EQ(level.game().CountEvents("StartGame"), 0);
    EXPECT_NE(engine::GameObject::Find("Canvas/TapToClimb"), nullptr);
    engine::Time::SetTimeScale(1);
    // The countdown still needs its full four seconds after the freeze; the extra 0.01 s steps
    // clear of the boundary frame.
    level.RunFor(4.01);
    EXPECT_EQ(level.game().CountEvents("StartGame"), 1);
}

TEST(Climbing, OneTapLiftsOneStepInAFifthOfASecondHalfwayAtATenth) {
    LevelFixture level({.table = LevelFixture::QuietTable(15)});
    level.RunUntilPlaying();
    const float y0 = level.ClimberY();
    level.Tap();
    level.RunFor(0.1);
    EXPECT_EQ(level.CountSound("ui_player_climb"), 1);
    EXPECT_NEAR(level.ClimberY() - y0, kStep / 2, 1e-4);
    level.RunFor(0.1);
    EXPECT_NEAR(level.ClimberY() - y0, kStep, 1e-5);
    // A further second without a tap shows that the step neither repeats nor slides back.
    level.RunFor(1.0);
    EXPECT_NEAR(level.ClimberY() - y0, kStep, 1e-5);
}

TEST(Climbing, FastTapsNeverClimbFasterThanOneStepPerFifthOfASecond) {
    LevelFixture level({.table = LevelFixture::QuietTable(30)});
    level.RunUntilPlaying();
    const float y0 = level.ClimberY();
    for (int i = 0; i < 20; ++i) {
        level.Tap();
        level.RunFor(0.05); // twenty taps a second
        // The top speed is 0.65 / 0.2 = 3.25 units a second, so each 0.05 s slice may add at most
        // 0.1625; after the fourth tap the limit is 0.65, one step.
        EXPECT_LE(level.ClimberY() - y0, kStep / 0.2f * 0.05f * static_cast<float>(i + 1) + 1e-4);
    }
    // Each tap restarts the step from where the climber is: a quarter step per tap, the last one whole.
    level.RunFor(1);
    // In numbers: 19 * 0.1625 + 0.65 = 3.7375 units, where twenty whole steps would have been 13.
    EXPECT_NEAR(level.ClimberY() - y0, 19 * kStep / 4 + kStep, 0.05);
}

TEST(Climbing, FlightLastsTwoSecondsThenOneOrdinaryStep) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .potatoes = 1});
    level.RunUntilPlaying();
    const float y0 = level.ClimberY();
    // Taken before the potato is used, so that the flight's end can be checked against it below.
    const float usedAt = engine::Time::time();
    ASSERT_TRUE(game::GameManager::Instance().UsePotato());
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Fly);
    engine::GameObject* potato = engine::GameObject::Find("FrontLayer/Climber1/ShitGameObject");
    ASSERT_NE(potato, nullptr);
    EXPECT_TRUE(potato->activeSelf());
    level.RunFor(2.0);
    // Ten steps in two seconds is 6.5 units, the same pace as tapping without a pause; a fifth of
    // a step is allowed either way.
    EXPECT_NEAR(level.ClimberY() - y0, 10 * kStep, kStep * 0.2f);
    level.RunFor(0.04);
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Move);
    EXPECT_FALSE(potato->activeSelf());
    EXPECT_NEAR(game::GameManager::Instance().stopUpTime, usedAt + 2.03f, 1.5f / 60);
    level.RunFor(0.3);
    // 0.3 s is enough for the 0.2 s step that follows the flight, which makes eleven steps, or
    // 7.15 units, in all.
    EXPECT_NEAR(level.ClimberY() - y0, 11 * kStep, kStep * 0.2f);
}

TEST(Climbing, TapEndsTheFlightAtOnceAndTheFlightTimeIsStillNoted) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .potatoes = 1});
    level.RunUntilPlaying();
    game::GameManager::Instance().UsePotato();
    level.RunFor(0.5);
    level.Tap();
    // A single frame is enough for the tap to take the climber out of the flight.
    level.app().Step();
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Move);
    EXPECT_FALSE(engine::GameObject::Find("FrontLayer/Climber1/ShitGameObject")->activeSelf());
    // A 0.2 s step spans 12 frames, so one frame has already added about 0.054; taking it off
    // gives the height at which the step began.
    const float stepFrom = level.ClimberY() - kStep / 12; // the tap's frame has made 1/12 of the step
    level.RunFor(1);
    EXPECT_NEAR(level.ClimberY() - stepFrom, kStep, 1e-4) << "one ordinary step, no more flying";
    // Only about 1.52 s have passed since the potato was used, so the field still holds -100. The
    // 0.6 s below takes the clock to about 2.12 s, past the two seconds.
    EXPECT_EQ(game::GameManager::Instance().stopUpTime, -100) << "noted when the flight's two seconds are up";
    level.RunFor(0.6);
    EXPECT_GT(game::GameManager::Instance().stopUpTime, 0);
}

// Climbs by taps every 0.2 s until the run stops (checked every frame); returns the seconds it took.
double ClimbToTheTop(LevelFixture& level) {
    const double start = level.SceneTime();
    // The 200 s limit ends the loop even if the run never stops.
    while (level.climb().GetIsPlaying() && level.SceneTime() - start < 200) {
        level.Tap();
        // Twelve frames make 0.2 s, so each tap gets a whole step. Going frame by frame lets the
        // loop leave on the very frame the run stops, which the win timing test relies on when it
        // reads the scene time next.
        for (int frame = 0; frame < 12 && level.climb().GetIsPlaying(); ++frame) level.app().Step();
    }
    return level.SceneTime() - start;
}

TEST(RunEnd, WinLineStopsTheRunAndTheClimberJumpsOntoThePillar) {
    LevelFixture level({.table = LevelFixture::QuietTable(8)});
    level.RunUntilPlaying();
    auto& g = level.game();
    ClimbToTheTop(level);
    const float top = level.climb().GetCurHeight();
    EXPECT_GE(level.ClimberY(), top - 12 - kStep);
    EXPECT_EQ(g.CountEvents("StopCalcTime"), 1);
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Victory);
    EXPECT_EQ(level.CountSound("ui_flip"), 1);
    level.Tap(); // ignored now
    // Long enough for the jump to finish; the position and the landing sound are checked only
    // after it.
    level.RunFor(0.75);
    EXPECT_NEAR(level.climber()->transform().position().x, 3.2f, 1e-4);
    EXPECT_NEAR(level.ClimberY(), top - 4, 1e-4);
    EXPECT_EQ(level.CountSound("ui_stand"), 1);
}

TEST(RunEnd, WonRunEndsOneAndAHalfSecondsPlusAFrameLaterWithItsResult) {
    LevelFixture level({.table = LevelFixture::QuietTable(8)});
    level.RunUntilPlaying();
    auto& g = level.game();
    ClimbToTheTop(level);
    const double wonAt = level.SceneTime();
    ASSERT_TRUE(level.app().RunUntil([&] { return g.CountEvents("GameOverShowView") > 0; }, 5));
    // The wait is counted from the frame the run stopped: about 1.517 s, with one frame of
    // tolerance.
    EXPECT_NEAR(level.SceneTime() - wonAt, 1.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
    auto over = g.LastPayload<game::OverArgs>("GameOverShowView");
    EXPECT_TRUE(over->isWin);
    EXPECT_FALSE(over->luckyBox);
    EXPECT_GE(over->pro, 1.0f);
    // Four below the top is the height at which the jump onto the pillar ends, not the one where
    // the win line was crossed.
    EXPECT_NEAR(over->high, level.climb().GetCurHeight() - 4, 0.1);
    // The game scene reported the start and the end of the level.
    EXPECT_EQ(g.CountEvents("PlayLevel"), 2);
    // The last of the two reports is the one for the end of the level.
    EXPECT_EQ(g.LastPayload<game::LevelArgs>("PlayLevel")->levelType, 2);
}

TEST(RunEnd, LostRunEndsASecondPlusAFrameLaterAndAContinueResumesIt) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    level.RunUntilPlaying();
    auto& g = level.game();
    // 0.25 s lets every step finish: 15 * 0.65 = 9.75 lifts the climber from -7.6 to about 2.15.
    // The height matters, since progress is 0 below y = 0 and the test expects more than that.
    for (int i = 0; i < 15; ++i) level.Tap(), level.RunFor(0.25); // above y = 0
    // Lose the only life to an obstacle's hit, as the contact handling does.
    level.climb().SetPlayerDiePos(level.climber()->transform().position());
    // The 1 passed here is the die type that the log event must carry.
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    EXPECT_FALSE(level.climb().GetIsPlaying());
    EXPECT_EQ(g.LastPayload<game::PlayerDieArgs>("LogPlayerDie")->dieType, 1);
    const double lostAt = level.SceneTime();
    ASSERT_TRUE(level.app().RunUntil([&] { return g.CountEvents("GameOverShowContinue") > 0; }, 5));
    EXPECT_NEAR(level.SceneTime() - lostAt, 1.0 + 1.0 / 60, 1.0 / 60 + 1e-6);
    auto over = g.LastPayload<game::OverArgs>("GameOverShowContinue");
    EXPECT_FALSE(over->isWin);
    EXPECT_GT(over->pro, 0.0f);
    EXPECT_EQ(game::PlayerModel::Instance().LifeNum(), 1) << "a new game starts with one life";

    // The continue offer's video (answered at once without the SDK) revives the climber.
    const float y = level.ClimberY();
    ASSERT_TRUE(engine::ClickUI(level.app(), "btnYse"));
    level.RunFor(game::UIBase::kClickTime);
    EXPECT_TRUE(level.climb().GetIsPlaying());
    level.RunFor(0.25);
    // Nobody has tapped since the revival, so this step comes from the continue itself. The tap
    // below adds the second, and both are measured from the height at the loss.
    EXPECT_NEAR(level.ClimberY() - y, kStep, 1e-4) << "the continue takes one step";
    level.Tap();
    level.RunFor(0.25);
    EXPECT_NEAR(level.ClimberY() - y, 2 * kStep, 1e-4);
}

TEST(RunEnd, ProgressIsNeverNegative) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    level.RunUntilPlaying();
    ASSERT_TRUE(level.climb().TryPlayerDie(1)); // still below y = 0
    level.RunFor(1.1);
    // The climber is still at about -7.6, so an exact zero shows that progress is held at its
    // lower bound.
    EXPECT_EQ(level.game().LastPayload<game::OverArgs>("GameOverShowContinue")->pro, 0.0f);
}

TEST(RunEnd, DeathWithinASecondOfAFlightIsLogged) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .potatoes = 1});
    level.RunUntilPlaying();
    game::GameManager::Instance().UsePotato();
    // Leaves the death about half a second after the flight, inside the one-second window.
    level.RunFor(2.5); // flight over at 2 s
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    level.RunFor(1.1);
    auto& g = level.game();
    // -1 stands for not found. The loop keeps the position of the last match, so the checks below
    // prove both that the login event exists and that it came before the result.
    int loginDie = -1, result = -1;
    for (size_t i = 0; i < g.events().size(); ++i) {
        const auto& e = g.events()[i];
        // The name is tested first, so that only a LOGIN payload is cast to LoginArgs.
        if (e.name == "LOGIN" && game::PayloadCast<game::LoginArgs>(e.payload, "LOGIN")->loginType == game::LoginType::Die)
            loginDie = static_cast<int>(i);
        if (e.name == "GameOverShowContinue") result = static_cast<int>(i);
    }
    EXPECT_GE(loginDie, 0);
    EXPECT_LT(loginDie, result);
}

TEST(Progress, HeroAndMonkeyProgressAreWrittenEveryFrame) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    level.RunUntilPlaying();
    for (int i = 0; i < 4; ++i) level.Tap(), level.RunFor(0.21);
    auto& gm = game::GameManager::Instance();
    // Progress counts from y = -9.6, so it is already above zero at the start: the climber begins
    // 2 units up, and four steps make that 4.6, divided by the level's height.
    EXPECT_NEAR(gm.HeroF, (9.6f + level.ClimberY()) / level.climb().GetCurHeight(), 1e-5);
    EXPECT_EQ(gm.XinxinF, 0);
}

} // namespace
