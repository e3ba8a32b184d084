// Branch cycles, their warning sound and removal, and the bird's fly-bys.

#include "tests/game/support/level_fixture.h"

#include "game/world/branch_manager.h"
#include "game/world/climb_manager.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

#include <string>

using gametest::LevelFixture;
using gametest::LevelRow;

namespace {

// Whether the level's only branch is shown at each of the given scene times.
std::string ShownAt(const std::string& branches, const std::vector<double>& times) {
    LevelFixture level({.table = LevelFixture::Table({{15, 0, branches}})});
    std::string seen;
    for (double t : times) {
        // The times must ascend, because the clock only runs forward between samples. The 1e-6
        // accepts a frame whose summed time falls a rounding error short of t; without it the
        // sample at 2.0 could be taken one frame late.
        level.app().RunUntil([&] { return level.SceneTime() >= t - 1e-6; }, 60);
        engine::GameObject* b = game::BranchManager::GetInstance()->branches().at(0).Get();
        // && binds tighter than ?:, so a branch whose object is gone reads '.' just like a hidden
        // one.
        seen += b && b->activeSelf() ? 'S' : '.';
    }
    return seen;
}

struct ScheduleCase {
    const char* name;
    // Comma-separated triples of metre, pause in seconds and number of strikes: "3,2,1" is a
    // branch at metre 3 that waits 2 s and then strikes once.
    const char* branches;
    std::vector<double> times;
    // One character for each entry of times, 'S' for shown and '.' for not shown, so both must
    // have the same length.
    const char* shown;
};

class BranchSchedules : public ::testing::TestWithParam<ScheduleCase> {};

// The samples sit on both sides of each change. For "3,2,1", 1.95 reads '.' and 2.0 reads 'S',
// then 3.95 reads 'S' and 4.0 reads '.', which pins the strike to 2-4 s.
TEST_P(BranchSchedules, PauseThenStrikesOfTwoSeconds) {
    EXPECT_EQ(ShownAt(GetParam().branches, GetParam().times), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, BranchSchedules,
    ::testing::Values(
        // Pause 2 s, one strike: shown 2-4, 6-8, 10-12 ...
        ScheduleCase{"OneStrike", "3,2,1", {1.95, 2.0, 3.95, 4.0, 5.95, 6.0, 8.0, 10.0}, ".SS..S.S"},
        // Two strikes back to back: shown 2-6 without a hidden frame, then 6-8 hidden.
        ScheduleCase{"TwoStrikes", "3,2,2", {1.95, 2.0, 3.99, 4.0, 4.02, 5.95, 6.0, 7.95, 8.0}, ".SSSSS..S"},
        ScheduleCase{"NoStrikes", "3,2,0", {0.5, 2.0, 3.0, 6.0, 10.0}, "....."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Branches, SitAboveTheirMetreAndKeepTheirStumps) {
    // Six numbers make two triples, so branches stand at metres 3 and 6.
    LevelFixture level({.table = LevelFixture::Table({{15, 0, "3,2,1,6,1,1"}})});
    const auto& branches = game::BranchManager::GetInstance()->branches();
    ASSERT_EQ(branches.size(), 2u);
    // A metre is 3.15 units and the branch sits one metre above its own: metre 3 gives (3 + 1) *
    // 3.15 - 9.6 = 3.0.
    EXPECT_NEAR(branches[0]->transform().position().y, 4 * 3.15f - 9.6f, 1e-4);
    EXPECT_NEAR(branches[0]->transform().position().x, 0.6f, 1e-5);
    int stumps = 0;
    // The stumps are separate objects under FrontLayer, so they are counted by name there and not
    // through the manager's list.
    for (engine::Transform* t : engine::GameObject::Find("FrontLayer")->transform().children())
        if (t->gameObject()->name() == "branch_head") {
            ++stumps;
            EXPECT_NEAR(t->position().x, 0.5f, 1e-5);
        }
    EXPECT_EQ(stumps, 2);
}

TEST(Branches, WarningIsHeardWithinSixMetres) {
    // The climber waits at 2 - 9.6 = -7.6; these branches are 18.79 and 19.1 units above it.
    LevelFixture near({.table = LevelFixture::Table({{15, 0, "5.6,1,1"}})});
    // 1.1 s outlast the pause of 1 s, so the strike has begun. Six metres are 6 * 3.15 = 18.9
    // units, and this branch at 18.79 is just inside.
    near.RunFor(1.1);
    EXPECT_EQ(near.CountSound("ui_hair"), 1);
}

TEST(Branches, NoWarningFromFurtherAway) {
    LevelFixture far({.table = LevelFixture::Table({{15, 0, "5.7,1,1"}})});
    // The wait is the same as in the test before, so only the distance differs: 19.1 units is past
    // the 18.9 of six metres.
    far.RunFor(1.1);
    EXPECT_EQ(far.CountSound("ui_hair"), 0);
}

TEST(Branches, HitClearsTheBranchesWithinTwoAndAHalfMetresLater) {
    // Branches at y = -3.3, 9.3, 15.6 and 18.75; a hit at y = 10 clears 9.3 and 15.6 (< 7.875 away).
    LevelFixture level({.table = LevelFixture::Table({{30, 0, "1,100,0,5,100,0,7,100,0,8,100,0"}})});
    auto* bm = game::BranchManager::GetInstance();
    // A copy of the references, so that the checks below don't depend on what the removal does to
    // the manager's own list. A reference tests false once its object is destroyed.
    std::vector<engine::ObjRef> b = bm->branches();
    // The distances from y = 10 are 13.3, 0.7, 5.6 and 8.75, so only the middle two are under 2.5
    // * 3.15 = 7.875.
    bm->RemoveBranchs({0, 10, 0});
    // The removal is delayed: all four objects still exist after 0.75 s, and the two hit ones are
    // gone by 0.85 s.
    level.RunFor(0.75);
    for (const auto& r : b) EXPECT_TRUE(r);
    level.RunFor(0.1);
    EXPECT_TRUE(b[0]);
    EXPECT_FALSE(b[1]);
    EXPECT_FALSE(b[2]);
    EXPECT_TRUE(b[3]);
}

TEST(Branches, MalformedListStartsTheTriplesBeforeTheFaultAndStopsTheBuild) {
    LevelFixture level({.table = LevelFixture::Table({{15, 0, "3,2,1,5,x,1,7,2,1"}})});
    // Only metre 3 is built. The bad second triple leaves no half-read branch at metre 5, and the
    // well-formed "7,2,1" behind it is dropped as well.
    EXPECT_EQ(game::BranchManager::GetInstance()->branches().size(), 1u);
    EXPECT_EQ(level.game().CountLogs("\"x\", which is not a number"), 1);
}

TEST(Birds, FlyBysStartAtEvenFractionsOfTheWinLineOneAtATime) {
    LevelFixture level({.table = LevelFixture::Table({{20, 2, "1,100,0"}})});
    level.RunUntilPlaying();
    auto& climb = level.climb();
    // The first fly-by is due at 1 / (birds + 2) of this height: a quarter with the two birds
    // here, a third with the single bird of the next test. The fraction is taken from y = 0, not
    // from where the climber starts.
    const float winLine = climb.GetCurHeight() - 12;
    engine::GameObject* climber = level.climber();
    auto placeAt = [&](float y) { climber->transform().SetPosition({-0.6f, y, 0}); };

    placeAt(winLine / 4 - 0.01f);
    level.RunFor(0.1);
    EXPECT_EQ(climb.birdFlybysStarted(), 0);
    placeAt(winLine / 4);
    level.app().Step();
    EXPECT_EQ(climb.birdFlybysStarted(), 1);
    EXPECT_TRUE(climb.isShowingBird());
    EXPECT_EQ(level.CountSound("vo_bird"), 1);

    placeAt(winLine / 2 + 1); // the second is due, but the first is still flying
    level.RunFor(7.9);
    EXPECT_EQ(climb.birdFlybysStarted(), 1);
    // The sound comes three times during one flight, so its count is no measure of the flights
    // started.
    EXPECT_EQ(level.CountSound("vo_bird"), 3);
    // This passes the 8 s that a flight lasts, and the overdue second one starts as soon as the
    // first has ended.
    level.RunFor(0.15);
    EXPECT_EQ(climb.birdFlybysStarted(), 2);
    level.RunFor(20);
    EXPECT_EQ(climb.birdFlybysStarted(), 2) << "only as many as the level has";
}

TEST(Birds, FlyByCrossesTheScreenRisingFourUnits) {
    LevelFixture level({.table = LevelFixture::Table({{20, 1, "1,100,0"}})});
    level.RunUntilPlaying();
    const float due = (level.climb().GetCurHeight() - 12) / 3;
    level.climber()->transform().SetPosition({-0.6f, due, 0});
    // It starts just off the right edge, 4 units above the middle of the view.
    const float cameraY = engine::GameObject::Find("Main Camera")->transform().position().y;
    level.app().Step();
    engine::GameObject* bird = level.climb().bird();
    EXPECT_GT(bird->transform().position().x, 15.0f);
    level.RunFor(8.0);
    const engine::Vector3 to = bird->transform().position();
    // The flight goes 27 units to the left from x = 15.4 and ends at -11.6.
    EXPECT_NEAR(to.x, 15.4f - 27, 1e-3);
    // The 8 is the start 4 units above the camera plus the rise of 4. The camera height was read
    // before the step that starts the flight.
    EXPECT_NEAR(to.y, cameraY + 8, 1e-3);
    EXPECT_FALSE(level.climb().isShowingBird());
}

TEST(Birds, LevelWithoutBirdsNeverShowsOne) {
    LevelFixture level({.table = LevelFixture::Table({{20, 0, "1,100,0"}})});
    level.RunUntilPlaying();
    // One unit below the win line: above the heights where fly-bys would fall due, yet without
    // winning the run.
    level.climber()->transform().SetPosition({-0.6f, level.climb().GetCurHeight() - 13, 0});
    level.RunFor(10);
    EXPECT_EQ(level.climb().birdFlybysStarted(), 0);
    EXPECT_EQ(level.CountSound("vo_bird"), 0);
}

} // namespace
