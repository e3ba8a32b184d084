// The pause while the window is in the background, the debug overlay's panels and the
// screenshot requests of a backend that draws nothing.

#include "ui_support.h"

#include "engine/audio/audio_clip.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/focus_pause.h"
#include "engine/ui/recording_debug_gui.h"
#include "engine/ui/screen_capture.h"

using engine::FocusPause;

namespace {

// Drives the pause by calling OnFocusChanged as a window would and reads the result from the
// global time scale, the headless audio and the service's own state. The fixture's inRun answers
// the question whether a run is in progress, and a test may change it between losing and regaining
// focus. The tests after the fixture make their own app: they draw debug panels into a recording
// gui and follow screenshot requests through their callback and queue.
class FocusPauseTest : public ::testing::Test {
protected:
    enginetest::TestAssets assets;
    engine::HeadlessApp app{assets.Options()};
    // Members are built in the order they are declared, so this reference must come after app, and
    // app after the assets whose options it takes.
    FocusPause& pause = app.engine().Service<FocusPause>();
    bool inRun = false;

    void SetUp() override {
        // The callback reads inRun at the moment it is asked, so a later change by the test is
        // seen.
        pause.runInProgress = [this] { return inRun; };
        app.Step();
    }
    bool soundPaused() { return app.backend().headlessAudio().paused(); }
};

TEST_F(FocusPauseTest, OutsideARunTheGameGoesOnWhenFocusReturns) {
    // A scale other than 1 shows that the earlier value is brought back and not simply reset to
    // normal speed.
    engine::Time::SetTimeScale(0.5f);
    pause.OnFocusChanged(false);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(soundPaused());
    const double before = app.time();
    app.RunFor(1);
    // Exact comparison is right here: with a scale of 0 the second that passes adds nothing at
    // all.
    EXPECT_EQ(app.time(), before) << "game time stands still in the background";
    pause.OnFocusChanged(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(soundPaused());
    EXPECT_EQ(pause.state(), FocusPause::State::Running);
}

TEST_F(FocusPauseTest, DuringARunItWaitsForATapThatOnlyContinues) {
    inRun = true;
    pause.OnFocusChanged(false);
    pause.OnFocusChanged(false); // minimised after losing focus: still one pause
    // The second loss must not store the pause's own scale of 0 as the one to return to, or the
    // tap below could not set time going again.
    pause.OnFocusChanged(true);
    EXPECT_TRUE(pause.waitingForTap());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(soundPaused());
    // Losing focus again while waiting keeps the time scale from before the first loss.
    pause.OnFocusChanged(false);
    pause.OnFocusChanged(true);
    EXPECT_TRUE(pause.waitingForTap());
    EXPECT_TRUE(pause.OnPointerDown()) << "the tap is used up";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(soundPaused());
    EXPECT_FALSE(pause.OnPointerDown()) << "later taps are the game's";
}

TEST_F(FocusPauseTest, ARunThatEndedInTheBackgroundNeedsNoTap) {
    inRun = true;
    pause.OnFocusChanged(false);
    // The run ends after focus was lost, so the decision to wait for a tap has to be made on the
    // return.
    inRun = false;
    pause.OnFocusChanged(true);
    EXPECT_FALSE(pause.waitingForTap());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(FocusPauseTest, AGameThatPausedItselfStaysPaused) {
    engine::Time::SetTimeScale(0); // the continue video
    pause.OnFocusChanged(false);
    pause.OnFocusChanged(true);
    // The scale found at the loss was already 0, and the return brings back that value, not 1.
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(FocusPauseTest, SwitchedOffItLeavesTimeAlone) {
    pause.enabled = false;
    pause.OnFocusChanged(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(soundPaused());
}

TEST(DebugOverlayPanels, DrawInOrderAndAFailingPanelDoesNotStopTheOthers) {
    enginetest::TestAssets assets;
    engine::HeadlessApp app(assets.Options());
    auto& overlay = app.engine().Service<engine::DebugOverlay>();
    EXPECT_FALSE(overlay.visible());
    std::string buffer = "line";
    overlay.AddPanel("log", [&](engine::DebugGui& gui) {
        if (gui.Button("Clear Log", {0, 0, 200, 100}, 40)) buffer.clear();
        gui.Label(buffer, {0, 100, 1080, 1920}, 40);
    });
    // AddPanel returns a number, which is what RemovePanel takes further down.
    const int broken =
        overlay.AddPanel("broken", [](engine::DebugGui&) { throw std::runtime_error("bad panel"); });
    overlay.AddPanel("fps", [](engine::DebugGui& gui) { gui.Label("FPS: 60", {200, 0, 200, 100}, 40); });
    enginetest::LogCapture logs;
    engine::RecordingDebugGui gui;
    // Draw is called directly and records its items although the overlay is not shown; showing it
    // matters to pointer presses.
    overlay.Draw(gui);
    // The button and label of the first panel and the label of the last. The panel that throws
    // adds no item and leaves one log line.
    ASSERT_EQ(gui.items().size(), 3u);
    EXPECT_EQ(gui.items()[1].text, "line");
    EXPECT_EQ(gui.items()[2].text, "FPS: 60");
    EXPECT_EQ(logs.Count("bad panel"), 1);

    overlay.RemovePanel(broken);
    gui.Clear();
    // The press is set before drawing, because a panel learns of it from the return value of
    // Button during the next Draw.
    gui.Press("Clear Log");
    overlay.Draw(gui);
    EXPECT_EQ(buffer, "");
    // Presses on its buttons belong to the overlay only while it is shown.
    EXPECT_FALSE(overlay.TakesPointerAt(50, 50));
    overlay.Toggle();
    // The point lies in the button's rectangle, 200 wide and 100 high from the corner; the point
    // at y 500 meets only the log label.
    EXPECT_TRUE(overlay.TakesPointerAt(50, 50));
    EXPECT_FALSE(overlay.TakesPointerAt(50, 500)) << "labels let presses through";
}

TEST(ScreenCaptureRequests, HeadlessAnswersAtOnceThatNothingWasWritten) {
    enginetest::TestAssets assets;
    engine::HeadlessApp app(assets.Options());
    int answers = 0;
    // Starts as true, so the false expected below can only come from the callback.
    bool written = true;
    engine::ScreenCapture::CaptureScreenshot("shot.png", [&](bool ok) {
        ++answers;
        written = ok;
    });
    // No frame is stepped in between, so the answer must have come before the call returned.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(written);
    auto& capture = app.engine().Service<engine::ScreenCapture>();
    // With support switched on a request is queued for a backend to collect. TakePending hands the
    // queue over and empties it, and a relative file name has by then been placed in the data
    // folder.
    capture.SetSupported(true);
    capture.Capture("shot.png");
    const auto pending = capture.TakePending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, app.options().dataDir / "shot.png");
    EXPECT_TRUE(capture.TakePending().empty());
}

} // namespace
