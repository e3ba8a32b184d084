// The touch rules: which presses become the climbing events, and that widgets keep their presses.

#include "tests/game/support/level_fixture.h"

#include "game/world/climb_manager.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using engine::ScriptedInput;
using gametest::LevelFixture;

namespace {

// The touch events of each frame, as "TouchBegin TouchMove" and so on; frames without any left out.
// ("TouchController", the in-game view's report of the run's first press, is not one of them.)
class TouchLog {
public:
    explicit TouchLog(LevelFixture& level) : m_level(level), m_from(level.game().events().size()) {}
    std::vector<std::string> Frames(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            m_level.app().Step();
            std::string line;
            const auto& events = m_level.game().events();
            for (; m_from < events.size(); ++m_from)
                if (IsTouchEvent(events[m_from].name))
                    line += (line.empty() ? "" : " ") + events[m_from].name;
            if (!line.empty()) out.push_back(line);
        }
        return out;
    }

private:
    static bool IsTouchEvent(const std::string& name) {
        return name == "TouchBegin" || name == "TouchMove" || name == "TouchEnd";
    }
    LevelFixture& m_level;
    size_t m_from;
};

// A button in the bottom left corner of the canvas standing in for a prop button.
engine::Button* AddPropButton(int* clicks) {
    engine::GameObject* layer = engine::GameObject::Find("Canvas/UIActive");
    engine::GameObject* obj = engine::World::Current().CreateObject("btnProp", &layer->transform());
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {200, 200};
    rect->SetAnchoredPosition({20, 20});
    obj->AddComponent<engine::Image>();
    auto* button = obj->AddComponent<engine::Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

class Touch : public ::testing::Test {
protected:
    void SetUp() override { level.RunUntilPlaying(); }
    void At(double fromNow, ScriptedInput::Kind kind, engine::Vector2 pos = {540, 960}) {
        level.app().backend().Schedule({level.app().realTime() + fromNow, kind, pos});
    }
    static constexpr double kFrame = 1.0 / 60;
    LevelFixture level{{.table = LevelFixture::Table({{40, 0, "1,100,0"}})}};
};

TEST_F(Touch, PressAndHoldMovesEveryFrameUntilTheReleaseEndsIt) {
    TouchLog log(level);
    At(kFrame, ScriptedInput::Kind::Down);
    At(4 * kFrame, ScriptedInput::Kind::Up);
    EXPECT_EQ(log.Frames(6), (std::vector<std::string>{"TouchBegin TouchMove", "TouchMove", "TouchMove", "TouchEnd"}));
}

TEST_F(Touch, PressAndReleaseInOneFrame) {
    TouchLog log(level);
    At(kFrame, ScriptedInput::Kind::Down);
    At(kFrame, ScriptedInput::Kind::Up);
    EXPECT_EQ(log.Frames(3), (std::vector<std::string>{"TouchBegin TouchEnd"}));
}

TEST_F(Touch, PressOnAWidgetIsNoClimbingTapButTheWidgetWorks) {
    int clicks = 0;
    AddPropButton(&clicks);
    level.app().Step();
    TouchLog log(level);
    const float before = level.ClimberY();
    ASSERT_TRUE(engine::ClickUI(level.app(), "btnProp"));
    EXPECT_EQ(clicks, 1);
    // No climbing tap. The press stays tracked (its release was over the widget), so the moves go on
    // until a release on the play area; the climber does nothing with them.
    EXPECT_EQ(log.Frames(2), (std::vector<std::string>{"TouchMove", "TouchMove"}));
    EXPECT_EQ(level.ClimberY(), before);
    At(kFrame, ScriptedInput::Kind::Down);
    At(kFrame, ScriptedInput::Kind::Up);
    EXPECT_EQ(log.Frames(2), (std::vector<std::string>{"TouchBegin TouchEnd"}));
}

TEST_F(Touch, PressBeginningOnAWidgetAndReleasedOnThePlayAreaMovesAndEndsButNeverBegins) {
    int clicks = 0;
    AddPropButton(&clicks);
    level.app().Step();
    TouchLog log(level);
    At(kFrame, ScriptedInput::Kind::Down, {100, 100});
    At(3 * kFrame, ScriptedInput::Kind::Up, {540, 960});
    EXPECT_EQ(log.Frames(5), (std::vector<std::string>{"TouchMove", "TouchEnd"}));
    EXPECT_EQ(clicks, 0) << "released off the button";
}

TEST_F(Touch, ReleaseOverAWidgetKeepsThePressTracked) {
    int clicks = 0;
    AddPropButton(&clicks);
    level.app().Step();
    TouchLog log(level);
    At(kFrame, ScriptedInput::Kind::Down, {540, 960});
    At(2 * kFrame, ScriptedInput::Kind::Up, {100, 100});
    // TouchMove goes on every frame until a release away from the widgets.
    EXPECT_EQ(log.Frames(4), (std::vector<std::string>{"TouchBegin TouchMove", "TouchMove", "TouchMove"}));
}

TEST(TouchOutsideTheRun, NothingDuringTheCountdownOrAfterTheWin) {
    LevelFixture level({.table = LevelFixture::Table({{8, 0, "1,100,0"}})});
    TouchLog countdown(level);
    level.Tap();
    EXPECT_TRUE(countdown.Frames(3).empty());
    level.RunUntilPlaying();
    level.climber()->transform().SetPosition({-0.6f, level.climb().GetCurHeight() - 12, 0});
    level.app().Step();
    ASSERT_FALSE(level.climb().GetIsPlaying());
    TouchLog won(level);
    level.Tap();
    EXPECT_TRUE(won.Frames(3).empty());
}

} // namespace
