#pragma once
// The engine on the desktop backend, and its two ways of running: frames in real time until the
// window closes (vsync, or a frame cap when there is none; frame times clamped to 0.1 s), or
// offscreen frames of a fixed step until a moment whose picture is written to a PNG.
//
//     Sdl2App app{{.backend = {.offscreen = true}, .engine = {.assetsDir = dir, .dataDir = data}}};
//     app.engine().scenes().RequestLoad("GameScene");
//     app.Capture(4.5, "shot.png");

#include "engine/backend/sdl2/sdl2_backend.h"
#include "engine/loop/engine.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

struct Sdl2AppOptions {
    Sdl2Options backend;
    EngineOptions engine;
    /// Frames per second at most when the display does not pace them.
    int frameCap = 60;
};

class Sdl2App {
public:
    explicit Sdl2App(Sdl2AppOptions options);
    ~Sdl2App();
    Sdl2App(const Sdl2App&) = delete;
    Sdl2App& operator=(const Sdl2App&) = delete;

    Engine& engine() { return *m_engine; }
    Sdl2Backend& backend() { return *m_backend; }

    /// Runs frames until the window is closed.
    void Run();
    /// Runs frames of `dt` until `seconds` of real time have passed since the start, drawing only
    /// the last one, which goes to `file` through the engine's screenshot path. True when written.
    /// `beforeFrame` runs before each of them (scripted clicks find their buttons there).
    bool Capture(double seconds, const std::filesystem::path& file, double dt = 1.0 / 60,
                 const std::function<void()>& beforeFrame = {});

    static constexpr double kMaxFrameTime = 0.1;

private:
    Sdl2AppOptions m_options;
    std::unique_ptr<Sdl2Backend> m_backend;
    std::unique_ptr<Engine> m_engine;
};

} // namespace engine
