// What happens when bodies meet the climber: obstacles, the monkey's catch, the lucky box, the
// flight's protection; and how the camera and the sky follow the climber.

#include "tests/game/support/level_fixture.h"

#include "game/actors/dead_component.h"
#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/actors/player_controller.h"
#include "game/core/dispatcher.h"
#include "game/data/player_model.h"
#include "game/world/branch_manager.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/object/game_object.h"
#include "engine/render/animator.h"

#include <gtest/gtest.h>

using game::PlayerState;
using gametest::LevelFixture;

namespace {

// Puts the bird (an obstacle) over the climber; the contact comes in the next frame.
engine::ObjRef BirdOnTheClimber(LevelFixture& level) {
    // The bird goes to the climber's body, not to its transform position, so that the two overlap.
    // It is returned as an ObjRef, which the tests can still ask after the bird is destroyed.
    engine::GameObject* bird = level.climb().bird();
    bird->transform().SetPosition(level.ClimberBody());
    return bird;
}

TEST(Hits, ObstacleWithLivesLeftKnocksTheClimberAwayAndRevivesItWhereItWasHit) {
    // A branch at y = 9.3 close to the hit, one far above at y = 59.7.
    LevelFixture level({.table = LevelFixture::QuietTable(40, 0, "5,100,0,20,100,0"), .lives = 3});
    level.RunUntilPlaying();
    level.PlaceClimber(9);
    level.app().Step();
    // Taken just before the contact; the knock, the effect and the revival are all measured from
    // this point.
    const engine::Vector3 hitAt = level.climber()->transform().position();
    const engine::ObjRef bird = BirdOnTheClimber(level);
    // Kept from before the hit, so that each entry can still be asked later whether its branch
    // exists.
    const auto branches = game::BranchManager::GetInstance()->branches();
    auto& g = level.game();
    g.ClearRecords();
    // The one frame in which the contact happens; what follows up to the next run is its immediate
    // effect.
    level.app().Step();

    auto* dead = level.climber()->GetComponent<game::DeadComponent>();
    EXPECT_TRUE(dead->IsDead());
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Dead);
    EXPECT_EQ(g.CountEvents("UpdateLife"), 1);
    EXPECT_EQ(g.LastPayload<game::Dispatcher::Param>("UpdateLife")->intValue, 2);
    EXPECT_EQ(level.CountSound("ui_hit"), 1);
    engine::GameObject* effect = dead->hitEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_NEAR(effect->transform().position().y, hitAt.y + 3, 1e-4);
    EXPECT_FALSE(bird) << "the obstacle is gone";

    // Stops 0.05 s short of the revival, while the climber is still at the far end of its knock.
    level.RunFor(0.45);
    EXPECT_TRUE(branches[0]);
    EXPECT_NEAR(level.climber()->transform().position().x, hitAt.x - 8, 0.2f) << "knocked up and to the left";
    EXPECT_GT(level.ClimberY(), hitAt.y + 7.5f);

    level.RunFor(0.1); // revived half a second after the hit, at the hit position, with one step
    EXPECT_FALSE(dead->IsDead());
    EXPECT_EQ(level.player().GetCurState(), PlayerState::Move);
    EXPECT_NEAR(level.climber()->transform().position().x, hitAt.x, 1e-4);
    level.RunFor(0.3);
    // One climbing step is 0.65 high, so the climber ends that much above the hit. With 0.45, 0.1
    // and 0.3 s run, about 0.85 s have passed, just enough for the branch to be cleared.
    EXPECT_NEAR(level.ClimberY(), hitAt.y + 0.65f, 1e-3);
    EXPECT_TRUE(level.climb().GetIsPlaying());
    EXPECT_EQ(g.CountEvents("LogPlayerDie"), 0);
    EXPECT_FALSE(branches[0]) << "the branch near the hit is cleared (0.8 s after it)";
    // Clearing is limited to the neighbourhood of the hit; the branch about 50 units higher stays.
    EXPECT_TRUE(branches[1]);
}

TEST(Hits, LastLifeLostToAnObstacleEndsTheRun) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .lives = 1});
    level.RunUntilPlaying();
    level.PlaceClimber(5);
    BirdOnTheClimber(level);
    level.app().Step();
    auto& g = level.game();
    // An obstacle is reported as die type 1, the monkey's catch as type 2.
    EXPECT_EQ(g.LastPayload<game::PlayerDieArgs>("LogPlayerDie")->dieType, 1);
    EXPECT_FALSE(level.climb().GetIsPlaying());
    // The result follows the loss by one second, so 1.1 s is enough to see it, and also long past
    // the half second after which a climber with lives left would be revived.
    level.RunFor(1.1);
    EXPECT_EQ(g.CountEvents("GameOverShowContinue"), 1);
    EXPECT_TRUE(level.climber()->GetComponent<game::DeadComponent>()->IsDead()) << "no revival";
}

TEST(Hits, MonkeysCatchCostsALifeAndSendsItBackToTheFoot) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 2});
    level.RunUntilPlaying();
    level.PlaceClimber(7);
    // The monkey only comes out once the climber is high enough, so it needs a moment after the
    // climber is placed.
    level.RunFor(0.1);
    engine::GameObject* monkey = level.monkey();
    ASSERT_NE(monkey, nullptr);
    // Stops the monkey's own movement, so it stays where the next line puts it until the contact
    // is found.
    monkey->GetComponent<game::MonkeyController>()->moveComponent()->SetPlaying(false);
    level.PutMonkeyOnTheClimber();
    level.app().Step();
    auto& g = level.game();
    EXPECT_EQ(level.CountSound("vo_player_death"), 1);
    EXPECT_EQ(monkey->GetComponent<game::MonkeyController>()->GetCurState(), game::MonkeyState::Kiss);
    EXPECT_EQ(monkey->GetComponentInChildren<engine::Animator>()->triggerHistory().back(), "Kiss");
    EXPECT_EQ(g.LastPayload<game::Dispatcher::Param>("UpdateLife")->intValue, 1);
    // An obstacle would have set the state to Dead; here only the life count and the monkey
    // change.
    EXPECT_EQ(level.player().GetCurState(), PlayerState::None)
        << "a catch does not change the climber's state";
    level.RunFor(0.55);
    // The foot is at 2 - 9.6 = -7.6; the tolerance of 0.4 leaves room for movement since it was
    // put back.
    EXPECT_NEAR(monkey->transform().position().y, 2 - 9.6f, 0.4f) << "back at the foot of the pillar";
    EXPECT_EQ(monkey->GetComponent<game::MonkeyController>()->GetCurState(), game::MonkeyState::Move);
    // The revival starts a step of 0.65 from 7, and the check may fall anywhere within it, hence
    // the range from 7 to 7.65.
    EXPECT_GE(level.ClimberY(), 7.0f) << "revived where it was caught, taking a step";
    EXPECT_LE(level.ClimberY(), 7.65f);
    EXPECT_TRUE(level.climb().GetIsPlaying());
}

TEST(Hits, LastLifeLostToTheMonkey) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 1});
    level.RunUntilPlaying();
    level.PlaceClimber(7);
    level.RunFor(0.1);
    level.PutMonkeyOnTheClimber();
    // A short run is enough for the catch; the outcome of the lost run comes later, after the next
    // wait.
    level.RunFor(0.05);
    auto& g = level.game();
    EXPECT_EQ(g.LastPayload<game::PlayerDieArgs>("LogPlayerDie")->dieType, 2);
    EXPECT_EQ(level.CountSound("vo_player_death"), 1);
    level.RunFor(1.1);
    EXPECT_EQ(g.CountEvents("GameOverShowContinue"), 1);
}

// With a single life, one hit would end the run, so a run that goes on shows that the flight
// protects the climber. The bird must survive too, because an ordinary hit removes it.
TEST(Hits, FlyingClimberPassesThroughObstaclesAndTheMonkey) {
    LevelFixture level({.table = LevelFixture::QuietTable(60), .lives = 1, .potatoes = 1});
    level.RunUntilPlaying();
    game::GameManager::Instance().UsePotato();
    level.app().Step();
    const engine::ObjRef bird = BirdOnTheClimber(level);
    level.RunFor(0.2);
    EXPECT_TRUE(bird);
    EXPECT_TRUE(level.climb().GetIsPlaying());
    EXPECT_EQ(level.game().CountEvents("UpdateLife"), 0);
}

TEST(Hits, LuckyBoxIsCollectedWithoutHarmAlsoWhileFlying) {
    for (bool flying : {false, true}) {
        // Two games already counted make this the third, the one that gets a lucky box. The
        // fixture is built anew in each pass, as the box can be collected only once.
        LevelFixture level(
            {.table = LevelFixture::QuietTable(40), .gameTimes = 2, .lives = 1, .potatoes = 1});
        level.RunUntilPlaying();
        if (flying) game::GameManager::Instance().UsePotato();
        const engine::ObjRef box(engine::GameObject::FindWithTag("TAG_LUCKBOX"));
        ASSERT_TRUE(box);
        // Places the climber by its body and not by its transform, so that it meets the box at the
        // box's own height.
        level.PlaceClimberBodyAt(box->transform().position().y);
        level.RunFor(0.05);
        EXPECT_FALSE(box) << "flying " << flying;
        EXPECT_TRUE(level.climb().luckBoxCollected());
        EXPECT_EQ(level.CountSound("item_luckybox"), 1);
        EXPECT_EQ(level.game().CountEvents("UpdateLife"), 0);
    }
}

TEST(Hits, LuckyBoxMakesTheResultTheLuckyBoxEventOnce) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .gameTimes = 2, .lives = 1});
    level.RunUntilPlaying();
    level.PlaceClimberBodyAt(engine::GameObject::FindWithTag("TAG_LUCKBOX")->transform().position().y);
    level.RunFor(0.05);
    // Ends the run without an obstacle, so the box collected before is what decides the kind of
    // result.
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    level.RunFor(1.1);
    auto& g = level.game();
    EXPECT_EQ(g.CountEvents("GameOverShowLuckyBox"), 1);
    EXPECT_TRUE(g.LastPayload<game::OverArgs>("GameOverShowLuckyBox")->luckyBox);
    EXPECT_FALSE(level.climb().luckBoxCollected()) << "cleared after the result";
    // Play goes on with the box already spent. The stored life count stays at 1 when a game is
    // over, so the next death is again the last and now leads to the ordinary offer.
    level.climb().ContinueGame();
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    level.RunFor(1.1);
    EXPECT_EQ(g.CountEvents("GameOverShowContinue"), 1);
}

// With one life, any hit by a dropped prop would cost a life event and end the run. The closing
// lookups show that both props really were dropped and still exist.
TEST(Hits, DroppedPropsNeverReachTheClimber) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .lives = 1, .bananas = 1, .stones = 1});
    level.RunUntilPlaying();
    // Both are dropped at the climber's feet and fall through it.
    game::GameManager::Instance().UseBanana();
    game::GameManager::Instance().UseStone();
    level.RunFor(1);
    EXPECT_EQ(level.game().CountEvents("UpdateLife"), 0);
    EXPECT_FALSE(level.climber()->GetComponent<game::DeadComponent>()->IsDead());
    EXPECT_TRUE(engine::GameObject::FindWithTag("TAG_BANANA"));
    EXPECT_TRUE(engine::GameObject::FindWithTag("TAG_STONE"));
}

TEST(Follow, CameraAndSkyStayWhileTheClimberIsLowThenFollowIt) {
    LevelFixture level({.table = LevelFixture::QuietTable(40)});
    level.RunUntilPlaying();
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    engine::GameObject* sky = engine::GameObject::Find("Background");
    // Below zero the camera does not follow down: both camera and sky stay at 0.
    level.PlaceClimber(-3);
    level.app().Step();
    EXPECT_EQ(camera->transform().position().y, 0);
    EXPECT_EQ(sky->transform().position().y, 0);
    level.PlaceClimber(20);
    level.app().Step();
    EXPECT_EQ(camera->transform().position().y, 20);
    // The sky moves by only a share of the climber's height; a share of 0.25 would put it at 5 for
    // a climber at 20.
    EXPECT_NEAR(sky->transform().position().y, 20 * level.climb().GetBackgroundMovePercent(), 1e-4);
    // A share strictly between 0 and 1 means that the sky moves, but more slowly than the camera.
    EXPECT_GT(level.climb().GetBackgroundMovePercent(), 0);
    EXPECT_LT(level.climb().GetBackgroundMovePercent(), 1);
}

TEST(Follow, CameraHoldsStillWhileTheClimberIsKnockedAway) {
    LevelFixture level({.table = LevelFixture::QuietTable(40), .lives = 2});
    level.RunUntilPlaying();
    level.PlaceClimber(10);
    level.app().Step();
    BirdOnTheClimber(level);
    level.app().Step();
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    // Read after the contact frame, so it is the height at which the camera has to stay.
    const float held = camera->transform().position().y;
    // Ends 0.1 s before the revival, while the climber is still away from where it was hit.
    level.RunFor(0.4);
    EXPECT_EQ(camera->transform().position().y, held);
    level.RunFor(0.2); // revived
    // After the revival the camera is on the climber again, including the step it takes on coming
    // back.
    EXPECT_NEAR(camera->transform().position().y, level.ClimberY(), 1e-4);
}

TEST(Follow, ViewStopsAtThePillarTop) {
    LevelFixture level({.table = LevelFixture::QuietTable(8)});
    level.RunUntilPlaying();
    level.PlaceClimber(level.climb().GetCurHeight() - 12); // the win, and the jump onto the top
    level.RunFor(1);
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    const float y = camera->transform().position().y;
    // The view ends 4 units below the pillar's height, even though the climber stands higher.
    EXPECT_NEAR(y, level.climb().GetCurHeight() - 4, 1e-4);
    // Placing the climber at the top and 2 units above it must not move the camera at all, so the
    // comparison is exact.
    for (float above : {0.0f, 2.0f}) {
        level.PlaceClimber(level.climb().GetCurHeight() + above);
        level.app().Step();
        EXPECT_EQ(camera->transform().position().y, y);
    }
}

} // namespace
