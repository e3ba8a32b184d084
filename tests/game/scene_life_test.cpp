// The scene lives between taps: the actors breathe while their animators hold a frame, clouds
// slide across the sky and leaves float down past the trunk; none of it touches a collider or the
// run's timing, and a frozen game stands still.

#include "tests/game/support/level_fixture.h"

#include "game/world/climb_manager.h"

#include "engine/loop/time.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <vector>

using gametest::LevelFixture;

namespace {

std::vector<engine::Vector3> DriftPositions() {
    std::vector<engine::Vector3> out;
    for (const char* parent : {"Background", "Leaves"})
        for (engine::Transform* t : engine::GameObject::Find(parent)->transform().children())
            if (t->gameObject()->name() == "Cloud" || t->gameObject()->name() == "Leaf")
                out.push_back(t->position());
    return out;
}

TEST(SceneLife, ClimberBreathesBetweenTapsWithoutMovingItsBody) {
    LevelFixture level({.table = LevelFixture::QuietTable(30)});
    level.RunUntilPlaying();
    level.Tap();
    level.RunFor(0.5); // the step is over: its frame is held
    engine::GameObject* body = engine::GameObject::Find("FrontLayer/Climber1/Body");
    ASSERT_NE(body, nullptr);
    const engine::Animator* animator = body->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->speed(), 0) << "the climbing frame is held between steps";
    const auto* collider = level.climber()->GetComponent<engine::BoxCollider2D>();
    const engine::Vector2 colliderBefore = collider->size;
    const float y = level.ClimberY();
    std::vector<float> heights;
    for (int i = 0; i < 8; ++i) {
        heights.push_back(body->transform().lossyScale().y);
        level.RunFor(0.3);
    }
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) -
                  *std::min_element(heights.begin(), heights.end()),
              0.02f)
        << "every frame between taps looks the same";
    EXPECT_EQ(level.ClimberY(), y);
    EXPECT_EQ(level.climber()->transform().lossyScale().y, 1)
        << "the climber's own scale (its collider's) stays";
    EXPECT_EQ(collider->size.y, colliderBefore.y);
}

TEST(SceneLife, CloudsAndLeavesDriftInGameTimeOnly) {
    LevelFixture level({.table = LevelFixture::QuietTable(30)});
    level.RunFor(0.5);
    const auto before = DriftPositions();
    ASSERT_EQ(before.size(), 5u);
    level.RunFor(1);
    const auto after = DriftPositions();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(engine::Vector3::Distance(before[i], after[i]), 0.05f) << "piece " << i << " stands still";

    engine::Time::SetTimeScale(0); // the continue video
    level.RunFor(1);
    const auto frozen = DriftPositions();
    engine::Time::SetTimeScale(1);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(engine::Vector3::Distance(after[i], frozen[i]), 0) << i;
}

TEST(SceneLife, LeavesFallPastTheViewAndComeBackAtTheTop) {
    LevelFixture level({.table = LevelFixture::QuietTable(30)});
    level.RunFor(30); // longer than a leaf takes to fall through the whole view
    for (engine::Transform* leaf : engine::GameObject::Find("Leaves")->transform().children())
        EXPECT_LT(std::abs(leaf->position().y), 9.6f + 1) << "a leaf fell out of the view for good";
}

TEST(SceneLife, DriftingSceneryTakesTheLevelsSet) {
    // Level 10 is the first of the night set: fireflies instead of leaves, night clouds.
    LevelFixture level({.level = 10});
    level.app().Step();
    ASSERT_EQ(level.climb().sceneryIndex(), 3);
    for (const char* path : {"Leaves/Leaf", "Background/Cloud"}) {
        const auto* renderer = engine::GameObject::Find(path)->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(renderer->sprite) << path;
        EXPECT_NE(renderer->sprite.texture->name().find('3'), std::string::npos)
            << path << " shows " << renderer->sprite.texture->name();
    }
}

} // namespace
