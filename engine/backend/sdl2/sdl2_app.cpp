/*
 * Builds the SDL backend and the engine on top of it, then drives frames in one of two ways. Run
 * measures real time and sleeps when the display does not set the pace, until the backend or the
 * QuitRequest service asks to end. Capture ignores real time and steps by a fixed dt up to the
 * wanted moment.
 */
#include "engine/backend/sdl2/sdl2_app.h"

#include "engine/base/log.h"
#include "engine/loop/quit_request.h"
#include "engine/ui/screen_capture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;
constexpr int kBackgroundFps = 20; // unfocused: the game stands still, keep drawing cheap
} // namespace

Sdl2App::Sdl2App(Sdl2AppOptions options) : m_options(std::move(options)) {
    if (m_options.backend.assetsDir.empty()) m_options.backend.assetsDir = m_options.engine.assetsDir;
    // The engine takes a reference to the backend, so the backend comes first; Attach then gives
    // the backend its engine.
    m_backend = std::make_unique<Sdl2Backend>(m_options.backend);
    m_engine = std::make_unique<Engine>(m_options.engine, *m_backend);
    m_backend->Attach(*m_engine);
}

Sdl2App::~Sdl2App() {
    m_engine.reset(); // components still see the backend while they are destroyed
    m_backend.reset();
}

void Sdl2App::Run() {
    const int cap = std::max(1, m_options.frameCap);
    auto last = SteadyClock::now();
    // Some drivers claim vsync and do not wait: then the cap paces the frames after all.
    bool paced = m_backend->vsync();
    int quickFrames = 0;
    auto rateSince = last;
    int rateFrames = 0;
    const QuitRequest& quit = m_engine->Service<QuitRequest>();
    while (!m_backend->quitRequested() && !quit.requested()) {
        const auto start = SteadyClock::now();
        // A long stall is cut to kMaxFrameTime: after 3 seconds away the game moves on by 0.1.
        const double dt = std::min(std::chrono::duration<double>(start - last).count(), kMaxFrameTime);
        last = start;
        m_engine->Frame(dt);
        // The comma counts every frame before the five-second test is made.
        if (++rateFrames, start - rateSince >= std::chrono::seconds(5)) {
            Log::Debug("{:.1f} frames per second",
                       rateFrames / std::chrono::duration<double>(start - rateSince).count());
            rateSince = start;
            rateFrames = 0;
        }

        // Frames shorter than half the cap's interval are suspicious: at a cap of 60, under about
        // 8.3 ms. The 31st switches to sleeping for the rest of the run.
        if (paced && dt > 0 && dt < 0.5 / cap && ++quickFrames > 30) {
            Log::Info("the display does not pace frames: capping at {} per second", cap);
            paced = false;
        }
        const int fps = m_backend->hasFocus() ? cap : std::min(cap, kBackgroundFps);
        if (!paced || !m_backend->hasFocus()) {
            // Measured from the frame's start, so its work counts towards the wait: at 60 per
            // second, 5 ms of work leaves about 11.7 ms of sleep.
            const auto next = start + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
}

bool Sdl2App::Capture(double seconds, const std::filesystem::path& file, double dt,
                      const std::function<void()>& beforeFrame) {
    m_backend->SetDrawing(false);
    // The loop stops one step short so that the captured frame lands on the moment. On a fresh
    // engine, 2 seconds at a dt of 0.5 runs frames at 0, 0.5, 1 and 1.5, then captures at 2.
    const double until = seconds - Clock::kSlack;
    auto frame = [&] {
        if (beforeFrame) beforeFrame();
        m_engine->Frame(dt);
    };
    frame(); // the first frame takes no time
    while (m_engine->clock().unscaledTime() + dt < until) frame();
    bool written = false;
    // Requested before the last frame; the result stays false unless the callback has run by the
    // time that frame returns.
    m_engine->Service<ScreenCapture>().Capture(std::filesystem::absolute(file),
                                               [&](bool ok) { written = ok; });
    frame();
    m_backend->SetDrawing(true);
    return written;
}

} // namespace engine
