// Tweens: where a value is at which time, completions, destroyed targets, time scale.

#include "support.h"

#include "engine/loop/time.h"
#include "engine/object/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

using engine::GameObject;
using engine::Vector3;
namespace tweens = engine::tweens;

namespace {

// The app has run one step before the target is created, so a tween made in a test does not meet
// the very first frame. The app is declared after assets and so is destroyed before the folder is
// deleted.
class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::HeadlessApp>(assets.Options());
        app->Step();
        obj = GameObject::Create("mover");
    }
    enginetest::TestAssets assets;
    std::unique_ptr<engine::HeadlessApp> app;
    GameObject* obj = nullptr;
};

TEST_F(Tweens, MoveIsEasedOutQuadByDefaultAndLandsOnItsGoal) {
    bool done = false;
    tweens::DOMove(obj->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    app->RunFor(0.5);
    EXPECT_NEAR(obj->transform().position().x, 7.5f, 1e-3); // 1 - (1 - 0.5)^2
    EXPECT_FALSE(done);
    app->RunFor(0.5);
    // Compared exactly, unlike the halfway value: the last step has to set the goal itself and not
    // a rounded result near it.
    EXPECT_EQ(obj->transform().position(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(done);
}

// One curve and its expected value at half time, such as 1 - 0.5 * 0.5 * 0.5 = 0.875 for OutCubic.
struct EaseCase {
    engine::Ease ease;
    float atHalf;
};

class Easings : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easings, StartAtZeroEndAtOneAndPassTheirMidpoint) {
    EXPECT_FLOAT_EQ(engine::Evaluate(GetParam().ease, 0), 0);
    EXPECT_NEAR(engine::Evaluate(GetParam().ease, 1), 1, 1e-6);
    EXPECT_NEAR(engine::Evaluate(GetParam().ease, 0.5f), GetParam().atHalf, 1e-4);
}

// The InOut curves and Linear are symmetric about their middle, so they give 0.5 there; the In and
// Out ones lie below and above it.
INSTANTIATE_TEST_SUITE_P(All, Easings,
                         ::testing::Values(EaseCase{engine::Ease::Linear, 0.5f}, EaseCase{engine::Ease::InQuad, 0.25f},
                                           EaseCase{engine::Ease::OutQuad, 0.75f},
                                           EaseCase{engine::Ease::InOutQuad, 0.5f},
                                           EaseCase{engine::Ease::OutCubic, 0.875f},
                                           EaseCase{engine::Ease::InOutSine, 0.5f}));

TEST_F(Tweens, LocalMoveScaleAndColour) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({100, 0, 0});
    // With false the local position stays at zero, which puts the object at the parent's x of 100.
    // A local move must leave that world x alone.
    obj->transform().SetParent(&parent->transform(), false);
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    tweens::DOLocalMove(obj->transform(), {0, 4, 0}, 0.5f).SetEase(engine::Ease::Linear);
    tweens::DOScale(obj->transform(), {3, 3, 1}, 0.5f).SetEase(engine::Ease::Linear);
    tweens::DOColor(*r, engine::Color{0, 0, 0, 0}, 0.5f).SetEase(engine::Ease::Linear);
    // Half of each duration has passed, so linear easing gives the middle: y from 0 to 4 is 2,
    // scale from 1 to 3 is 2, alpha from 1 to 0 is 0.5.
    app->RunFor(0.25);
    EXPECT_NEAR(obj->transform().localPosition().y, 2, 1e-3);
    EXPECT_NEAR(obj->transform().position().x, 100, 1e-3);
    EXPECT_NEAR(obj->transform().localScale().x, 2, 1e-3);
    EXPECT_NEAR(r->color.a, 0.5f, 1e-3);
}

TEST_F(Tweens, CurvePassesThroughItsKeys) {
    // The button click: shrink toward 0 by the fraction the curve gives, back at the end.
    const engine::AnimationCurve curve({{0, 0}, {0.5f, 0.2f}, {1, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    // Between keys just the bounds are checked, so the test does not depend on how the curve is
    // shaped there.
    EXPECT_GT(curve.Evaluate(0.25f), 0.0f);
    EXPECT_LT(curve.Evaluate(0.25f), 0.2f);
    bool done = false;
    tweens::DOScale(obj->transform(), {0, 0, 0}, 0.1f).SetEase(curve).OnComplete([&] { done = true; });
    app->RunFor(0.05);
    // The curve's value is the fraction of the way to the goal: 1 + (0 - 1) * 0.2 = 0.8. At the
    // end the fraction is 0 again, so the tween completes at its starting scale and not at its
    // goal.
    EXPECT_NEAR(obj->transform().localScale().x, 0.8f, 1e-3);
    app->RunFor(0.05);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.0f);
}

TEST_F(Tweens, TweenOfADestroyedTargetEndsWithoutCallingBack) {
    bool done = false;
    tweens::DOMove(obj->transform(), {1, 1, 0}, 0.5f).OnComplete([&] { done = true; });
    app->RunFor(0.1);
    GameObject::Destroy(obj);
    // Runs well past the 0.5 seconds of the tween, so a completion that was merely late would
    // show. The count proves that the tween was also dropped.
    app->RunFor(1.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(app->engine().tweens().count(), 0u);
}

TEST_F(Tweens, RunInScaledTimeUnlessToldOtherwise) {
    GameObject* other = GameObject::Create("other");
    tweens::DOMove(obj->transform(), {1, 0, 0}, 0.5f);
    // SetUpdate(true) makes this tween follow unscaled time, so it finishes while a time scale of
    // 0 holds the other at its start.
    tweens::DOMove(other->transform(), {1, 0, 0}, 0.5f).SetUpdate(true);
    engine::Time::SetTimeScale(0);
    app->RunFor(1.0);
    EXPECT_EQ(obj->transform().position().x, 0);
    EXPECT_EQ(other->transform().position().x, 1);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheGoal) {
    bool done = false;
    auto t = tweens::DOMove(obj->transform(), {3, 0, 0}, 5.0f).OnComplete([&] { done = true; });
    // No frame runs in this test: the goal, the callback and the end of the handle must all come
    // from the Kill call itself.
    t.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform().position().x, 3);
    EXPECT_FALSE(t.IsActive());
}

} // namespace
