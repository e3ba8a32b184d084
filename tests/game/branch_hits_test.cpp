// A branch hits only while it is drawn across the climber's column: its wind-up and its "ui_hair"
// warn first, and a climber that leaves its way in time, or comes after the branch has pulled
// back, is not hit.

#include "tests/game/support/level_fixture.h"

#include "game/world/branch_manager.h"

#include "engine/object/game_object.h"
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

using gametest::LevelFixture;

namespace {

// One branch at metre 3 (y = 3.0) striking at 2, 6, 10 ... seconds for 2 s; lives to spare.
constexpr float kBranchY = 4 * 3.15f - 9.6f;
constexpr double kStrikeAt = 6.0; // the first strike of the run

struct Stay {
    double from, to; ///< seconds into the strike during which the climber stands in the way
};

struct Outcome {
    std::optional<double> hitAt; ///< seconds into the strike
    std::string stateAtHit;      ///< the branch's animator state that the contact met
};

Outcome StandInTheWay(Stay stay) {
    LevelFixture level({.table = LevelFixture::Table({{30, 0, "3,2,1"}}), .lives = 3});
    level.RunUntilPlaying();
    const engine::ObjRef branch = game::BranchManager::GetInstance()->branches().at(0);
    const engine::Animator* animator = branch->GetComponent<engine::Animator>();
    auto& g = level.game();
    Outcome out;
    std::string state;
    while (level.SceneTime() < kStrikeAt + 2.5 && !out.hitAt) {
        const double t = level.SceneTime() - kStrikeAt;
        const bool inTheWay = t >= stay.from && t < stay.to;
        level.PlaceClimberBodyAt(inTheWay ? kBranchY : kBranchY - 4);
        state = branch && branch->activeSelf() ? animator->currentState() : "hidden";
        level.app().Step();
        if (g.CountEvents("UpdateLife") > 0) {
            out.hitAt = level.SceneTime() - kStrikeAt;
            out.stateAtHit = state;
        }
    }
    return out;
}

TEST(BranchHits, ClimberStandingStillInTheWayIsHitOnceTheBranchLiesAcrossIt) {
    const Outcome o = StandInTheWay({-1, 3});
    ASSERT_TRUE(o.hitAt) << "never hit";
    EXPECT_EQ(o.stateAtHit, "Strike");
    EXPECT_GE(*o.hitAt, 0.9) << "hit before the wind-up was over";
    EXPECT_LE(*o.hitAt, 1.05) << "the branch lay across the climber without a hit";
}

TEST(BranchHits, WarningComesWellBeforeTheHit) {
    LevelFixture level({.table = LevelFixture::Table({{30, 0, "3,2,1"}}), .lives = 3});
    level.RunUntilPlaying();
    level.PlaceClimberBodyAt(kBranchY);
    auto& g = level.game();
    g.ClearRecords();
    level.app().RunUntil([&] { return g.CountEvents("UpdateLife") > 0; }, 5);
    ASSERT_EQ(g.CountEvents("UpdateLife"), 1);
    ASSERT_EQ(level.CountSound("ui_hair"), 1);
    double hair = 0;
    for (const auto& s : g.sounds())
        if (s.name == "ui_hair") hair = s.time;
    EXPECT_GT(level.app().realTime() - hair, 0.9) << "the swish comes with the wind-up, the hit after it";
}

struct WayCase {
    const char* name;
    Stay stay;
    bool hit;
};

void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeInTheWay : public ::testing::TestWithParam<WayCase> {};

TEST_P(TimeInTheWay, HitOnlyWhileTheBranchIsDrawnAcross) {
    const Outcome o = StandInTheWay(GetParam().stay);
    EXPECT_EQ(o.hitAt.has_value(), GetParam().hit) << (o.hitAt ? "hit at " + std::to_string(*o.hitAt) : "");
    if (o.hitAt) {
        EXPECT_EQ(o.stateAtHit, "Strike");
    }
}

INSTANTIATE_TEST_SUITE_P(Strike, TimeInTheWay,
                         ::testing::Values(WayCase{"LeavesBeforeTheWhip", {-1, 0.9}, false},
                                           WayCase{"ComesAfterThePullBack", {1.55, 3}, false},
                                           WayCase{"PassesDuringTheWindUpOnly", {0.2, 0.8}, false},
                                           WayCase{"StepsInWhileItLiesAcross", {1.2, 3}, true},
                                           WayCase{"StepsInJustBeforeThePullBack", {1.45, 3}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
