#pragma once
// The engine in a browser page, on the desktop backend (SDL2 draws into the page's canvas with
// WebGL and plays sound through Web Audio). The browser calls Frame at each animation frame;
// frame times are measured and clamped to 0.1 s as on the desktop, or fixed for a scripted run
// that must repeat the headless runner's frames exactly.
//
// When the page is hidden the browser stops animation frames: a frame is run at once then, so
// the game sees the focus go (and pauses) before it stands still.

#include "engine/backend/sdl2/sdl2_backend.h"
#include "engine/loop/engine.h"

#include <functional>
#include <memory>

namespace engine {

struct WebAppOptions {
    Sdl2Options backend;
    EngineOptions engine;
    /// Seconds per frame whatever the browser's pace; 0 measures them.
    double fixedDt = 0;
};

class WebApp {
public:
    explicit WebApp(WebAppOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    Engine& engine() { return *m_engine; }
    Sdl2Backend& backend() { return *m_backend; }

    /// One frame; `nowSeconds` is the page's clock.
    void Frame(double nowSeconds);
    /// Called before each frame with its dt (the runner's screenshots and checks).
    std::function<void(double dt)> beforeFrame;
    /// Frames per second over the last few seconds of measured frames.
    double framesPerSecond() const { return m_fps; }

    static constexpr double kMaxFrameTime = 0.1;

private:
    void OnHidden();

    WebAppOptions m_options;
    std::unique_ptr<Sdl2Backend> m_backend;
    std::unique_ptr<Engine> m_engine;
    double m_last = -1;
    double m_rateSince = -1;
    int m_rateFrames = 0;
    double m_fps = 0;
};

} // namespace engine
