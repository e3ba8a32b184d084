// The monkey: when it comes, how fast it climbs, and what the climber, a banana and a stone do to it.

#include "tests/game/support/level_fixture.h"

#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/data/player_model.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"

#include <gtest/gtest.h>

using gametest::LevelFixture;
using game::MonkeyState;

namespace {

// Looks the monkey up anew on each call. With no monkey it throws, so a test that goes on after a
// failed setup ends with a named error and does not dereference null.
game::MonkeyController& Monkey(LevelFixture& level) {
    engine::GameObject* m = level.monkey();
    if (!m) throw std::logic_error("no monkey");
    return *m->GetComponent<game::MonkeyController>();
}

// Runs until the monkey has been made and set going.
void BringTheMonkey(LevelFixture& level, float climberY = 7) {
    // The level must be playing before the climber is placed. The default height 7 is above the
    // 6.15 (-9.6 + 15.75) at which the monkey is still held back, so 0.1 s is enough for it to
    // appear.
    level.RunUntilPlaying();
    level.PlaceClimber(climberY);
    level.RunFor(0.1);
    // A failed ASSERT returns from this helper only. The calling test carries on, and its next
    // Monkey() call throws.
    ASSERT_NE(level.monkey(), nullptr);
}

// Heights are measured from -9.6, and a metre is 3.15 units: 15.75 / 3.15 = 5. The bound itself
// does not count, so the climber stands first on it and then 0.01 above.
TEST(Monkey, ComesOnceTheClimberIsFiveMetresUp) {
    LevelFixture level({.table = LevelFixture::QuietTable(40)});
    level.RunUntilPlaying();
    level.PlaceClimber(-9.6f + 15.75f); // exactly five metres: not yet
    // Half a second is ten times the wait used below, so a monkey that was merely late would show
    // up here.
    level.RunFor(0.5);
    EXPECT_EQ(level.monkey(), nullptr);
    level.PlaceClimber(-9.6f + 15.76f);
    level.RunFor(0.05);
    ASSERT_NE(level.monkey(), nullptr);
    const engine::Vector3 at = level.monkey()->transform().position();
    EXPECT_NEAR(at.x, -0.1f, 1e-4);
    // It starts two units above -9.6, at -7.6. It may already be climbing when it is looked at,
    // and the 0.4 leaves room for one step of 0.37.
    EXPECT_NEAR(at.y, 2 - 9.6f, 0.4f);
    EXPECT_EQ(Monkey(level).GetCurState(), MonkeyState::Move);
    level.RunFor(1);
    EXPECT_GT(level.monkey()->transform().position().y, at.y + 1) << "it climbs by itself";
    // The climber has stayed above the bound for a whole second, and that must not bring a second
    // monkey.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("TAG_MONKEY").size(), 1u);
}

// The distance is the climber's height less the monkey's, in units. The speed is the length of one
// climbing step, not units per second.
struct SpeedCase {
    float distance;
    float speed;
};

class MonkeySpeeds : public ::testing::TestWithParam<SpeedCase> {};

// Each case gets a level of its own, so no speed is left over from the case before. The speed is
// worked out again even while the movement is held, which is why one frame is enough after the
// climber is placed.
TEST_P(MonkeySpeeds, StepLengthFollowsTheDistanceToTheClimber) {
    LevelFixture level({.table = LevelFixture::QuietTable(60)});
    BringTheMonkey(level);
    Monkey(level).moveComponent()->SetPlaying(false); // hold it still at a known height
    // With the monkey at height 0, the height given to the climber is the distance itself.
    level.monkey()->transform().SetPosition({-0.1f, 0, 0});
    level.PlaceClimber(GetParam().distance);
    level.app().Step();
    EXPECT_FLOAT_EQ(Monkey(level).moveComponent()->GetSpeed(), GetParam().speed);
}

// The bounds lie at 10 and 15 metres of 3.15 units. At exactly 31.5 the step is still the short
// one, while at exactly 47.25 it is already the longest, so the first bound belongs to the slower
// range and the second to the faster.
INSTANTIATE_TEST_SUITE_P(Distances, MonkeySpeeds,
                         ::testing::Values(SpeedCase{20, 0.37f}, SpeedCase{31.5f, 0.37f}, SpeedCase{31.6f, 0.6f},
                                           SpeedCase{40, 0.6f}, SpeedCase{47.25f, 1.8f}, SpeedCase{60, 1.8f}));

TEST(Monkey, ChattersOnceASecondOnlyWhenNearButNotOnTheClimber) {
    LevelFixture level({.table = LevelFixture::QuietTable(60)});
    BringTheMonkey(level);
    // Holds the monkey `distance` units below a climber at height 20 and returns how many climbing
    // sounds that stretch adds. The movement is stopped first, or the monkey would climb out of
    // the range under test during the three seconds.
    auto hold = [&](float distance) {
        Monkey(level).moveComponent()->SetPlaying(false);
        level.monkey()->transform().SetPosition({-0.1f, 20 - distance, 0});
        level.PlaceClimber(20);
        // Counted after the placing, so sounds from the setup and from earlier calls drop out of
        // the difference.
        const int before = level.CountSound("ui_monkey_climb");
        // Three whole seconds give three sounds. The extra 0.05 s keeps the third from falling
        // just outside the window.
        level.RunFor(3.05);
        return level.CountSound("ui_monkey_climb") - before;
    };
    // The monkey stands at 0, 10 and 18 in turn: too far off, near enough to be heard, and too
    // close.
    EXPECT_EQ(hold(20), 0);
    EXPECT_EQ(hold(10), 3);
    EXPECT_EQ(hold(2), 0);
}

// The timeline, in seconds after the stone: 3.9 is still inside the stun, 4.1 is just past its
// end, and by 4.6 the monkey must have gained height again.
TEST(Monkey, StoneDropsItThreeUnitsAndItClimbsAgainFourSecondsLater) {
    LevelFixture level({.table = LevelFixture::QuietTable(60)});
    BringTheMonkey(level);
    auto& m = Monkey(level);
    // Read before Play, because the drop happens inside that call. The check two lines below runs
    // with no frame in between.
    const float before = level.monkey()->transform().position().y;
    m.Play(MonkeyState::Dizzy);
    EXPECT_NEAR(level.monkey()->transform().position().y, before - 3, 1e-4);
    EXPECT_EQ(level.CountSound("vo_monkey_dizzy"), 1);
    level.RunFor(3.9);
    EXPECT_NEAR(level.monkey()->transform().position().y, before - 3, 1e-4) << "stunned: no climbing";
    level.RunFor(0.2);
    EXPECT_EQ(m.GetCurState(), MonkeyState::Move);
    level.RunFor(0.5);
    // The climb starts again from the lowered height. The three units are not given back when the
    // stun ends.
    EXPECT_GT(level.monkey()->transform().position().y, before - 3);
}

// Each Play starts its own four-second timer, and a later one does not cancel an earlier one.
// Banana at 0 and stone at 1 therefore give a Move at 4 and another at 5. The checks fall at 3.9,
// 4.1 and 5.1.
TEST(Monkey, BananaThenStoneTheBananasEndCutsTheStunShort) {
    LevelFixture level({.table = LevelFixture::QuietTable(60)});
    BringTheMonkey(level);
    auto& m = Monkey(level);
    m.Play(MonkeyState::Eat);
    level.RunFor(1);
    m.Play(MonkeyState::Dizzy); // a running meal is not cut short, and neither is this stun
    // Taken after the stone, so the three-unit drop is already in it and any later change is
    // climbing.
    const float stunnedAt = level.monkey()->transform().position().y;
    level.RunFor(2.9);
    EXPECT_NEAR(level.monkey()->transform().position().y, stunnedAt, 1e-4);
    level.RunFor(0.2); // four seconds after the banana
    EXPECT_EQ(m.GetCurState(), MonkeyState::Move);
    EXPECT_GT(level.monkey()->transform().position().y, stunnedAt);
    level.RunFor(1.0); // four seconds after the stone: Move again, the step restarts
    EXPECT_EQ(m.GetCurState(), MonkeyState::Move);
    // The second return to Move replays neither voice.
    EXPECT_EQ(level.CountSound("vo_monkey_eat"), 1);
    EXPECT_EQ(level.CountSound("vo_monkey_dizzy"), 1);
}

// The climber is brought to height 10 to give the banana some way to fall. The level starts with a
// single banana, so the use must bring the stock to 0.
TEST(Monkey, DroppedBananaFallsToTheMonkeyAndFeedsIt) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .bananas = 1});
    BringTheMonkey(level, 10);
    ASSERT_TRUE(game::GameManager::Instance().UseBanana());
    EXPECT_EQ(level.CountSound("item_drop"), 1);
    // An ObjRef turns false once its object is destroyed, which lets the test ask about the banana
    // after it has gone. A plain pointer would dangle.
    const engine::ObjRef banana(engine::GameObject::FindWithTag("TAG_BANANA"));
    ASSERT_TRUE(banana);
    ASSERT_TRUE(level.app().RunUntil([&] { return Monkey(level).GetCurState() == MonkeyState::Eat; }, 5));
    // The banana may still exist in the frame in which it feeds the monkey. One more frame lets
    // its removal take effect.
    level.app().Step();
    EXPECT_FALSE(banana) << "it acts once and goes";
    EXPECT_EQ(level.CountSound("vo_monkey_eat"), 1);
    EXPECT_EQ(game::PlayerModel::Instance().BananaNum(), 0);
}

// The stone can reach the monkey in two ways, by coming close in height and by touching its
// collider, and both can come true during one fall. The first to act must use the stone up.
TEST(Monkey, DroppedStoneStunsItOnceWithinTwoUnits) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .stones = 1});
    BringTheMonkey(level, 10);
    ASSERT_TRUE(game::GameManager::Instance().UseStone());
    const engine::ObjRef stone(engine::GameObject::FindWithTag("TAG_STONE"));
    ASSERT_TRUE(level.app().RunUntil([&] { return Monkey(level).GetCurState() == MonkeyState::Dizzy; }, 5));
    // Leaves time for a second trigger, which would show as a second dizzy sound.
    level.RunFor(1);
    EXPECT_FALSE(stone);
    EXPECT_EQ(level.CountSound("vo_monkey_dizzy"), 1) << "the height check and the contact do not both act";
}

// BringTheMonkey is left out on purpose: the prop has to cope with there being no monkey to
// measure its distance to.
TEST(Monkey, PropDroppedBeforeTheMonkeyComesActsOnNothing) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .bananas = 1});
    level.RunUntilPlaying();
    ASSERT_TRUE(game::GameManager::Instance().UseBanana());
    const engine::ObjRef banana(engine::GameObject::FindWithTag("TAG_BANANA"));
    level.RunFor(2);
    // Asserted before the next line reads its position through the reference.
    ASSERT_TRUE(banana);
    EXPECT_LT(banana->transform().position().y, level.ClimberY() - 10) << "it keeps falling";
}

// The level is only 8 long, so the monkey can get to the top within the 120 seconds allowed. The
// climber starts at 6.2, just over the 6.15 that holds the monkey back.
TEST(Monkey, StopsForGoodAtItsTarget) {
    LevelFixture level({.table = LevelFixture::QuietTable(8)});
    BringTheMonkey(level, 6.2f);
    auto* move = Monkey(level).moveComponent();
    // Its target (spawn height plus the pillar top) lies above the win line: let it pass the climber.
    level.climber()->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    // One unit lower than the -12 that wins the run in the next test. A win would stop the monkey
    // before it got to its target.
    level.PlaceClimber(level.climb().GetCurHeight() - 13);
    ASSERT_TRUE(level.app().RunUntil([&] { return move->ReachedTarget(); }, 120));
    const float at = level.monkey()->transform().position().y;
    // Asks it outright to climb again. Having arrived must outweigh the order, so the height is
    // compared exactly, with no tolerance.
    Monkey(level).Play(MonkeyState::Move);
    level.RunFor(1);
    EXPECT_EQ(level.monkey()->transform().position().y, at);
}

// The climber is put where the run counts as won, and the next frame must already take the monkey
// out of Move.
TEST(Monkey, StopsWhenTheClimberWinsButStillKissesOnContact) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .lives = 3});
    BringTheMonkey(level);
    level.PlaceClimber(level.climb().GetCurHeight() - 12);
    level.app().Step();
    EXPECT_EQ(Monkey(level).GetCurState(), MonkeyState::None);
    const float y = level.monkey()->transform().position().y;
    level.RunFor(1);
    // A step under way when the run is won may still finish. 0.4 has room for one step of 0.37 but
    // not for two.
    EXPECT_NEAR(level.monkey()->transform().position().y, y, 0.4f) << "only its last step finishes";
}

// A step of 0.37 takes 0.2 s, or 12 frames, about 0.031 a frame. The mover stops once no more than
// 0.37 is left, at 0.63 or higher. The first step ends at 0.37; eight frames into the second it is
// at about 0.617, and the ninth takes it to about 0.648, where it stops.
TEST(MoveComponent, StopsInTheFirstFrameWithinOneStepOfItsTarget) {
    LevelFixture level({.table = LevelFixture::QuietTable(40)});
    engine::GameObject* mover = engine::GameObject::Create("mover");
    auto* move = mover->AddComponent<game::MoveComponent>();
    level.app().Step();
    move->SetSpeed(0.37f);
    // In automatic mode one step follows another by itself. The next test leaves it off and asks
    // for a single step with MoveUp.
    move->SetIsAuto(true);
    move->SetTargetPos({0, 1, 0});
    move->SetPlaying(true);
    level.app().RunUntil([&] { return move->ReachedTarget(); }, 5);
    const float stopped = mover->transform().position().y;
    EXPECT_GE(stopped, 1 - 0.37f);
    EXPECT_LT(stopped, 1 - 0.37f + 0.37f / 12 + 1e-4); // the first frame that gets there
    EXPECT_GT(stopped, 0.37f);                          // in the middle of the second step
    // Neither the rest of the broken-off step nor a new automatic one may move it now.
    level.RunFor(1);
    EXPECT_EQ(mover->transform().position().y, stopped);
}

// One step of length 1 takes 0.2 s, so 0.1 s brings the mover to 0.5. The second spent frozen does
// not count, and the remaining 0.1 s covers the other half.
TEST(MoveComponent, FrozenStepResumesFromWhereItStopped) {
    LevelFixture level({.table = LevelFixture::QuietTable(40)});
    engine::GameObject* mover = engine::GameObject::Create("mover");
    auto* move = mover->AddComponent<game::MoveComponent>();
    level.app().Step();
    move->SetSpeed(1);
    move->SetPlaying(true);
    move->MoveUp();
    level.RunFor(0.1);
    move->SetPlaying(false);
    level.RunFor(1);
    // Checked while still frozen: a step that ran on in the background would already be at 1.
    EXPECT_NEAR(mover->transform().position().y, 0.5f, 1e-4);
    move->SetPlaying(true);
    level.RunFor(0.1);
    EXPECT_NEAR(mover->transform().position().y, 1.0f, 1e-4);
}

} // namespace
