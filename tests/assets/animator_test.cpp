// The animator files: every trigger the game fires reaches its state from any state, the clips
// last what the game's timings need, and the branch's strike crosses the climber's column when
// it should. The actors' frames are checked on their pixels.

#include "asset_paths.h"
#include "png_image.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/object/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/res/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using assettest::Built;
using assettest::Manifest;
using assettest::PngImage;
using engine::AnimatorController;

class AnimatorFiles : public ::testing::Test {
protected:
    engine::HeadlessApp app{Options()};

    static engine::HeadlessOptions Options() {
        engine::HeadlessOptions o;
        o.assetsDir = PILLAR_BUILT_ASSETS;
        return o;
    }

    std::shared_ptr<AnimatorController> Load(const std::string& name) {
        auto c = engine::Resources::Load<AnimatorController>(name);
        if (!c) ADD_FAILURE() << name << " is not built";
        return c;
    }
    engine::Animator* Make(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::SpriteRenderer>();
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller = Load(name);
        if (animator->controller) animator->Play(animator->controller->defaultState());
        return animator;
    }
    static double Seconds(const engine::AnimatorState& s) { return s.frames.size() / s.fps; }
};

TEST_F(AnimatorFiles, EveryAnimatorOfTheManifestLoadsWithItsSheet) {
    for (const char* name : {"Anim/Climber1", "Anim/Climber2", "Anim/Monkey", "Anim/Branch", "Anim/Bird"}) {
        const bool listed = std::any_of(Manifest().animators.begin(), Manifest().animators.end(),
                                        [&](const tools::AnimatorEntry& a) { return a.name == name; });
        EXPECT_TRUE(listed) << name << " is missing from the manifest";
    }
    for (const tools::AnimatorEntry& a : Manifest().animators) {
        const auto c = Load(a.name);
        ASSERT_NE(c, nullptr);
        ASSERT_FALSE(c->states().empty()) << a.name;
        EXPECT_EQ(c->states().begin()->second.frames.front().texture->name(),
                  a.sheet.substr(a.sheet.find('/') + 1))
            << a.name;
    }
}

struct TriggerCase {
    const char* animator;
    const char* trigger;
};

class Triggers : public AnimatorFiles, public ::testing::WithParamInterface<TriggerCase> {};

// The game fires its triggers whatever the actor is doing, so each must be taken from every state.
TEST_P(Triggers, AreTakenFromEveryState) {
    const TriggerCase c = GetParam();
    engine::Animator* animator = Make(c.animator);
    ASSERT_TRUE(animator->controller);
    for (const auto& [state, params] : animator->controller->states()) {
        animator->Play(state);
        animator->SetTrigger(c.trigger);
        EXPECT_EQ(animator->currentState().rfind(c.trigger, 0), 0u)
            << c.animator << ": trigger " << c.trigger << " from " << state << " lands in "
            << animator->currentState();
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameTriggers, Triggers,
    ::testing::Values(TriggerCase{"Anim/Climber1", "Move"}, TriggerCase{"Anim/Climber1", "Fly"},
                      TriggerCase{"Anim/Climber1", "Flip"}, TriggerCase{"Anim/Climber1", "Victory"},
                      TriggerCase{"Anim/Climber2", "Move"}, TriggerCase{"Anim/Climber2", "Fly"},
                      TriggerCase{"Anim/Climber2", "Flip"}, TriggerCase{"Anim/Climber2", "Victory"},
                      TriggerCase{"Anim/Monkey", "Move"}, TriggerCase{"Anim/Monkey", "Kiss"},
                      TriggerCase{"Anim/Monkey", "Eat"}, TriggerCase{"Anim/Monkey", "Dizzy"},
                      TriggerCase{"Anim/Branch", "Attack"}));

TEST_F(AnimatorFiles, ClimbingStepsAlternateHands) {
    for (const char* name : {"Anim/Climber1", "Anim/Climber2", "Anim/Monkey"}) {
        engine::Animator* a = Make(name);
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            a->SetTrigger("Move");
            seen.push_back(a->currentState());
        }
        EXPECT_NE(seen[0], seen[1]) << name;
        EXPECT_EQ(seen[0], seen[2]) << name;
        EXPECT_EQ(seen[1], seen[3]) << name;
    }
}

// A step lasts 0.2 s and fires "Move" (or "Fly" while flying) at its start; the victory tween lasts 0.7 s.
TEST_F(AnimatorFiles, ClimberClipsFitTheStepAndTheFlip) {
    for (const char* name : {"Anim/Climber1", "Anim/Climber2"}) {
        const auto c = Load(name);
        ASSERT_TRUE(c);
        EXPECT_LE(Seconds(*c->Find("Move")), 0.2 + 1e-6) << name;
        EXPECT_LE(Seconds(*c->Find("MoveB")), 0.2 + 1e-6) << name;
        EXPECT_NEAR(Seconds(*c->Find("Fly")), 0.2, 1e-6) << name << ": a flap cycle per step";
        EXPECT_TRUE(c->Find("Fly")->loop);
        EXPECT_GE(Seconds(*c->Find("Flip")), 0.35) << name;
        EXPECT_LE(Seconds(*c->Find("Flip")), 0.7 + 1e-6) << name;
        EXPECT_TRUE(c->Find("Victory")->loop) << name;
    }
}

// One strike is "Attack" (growing, winding up, whipping down), "Strike" (across the climber's
// column) and "Retract", one after another: two seconds in all, holding the last frame.
TEST_F(AnimatorFiles, BranchStrikeLastsTwoSecondsInThreeStatesAndHoldsItsLastFrame) {
    engine::Animator* a = Make("Anim/Branch");
    double total = 0;
    std::string state = "Attack";
    for (const char* expected : {"Attack", "Strike", "Retract"}) {
        const engine::AnimatorState* s = a->controller->Find(expected);
        ASSERT_NE(s, nullptr) << expected;
        EXPECT_EQ(state, expected);
        EXPECT_FALSE(s->loop) << expected;
        total += Seconds(*s);
        state = s->then;
    }
    EXPECT_TRUE(state.empty()) << "the retract holds";
    EXPECT_NEAR(total, 2.0, 1e-6);
    a->SetTrigger("Attack");
    app.RunFor(2.2);
    EXPECT_EQ(a->currentState(), "Retract");
    EXPECT_EQ(a->currentFrame(), int(a->controller->Find("Retract")->frames.size()) - 1);
}

TEST_F(AnimatorFiles, BirdFlapsInALoop) {
    const auto c = Load("Anim/Bird");
    ASSERT_TRUE(c);
    const engine::AnimatorState* fly = c->Find(c->defaultState());
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->loop);
    EXPECT_GE(fly->frames.size(), 3u);
}

// Opaque pixels of a sprite frame, in world units relative to the sprite's pivot.
struct Ink {
    double minY = 1e9, maxY = -1e9;
    int count = 0;
};
Ink InkIn(const PngImage& sheet, const engine::Sprite& sprite, double x0, double x1, double y0, double y1) {
    Ink ink;
    const int left = int(sprite.rect.x), top = sheet.height() - int(sprite.rect.y + sprite.rect.height);
    for (int py = 0; py < int(sprite.rect.height); ++py) {
        const double wy = (sprite.rect.height - py - sprite.pivot.y * sprite.rect.height) / 100.0;
        if (wy < y0 || wy > y1) continue;
        for (int px = 0; px < int(sprite.rect.width); ++px) {
            const double wx = (px - sprite.pivot.x * sprite.rect.width) / 100.0;
            if (wx < x0 || wx > x1 || sheet.At(left + px, top + py).a < 128) continue;
            ++ink.count;
            ink.minY = std::min(ink.minY, wy);
            ink.maxY = std::max(ink.maxY, wy);
        }
    }
    return ink;
}

// The branch stands at x 0.6; the climber's body spans about x -1.5..0 at the branch's height
// while it is in the branch's way. The collider (the band 0.3 above and below the branch's base)
// is live only in "Strike": every frame of that state must lie across the column, and no frame of
// the others may reach into it further than a leaf's tip.
TEST_F(AnimatorFiles, BranchLiesAcrossTheClimbersColumnExactlyWhileItStrikes) {
    const auto c = Load("Anim/Branch");
    ASSERT_TRUE(c);
    const PngImage sheet = PngImage::Load(c->Find("Attack")->frames.front().texture->file());
    const double branchX = 0.6;
    for (const char* state : {"Attack", "Strike", "Retract"}) {
        const engine::AnimatorState& s = *c->Find(state);
        for (size_t i = 0; i < s.frames.size(); ++i) {
            const Ink ink = InkIn(sheet, s.frames[i], -1.5 - branchX, 0 - branchX, -0.3, 0.3);
            if (std::string(state) == "Strike")
                EXPECT_GT(ink.count, 1500) << state << " " << i << ": the branch misses the climber's column";
            else
                EXPECT_LT(ink.count, 100) << state << " " << i << ": the branch is drawn across the column";
        }
    }
}

// Climbing actors are drawn around their origin, which the camera follows: their feet hang 1.2
// units below it (on the base ground at the start, where the origin is 2 units above the bottom of
// the view), and nothing of a climbing frame reaches higher above it than the feet hang below, so
// that the view shows at least as much above the climber as below. The monkey hangs like the
// climber, so that its kiss and its catch keep their places.
TEST_F(AnimatorFiles, ClimbingActorsHangAroundTheirOrigin) {
    for (const char* name : {"Anim/Climber1", "Anim/Climber2", "Anim/Monkey"}) {
        const auto c = Load(name);
        ASSERT_TRUE(c);
        const PngImage sheet = PngImage::Load(c->Find("Idle")->frames.front().texture->file());
        for (const char* state : {"Idle", "Move", "MoveB", "Fly"}) {
            const engine::AnimatorState* s = c->Find(state);
            if (!s) continue;
            for (size_t i = 0; i < s->frames.size(); ++i) {
                const Ink ink = InkIn(sheet, s->frames[i], -5, 5, -5, 10);
                if (std::string(state) != "Fly") {
                    EXPECT_NEAR(ink.minY, -1.2, 0.15)
                        << name << " " << state << " " << i << ": feet at " << ink.minY;
                }
                EXPECT_LE(ink.maxY, -ink.minY) << name << " " << state << " " << i << ": reaches " << ink.maxY
                                               << " above the origin, hangs " << -ink.minY << " below";
            }
        }
    }
}

// The flip rises from the climbing pose to the victory pose, which stands 2 units above its origin,
// in steps no bigger than the tween's own (8 units and more in 0.7 s): no jump at either end.
TEST_F(AnimatorFiles, VictoryFlipRisesFromTheClimbToThePose) {
    for (const char* name : {"Anim/Climber1", "Anim/Climber2"}) {
        const auto c = Load(name);
        ASSERT_TRUE(c);
        const PngImage sheet = PngImage::Load(c->Find("Idle")->frames.front().texture->file());
        auto middle = [&](const engine::Sprite& frame) {
            const Ink ink = InkIn(sheet, frame, -5, 5, -5, 10);
            return (ink.minY + ink.maxY) / 2;
        };
        const engine::AnimatorState& flip = *c->Find("Flip");
        const engine::AnimatorState& victory = *c->Find("Victory");
        EXPECT_NEAR(InkIn(sheet, victory.frames.front(), -5, 5, -5, 10).minY, 2.0, 0.2) << name;
        EXPECT_NEAR(middle(flip.frames.front()), middle(c->Find("Move")->frames.front()), 0.3) << name;
        EXPECT_NEAR(middle(flip.frames.back()), middle(victory.frames.front()), 0.3) << name;
        for (size_t i = 1; i < flip.frames.size(); ++i)
            EXPECT_LT(middle(flip.frames[i]) - middle(flip.frames[i - 1]), 0.8) << name << " flip " << i;
    }
}

TEST_F(AnimatorFiles, TheVictoryLandsOnTheCutFaceOfEveryTopPiece) {
    const auto c = Load("Anim/Climber1");
    ASSERT_TRUE(c);
    const PngImage sheet = PngImage::Load(c->Find("Victory")->frames.front().texture->file());
    const double feet = InkIn(sheet, c->Find("Victory")->frames.front(), -5, 5, -5, 10).minY;
    for (int s = 1; s <= 3; ++s) {
        const PngImage topPiece =
            PngImage::Load(Built("ClimbSceneTextures/PillarsTop" + std::to_string(s), ".png"));
        // The top piece spans [top - 3.15, top]; the climber's feet are at top - 4 + feet.
        const int column = topPiece.width() - int((5.4 - 3.2) * 100);
        const int feetRow = topPiece.height() - int(std::lround((3.15 - 4 + feet) * 100));
        ASSERT_GT(feetRow, 20);
        EXPECT_GT(topPiece.At(column, feetRow + 8).a, 200) << "PillarsTop" << s << ": nothing under the feet";
        EXPECT_LT(topPiece.At(column, feetRow - 100).a, 24)
            << "PillarsTop" << s << ": the feet sink into the trunk";
    }
}

} // namespace
