// Presses, keys and focus as SDL reports them, through a window on SDL's "dummy" video driver:
// what the game's input sees, in which frame, at which position of the letterboxed view.

#include "../support.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/focus_pause.h"

#include <SDL.h>

#include <cstdlib>

using engine::KeyCode;

namespace {

// Writes what the pointer and keys did each frame.
class InputWatch : public engine::Component {
public:
    // Frames in which nothing happened add no entry, so positions in this list are not frame
    // numbers.
    std::vector<std::string> seen;
    void Update() override {
        // The order within an entry is fixed by the code and not by the events: a press and
        // release in one frame always read "down up ", with the space at the end.
        std::string s;
        if (engine::Input::GetMouseButtonDown(0)) s += "down ";
        if (engine::Input::GetMouseButtonUp(0)) s += "up ";
        if (engine::Input::GetKeyDown(KeyCode::Escape)) s += "back ";
        if (!s.empty()) seen.push_back(s);
    }
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
};

class DesktopInput : public ::testing::Test {
protected:
    enginetest::TestAssets assets;
    std::unique_ptr<engine::Sdl2App> app;
    InputWatch* watch = nullptr;

    void SetUp() override {
        // SDL reads the driver names when it starts its subsystems, so they must be set before the
        // app is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Sdl2AppOptions o;
        o.backend.width = 1000; // a square window: the 9:16 view is 563 x 1000, 218 pixels in
        o.backend.height = 1000;
        o.backend.sound = false;
        o.backend.assetsDir = PILLAR_BUILT_ASSETS;
        o.engine.assetsDir = assets.dir();
        o.engine.dataDir = assets.dir();
        app = std::make_unique<engine::Sdl2App>(o);
        watch = engine::GameObject::Create("watch")->AddComponent<InputWatch>();
        // A frame of zero length runs before a test pushes its first event, so the watch is
        // already in place.
        app->engine().Frame(0);
    }
    void TearDown() override {
        // The app closes while the driver name is still set and before assets, a member, deletes
        // the folder it was given.
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue, so passing the address of a local is fine. Nothing
        // is handled until the next Frame.
        SDL_PushEvent(&e);
    }
    // Takes window pixels counted from the top left, black bars included. With SDL_TOUCH_MOUSEID
    // as which, the event is marked as one that SDL made from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, so 0.5 is pixel 500 here.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    void Frame() { app->engine().Frame(1.0 / 60); }
    using Seen = std::vector<std::string>;
};

TEST_F(DesktopInput, PressAndReleaseInOneFrameAreBothSeenAtTheViewsPosition) {
    ASSERT_EQ(app->backend().screenWidth(), 563);
    ASSERT_EQ(app->backend().screenHeight(), 1000);
    // The view starts 218 pixels in, so x becomes 10. SDL counts y downwards and the engine
    // upwards: 1000 - 990 = 10.
    Mouse(SDL_MOUSEBUTTONDOWN, 218 + 10, 990);
    Mouse(SDL_MOUSEBUTTONUP, 218 + 10, 990);
    Frame();
    EXPECT_EQ(watch->seen, (Seen{"down up "}));
    // Origin at the bottom left of the view.
    EXPECT_EQ(app->engine().input().mousePosition(), (engine::Vector2{10, 10}));
    // A press on the black bars beside the view is nobody's.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
    Mouse(SDL_MOUSEBUTTONUP, 100, 500);
    Frame();
    EXPECT_EQ(watch->seen.size(), 1u);
}

TEST_F(DesktopInput, ATouchAndTheMousePressSdlMakesOfItAreOnePress) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // Both events describe the same touch at (500, 500) and must give a single "down".
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID);
    Frame();
    Finger(SDL_FINGERDOWN, 8, 0.6f, 0.6f); // a second finger is not the pointer
    Finger(SDL_FINGERUP, 8, 0.6f, 0.6f);
    Frame();
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 500, 500, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(watch->seen, (Seen{"down ", "up "}));
    // The second finger at 0.6 has not moved the pointer: it is still at 500 - 218 = 282.
    EXPECT_EQ(app->engine().input().mousePosition(), (engine::Vector2{500 - 218, 500}));
}

TEST_F(DesktopInput, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    // The key is released before the frame runs, and the press must be seen all the same.
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Frame();
    Key(SDL_KEYUP, SDLK_AC_BACK);
    Frame();
    EXPECT_EQ(watch->seen, (Seen{"back ", "back "}));
}

TEST_F(DesktopInput, LosingFocusOrMinimisingPausesAndReachesTheComponents) {
    auto& pause = app->engine().Service<engine::FocusPause>();
    bool inRun = true;
    pause.runInProgress = [&] { return inRun; };
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // There are now two reasons to be away, and regaining focus clears just one of them. The
    // components still hear a single "blur" and a single "focus".
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED); // still minimised: still away
    Frame();
    EXPECT_EQ(pause.state(), engine::FocusPause::State::Unfocused);
    Window(SDL_WINDOWEVENT_RESTORED);
    Frame();
    // Coming back during a run does not resume by itself: the game waits for a tap, which restores
    // the time scale and is then used up, so seen gets no "down up ".
    EXPECT_TRUE(pause.waitingForTap());
    // The tap that continues does not reach the game.
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 500);
    Mouse(SDL_MOUSEBUTTONUP, 500, 500);
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(watch->seen, (Seen{"blur", "focus"}));
}

TEST_F(DesktopInput, F1ShowsTheOverlayWhoseButtonsKeepTheirPresses) {
    auto& overlay = app->engine().Service<engine::DebugOverlay>();
    int drawn = 0;
    overlay.AddPanel("test", [&](engine::DebugGui& gui) {
        ++drawn;
        // The rectangle is counted from the top left of the view, so the press at (50, 50) falls
        // inside it and the one at y = 500 below it.
        gui.Button("Clear Log", {0, 0, 200, 100}, 40);
    });
    Key(SDL_KEYDOWN, SDLK_F1);
    Key(SDL_KEYUP, SDLK_F1);
    Frame();
    EXPECT_TRUE(overlay.visible());
    EXPECT_EQ(drawn, 1);
    Mouse(SDL_MOUSEBUTTONDOWN, 218 + 50, 50); // on the button
    Mouse(SDL_MOUSEBUTTONUP, 218 + 50, 50);
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 218 + 50, 500); // below it: the game's
    Mouse(SDL_MOUSEBUTTONUP, 218 + 50, 500);
    Frame();
    // Just one entry for two presses: the overlay kept the one on its button.
    EXPECT_EQ(watch->seen, (Seen{"down up "}));
    Key(SDL_KEYDOWN, SDLK_F1);
    Frame();
    EXPECT_FALSE(overlay.visible());
    // The panel was drawn in the frame that opened the overlay and in the two with presses; the
    // frame that handles the second F1 already draws nothing.
    EXPECT_EQ(drawn, 3) << "a hidden overlay draws nothing";
}

TEST_F(DesktopInput, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // The quit event is queued before the loop starts. If it were not handled, Run would not
    // return and the test would hang instead of failing.
    app->Run(); // returns at once
    EXPECT_TRUE(app->backend().quitRequested());
}

} // namespace
