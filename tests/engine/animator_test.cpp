// Animator: states from a controller file, triggers, booleans, speed, and the trigger history.

#include "support.h"

#include "engine/base/error.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

using engine::Animator;
using engine::GameObject;

namespace {

// The fixture writes a sprite sheet and a controller file, loads the controller through Resources
// and puts it on one actor. The tests fire triggers or set booleans, let frames run, and read back
// the state, the frame and the sprite's rectangle. Move goes on to Idle when it ends, Attack has
// no follow-up state, and Climb is entered from Idle and left again by a boolean. The last tests
// read faulty controller files and expect an EngineError.
class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        assets.WritePng("Resources/Actors/sheet.png", 400, 200); // 4 x 2 frames of 100 x 100
        assets.WriteText("Resources/Anim/Test.json", R"({
          "sheet": "Actors/sheet", "frameSize": [100, 100], "pivot": [0.5, 0], "default": "Idle",
          "states": {"Idle": {"frames": [0], "fps": 1},
                     "Move": {"frames": [1, 2, 3], "fps": 10, "loop": false, "then": "Idle"},
                     "Climb": {"frames": [4, 5], "fps": 10},
                     "Attack": {"frames": [6, 7], "fps": 1, "loop": false}},
          "transitions": [{"trigger": "Move", "to": "Move"}, {"trigger": "Attack", "to": "Attack"},
                          {"from": "Idle", "bool": "Climb", "value": true, "to": "Climb"},
                          {"from": "Climb", "bool": "Climb", "value": false, "to": "Idle"}]})");
        app = std::make_unique<engine::HeadlessApp>(assets.Options());
        // The first frame takes no time, so it is spent here and later runs advance the animation
        // by their full length.
        app->Step();
        GameObject* obj = GameObject::Create("actor");
        renderer = obj->AddComponent<engine::SpriteRenderer>();
        auto* a = new Animator;
        // The controller is set on the bare component because adding it to an active object wakes
        // it at once. Ownership then passes to the object, and the fixture keeps a plain pointer.
        a->controller = engine::Resources::Load<engine::AnimatorController>("Anim/Test");
        animator = static_cast<Animator*>(obj->AddComponent(std::unique_ptr<engine::Component>(a)));
    }
    enginetest::TestAssets assets;
    std::unique_ptr<engine::HeadlessApp> app;
    engine::SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animators, FramesAreCutFromTheSheetRowByRowFromTheTop) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // Rectangles count y from the bottom: frame 0 is in the top row of a sheet 200 high, so its y
    // is 200 - 100 = 100.
    EXPECT_EQ(renderer->sprite.rect, (engine::Rect{0, 100, 100, 100}));
    animator->SetTrigger("Attack");
    // At 1 frame per second, one second leads from frame 6 to frame 7, the last of Attack.
    app->RunFor(1.0);
    EXPECT_EQ(renderer->sprite.rect, (engine::Rect{300, 0, 100, 100})); // frame 7: second row, last column
    EXPECT_EQ(renderer->sprite.pivot, (engine::Vector2{0.5f, 0}));
}

TEST_F(Animators, TriggerRestartsItsStateAndANonLoopingStateGoesOn) {
    animator->SetTrigger("Move");
    EXPECT_EQ(animator->currentState(), "Move");
    app->RunFor(0.15);
    // At 10 frames per second, 0.15 s falls in the second frame. The number is the index in the
    // state's own list, so 1 here means sheet frame 2.
    EXPECT_EQ(animator->currentFrame(), 1);
    animator->SetTrigger("Move");
    EXPECT_EQ(animator->currentFrame(), 0);
    // Counted from the restart, three frames last 0.3 s, so at 0.35 s the state has gone on to
    // Idle.
    app->RunFor(0.35);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(Animators, SpeedZeroHoldsTheFrame) {
    animator->SetTrigger("Move");
    animator->SetSpeed(0);
    app->RunFor(1.0);
    // At normal speed Move would have ended after 0.3 s and gone back to Idle.
    EXPECT_EQ(animator->currentState(), "Move");
    EXPECT_EQ(animator->currentFrame(), 0);
}

TEST_F(Animators, BooleansSwitchThroughTheirTransitions) {
    animator->SetBool("Climb", true);
    // No frame is stepped in between: the transition is taken inside the SetBool call.
    EXPECT_EQ(animator->currentState(), "Climb");
    animator->SetBool("Climb", false);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(Animators, HistoryKeepsEveryTriggerEvenUnmatchedOnes) {
    // No transition names "Kiss", so it goes into the history, oldest first, without changing the
    // state.
    animator->SetTrigger("Kiss");
    animator->SetTrigger("Move");
    EXPECT_EQ(animator->currentState(), "Move");
    EXPECT_EQ(animator->triggerHistory(), (std::deque<std::string>{"Kiss", "Move"}));
}

TEST_F(Animators, AValueOfAnotherTypeIsAnErrorNamingTheFile) {
    assets.WriteText("Resources/Anim/Wrong.json", R"({"sheet": "Actors/sheet", "frameSize": [100, 100],
                                                      "states": {"Idle": {"frames": [0], "fps": "fast"}}})");
    const std::filesystem::path file = assets.Options().assetsDir / "Resources/Anim/Wrong.json";
    try {
        engine::AnimatorController::FromFile(file, "Anim/Wrong");
        // Reached only if nothing was thrown. An exception of another type passes the catch and
        // fails the test too.
        FAIL() << "read";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Wrong.json"), std::string::npos) << e.what();
    }
}

TEST(AnimatorControllers, MalformedFilesNameTheFile) {
    // The first two have no sheet; the transition of the third leads to a state "B" that is not
    // defined.
    const char* bad[] = {R"({"states": {}})", R"({"states": {"A": {"frames": [0]}}})",
                         R"({"sheet": "x", "states": {"A": {"frames": [0]}}, "transitions": [{"trigger": "T", "to": "B"}]})"};
    for (const char* doc : bad)
        EXPECT_THROW(engine::AnimatorController::FromJson(engine::Json::parse(doc), "Anim/Broken.json"), engine::EngineError)
            << doc;
}

} // namespace
