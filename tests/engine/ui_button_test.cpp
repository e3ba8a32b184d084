// Buttons and toggles pressed through the input script, as a player would press them.

#include "ui_support.h"

#include "engine/base/error.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_input.h"

#include <fmt/format.h>

using engine::Button;
using engine::ScriptedInput;
using engine::Toggle;
using enginetest::CanvasJson;
using enginetest::UiScene;

namespace {

// Builds the JSON of one object. Anchors and pivot are all 0, so x and y place its lower left
// corner relative to the parent's, and each widget measures 200 x 100. The components text is
// pasted right after the RectTransform and must therefore start with a comma or be empty. Doubled
// braces are literal ones to fmt.
std::string Widget(const char* name, int x, int y, const char* components, const char* children = "[]") {
    return fmt::format(R"({{"name": "{}", "components": [
        {{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [{}, {}], "sizeDelta": [200, 100]}}{}], "children": {}}})",
                       name, x, y, components, children);
}

// btnPlay with a label inside, btnShop half covered by a panel, a locked button, a sound toggle
// with its check mark, and a second "Label" so that names can be ambiguous.
std::string Page() {
    const std::string label = "[" + Widget("Label", 20, 20, R"(, {"type": "Text", "text": "Play"})") + "]";
    // Later siblings lie on top. btnShop spans x from 400 to 600 and Cover from 500 to 700, so
    // Cover takes the right half. The toggle names its graphic by full path, which works only
    // under a canvas called "Canvas".
    return "[" + Widget("btnPlay", 100, 100, R"(, {"type": "Image"}, {"type": "Button"})", label.c_str()) +
           "," + Widget("btnShop", 400, 100, R"(, {"type": "Image"}, {"type": "Button"})") + "," +
           Widget("Cover", 500, 100, R"(, {"type": "Image"})") + "," +
           Widget("btnLocked", 100, 400,
                  R"(, {"type": "Image"}, {"type": "Button", "interactable": false})") +
           "," +
           Widget(
               "tglSound", 100, 700,
               R"(, {"type": "Image"}, {"type": "Toggle", "graphic": "Canvas/tglSound/Check", "isOn": true})",
               ("[" + Widget("Check", 0, 0, R"(, {"type": "Image", "raycastTarget": false})") + "]")
                   .c_str()) +
           "," +
           Widget("Footer", 600, 1500, "",
                  ("[" + Widget("Label", 0, 0, R"(, {"type": "Text", "text": "v1"})") + "]").c_str()) +
           "]";
}

// Builds a new page for each test. The paths given to button and Listen must name an existing
// object with a Button, since the result is used without a check.
class Clicks : public ::testing::Test {
protected:
    UiScene ui{"[" + CanvasJson("Canvas", 1, Page()) + "]"};
    std::vector<std::string> log;

    Button* button(const char* path) { return ui.Find(path)->GetComponent<Button>(); }
    void Listen(const char* path) {
        // Keeps the pointer and not a copy of the text, so path has to live as long as the
        // listener; the tests pass string literals.
        button(path)->onClick.AddListener([this, path] { log.push_back(path); });
    }
};

TEST_F(Clicks, PressAndReleaseOnTheButtonClicksItOnce) {
    Listen("Canvas/btnPlay");
    button("Canvas/btnPlay")->onClick.AddListener([this] { log.push_back("second listener"); });
    EXPECT_TRUE(engine::ClickUI(ui.app(), "btnPlay"));
    EXPECT_EQ(log, (std::vector<std::string>{"Canvas/btnPlay", "second listener"}));
    // A press on the label inside the button is a press on the button.
    auto& b = ui.app().backend();
    // The label starts at 100 + 20 = 120 on both axes, so (130, 130) lies on it. Both listeners
    // run again, which takes the log from 2 entries to 4.
    b.ScheduleTap(ui.app().realTime(), {130, 130});
    ui.app().Step();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Clicks, PressAndReleaseSpreadOverFramesOnlyClickWhenBothAreOnTheButton) {
    Listen("Canvas/btnPlay");
    auto& b = ui.app().backend();
    // Event times are in the app's real time, so they are counted from now. The half second run
    // below covers the last one at 0.40.
    const double t = ui.app().realTime();
    b.Schedule({t + 0.05, ScriptedInput::Kind::Down, {150, 150}});
    b.Schedule({t + 0.10, ScriptedInput::Kind::Move, {800, 800}});
    b.Schedule({t + 0.15, ScriptedInput::Kind::Up, {800, 800}}); // slid off: no click
    b.Schedule({t + 0.20, ScriptedInput::Kind::Down, {800, 800}});
    b.Schedule({t + 0.25, ScriptedInput::Kind::Up, {150, 150}}); // began elsewhere: no click
    b.Schedule({t + 0.30, ScriptedInput::Kind::Down, {150, 150}});
    // Released 10 units away from the press but still on the button, which is enough for a click.
    b.Schedule({t + 0.40, ScriptedInput::Kind::Up, {160, 160}});
    ui.app().RunFor(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"Canvas/btnPlay"}));
}

TEST_F(Clicks, HeldButtonShowsThePressedTint) {
    auto& b = ui.app().backend();
    b.Schedule({ui.app().realTime(), ScriptedInput::Kind::Down, {150, 150}});
    // The press is due now and no release is scheduled, so the button is still held when the
    // colour is read.
    ui.app().Step(2);
    auto* image = ui.Find("Canvas/btnPlay")->GetComponent<engine::Image>();
    EXPECT_EQ(image->drawColor(), button("Canvas/btnPlay")->pressedColor);
    b.Schedule({ui.app().realTime(), ScriptedInput::Kind::Up, {150, 150}});
    ui.app().Step(2);
    EXPECT_EQ(image->drawColor(), engine::Color::white());
    // The locked button has its tint without having been touched.
    EXPECT_EQ(ui.Find("Canvas/btnLocked")->GetComponent<engine::Image>()->drawColor(),
              button("Canvas/btnLocked")->disabledColor);
}

TEST_F(Clicks, ACoveredPartIsTheCoversAndALockedButtonSwallowsItsPress) {
    Listen("Canvas/btnShop");
    Listen("Canvas/btnLocked");
    EXPECT_FALSE(engine::ClickUI(ui.app(), "btnShop")) << "its centre lies under the cover";
    // The centre of btnShop is at x = 500, where Cover begins; x = 450 is in the half left free.
    ui.app().backend().ScheduleTap(ui.app().realTime(), {450, 150});
    ui.app().Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Canvas/btnShop"}));
    EXPECT_FALSE(engine::ClickUI(ui.app(), "btnLocked"));
    // The locked button is still what a press at this point hits, so the press ends there and does
    // not fall through to something behind it.
    EXPECT_EQ(engine::EventSystem::Current().ObjectAt({150, 450})->name(), "btnLocked");
    button("Canvas/btnLocked")->interactable = true;
    EXPECT_TRUE(engine::ClickUI(ui.app(), "btnLocked"));
    EXPECT_EQ(log.back(), "Canvas/btnLocked");
}

TEST_F(Clicks, RemovedListenersAreNotCalled) {
    Button* play = button("Canvas/btnPlay");
    const int id = play->onClick.AddListener([this] { log.push_back("a"); });
    play->onClick.AddListener([this] { log.push_back("b"); });
    // The id from AddListener removes just that one listener; b stays and is called.
    play->onClick.RemoveListener(id);
    engine::ClickUI(ui.app(), "btnPlay");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    play->onClick.RemoveAllListeners();
    // A page that registers again after clearing gets exactly one call.
    play->onClick.AddListener([this] { log.push_back("c"); });
    engine::ClickUI(ui.app(), "btnPlay");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
}

TEST_F(Clicks, AListenerThatThrowsIsLoggedAndTheFrameGoesOn) {
    enginetest::LogCapture logs;
    Button* play = button("Canvas/btnPlay");
    play->onClick.AddListener([] { throw std::runtime_error("no such page"); });
    play->onClick.AddListener([this] { log.push_back("never"); });
    // The click still counts as delivered although a listener threw. The exception ends the calls
    // for this click, so the second listener is not reached.
    EXPECT_TRUE(engine::ClickUI(ui.app(), "btnPlay"));
    // The log must carry both the exception's message and the path of the button, so that the
    // failing page can be found.
    EXPECT_EQ(logs.Count("no such page"), 1);
    EXPECT_EQ(logs.Count("Canvas/btnPlay"), 1);
    EXPECT_EQ(ui.app().engine().errorCount(), 1);
    EXPECT_TRUE(log.empty());
    // One more frame shows that the loop still runs after the error.
    ui.app().Step();
}

TEST_F(Clicks, ListenersMayDestroyTheirOwnPage) {
    button("Canvas/btnPlay")->onClick.AddListener([this] {
        // The running lambda is held by the onClick of the very object it destroys. The object
        // therefore has to last until the callback has returned; the entry pushed afterwards and
        // the lookup after the next step check both halves.
        engine::GameObject::Destroy(ui.Find("Canvas/btnPlay"));
        log.push_back("closed");
    });
    EXPECT_TRUE(engine::ClickUI(ui.app(), "btnPlay"));
    ui.app().Step();
    EXPECT_EQ(ui.app().Find("Canvas/btnPlay"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
}

TEST_F(Clicks, FindingByNameWantsOneMatch) {
    // Two objects are called "Label" and none "btnNothing"; both cases throw instead of picking
    // something. A full path tells the two labels apart.
    EXPECT_THROW(engine::ClickUI(ui.app(), "Label"), engine::EngineError);
    EXPECT_THROW(engine::ClickUI(ui.app(), "btnNothing"), engine::EngineError);
    EXPECT_NO_THROW(engine::FindUIObject("Canvas/Footer/Label"));
}

TEST_F(Clicks, ToggleFlipsAndTellsItsListeners) {
    Toggle* sound = ui.Find("Canvas/tglSound")->GetComponent<Toggle>();
    auto* check = ui.Find("Canvas/tglSound/Check")->GetComponent<engine::Image>();
    std::vector<bool> values;
    sound->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_TRUE(engine::ClickUI(ui.app(), "tglSound"));
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(check->enabled()) << "the check mark shows only while on";
    EXPECT_TRUE(engine::ClickUI(ui.app(), "tglSound"));
    sound->SetIsOn(true); // no change: no call
    // Changes the state and the check mark but calls no listener, so values keeps just the two
    // entries from the clicks.
    sound->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_FALSE(check->enabled());
    sound->interactable = false;
    // A locked toggle reports no click and keeps its state, like a locked button.
    EXPECT_FALSE(engine::ClickUI(ui.app(), "tglSound"));
    EXPECT_FALSE(sound->isOn());
}

} // namespace
