// pillarclimb in a browser (build-web/index.html): the desktop game drawn into the page's canvas.
//
// The page's address takes the desktop's options: ?scene=GameScene&level=3&hero=2&seed=7&mute=1
// &overlay=1. A scripted run, as the browser test makes: ?taps=4.2%2B0.25x40 (the desktop's
// --taps), ?input=[…] (a list of input events as `pillarclimb sim --input` reads them: button
// presses by name), ?dt=0.0166667 (a fixed frame time, for the headless runner's exact frames),
// ?trace=1 (the runner's trace lines into Module.pillarTrace), ?shots=2.5,6 (pictures of the frames
// at these seconds into Module.pillarShots, as --screenshot --at draws them).

#include "app/desktop_runner.h"
#include "app/page_lines.h"
#include "app/sim_input.h"
#include "app/sim_requests.h"
#include "app/sim_trace.h"
#include "app/tap_times.h"

#include "engine/backend/web/page.h"
#include "engine/backend/web/web_app.h"
#include "engine/backend/web/web_storage.h"
#include "engine/base/log.h"
#include "engine/loop/clock.h"
#include "engine/loop/quit_request.h"
#include "engine/net/web_client.h"
#include "engine/ui/screen_capture.h"
#include "game/game_types.h"
#include "game/net/net_config.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kDataFolder = "/data"; // kept in IndexedDB
constexpr const char* kConfig = "/config/pillarclimb.toml";
constexpr const char* kPageConfig = "/tmp/pillarclimb.toml";

struct PageRun {
    app::DesktopOptions options;
    double fixedDt = 0;
    bool trace = false;
    std::vector<double> shots;
    size_t nextShot = 0;
    app::SimInput input;
    double heldSince = -1; // the page's clock when the frame began waiting for the network
    bool sceneChecked = false;
    engine::WebStorage storage{kDataFolder};
    std::unique_ptr<app::PageLines> lines;
    std::unique_ptr<engine::WebApp> app;
    std::unique_ptr<app::SimTrace> simTrace;
};

double Number(const char* name, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size())
        throw std::invalid_argument(std::string(name) + "=" + text + " is not a number");
    return value;
}

int Whole(const char* name, const std::string& text, int low, int high) {
    const double value = Number(name, text);
    if (value != static_cast<int>(value) || value < low || value > high)
        throw std::invalid_argument(std::string(name) + "=" + text + " is not a whole number from " +
                                    std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

bool Flag(const char* name) {
    const auto value = engine::page::Parameter(name);
    return value && *value != "0" && *value != "false";
}

void ReadOptions(PageRun& run) {
    using engine::page::Parameter;
    app::DesktopOptions& o = run.options;
    if (auto v = Parameter("scene")) o.scene = *v;
    if (auto v = Parameter("level")) o.level = Whole("level", *v, 1, 1000);
    if (auto v = Parameter("hero")) o.hero = Whole("hero", *v, 1, 2);
    if (auto v = Parameter("seed")) {
        size_t used = 0;
        try {
            if (!v->empty() && std::isdigit(static_cast<unsigned char>((*v)[0])))
                o.seed = std::stoull(*v, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != v->size())
            throw std::invalid_argument("seed=" + *v + " is not a whole number of 0 or more");
    }
    if (auto v = Parameter("taps")) o.taps = *v;
    if (auto v = Parameter("input")) {
        try {
            run.input.AddJson(*v, "input");
        } catch (const app::SimInputError& e) {
            throw std::invalid_argument(e.what());
        }
    }
    if (auto v = Parameter("dt")) {
        run.fixedDt = Number("dt", *v);
        if (run.fixedDt < 1e-4 || run.fixedDt > 1)
            throw std::invalid_argument("dt=" + *v + " is not from 0.0001 to 1");
    }
    if (auto v = Parameter("shots")) {
        std::stringstream list(*v);
        for (std::string moment; std::getline(list, moment, ',');) {
            const double at = Number("shots", moment);
            if (at < 0) throw std::invalid_argument("shots=" + *v + " holds a negative time");
            run.shots.push_back(at);
        }
        std::sort(run.shots.begin(), run.shots.end());
    }
    o.mute = Flag("mute");
    o.overlay = Flag("overlay");
    run.trace = Flag("trace");
}

// The page is served by the development server, which answers the game's requests too: its
// configuration's "{port}" is the page's own port.
void UseServedPort() {
    std::ifstream in(kConfig);
    if (!in)
        throw std::runtime_error(std::string("the configuration ") + kConfig +
                                 " is missing from the page's data");
    const int port = engine::page::ServedPort();
    std::ofstream out(kPageConfig);
    for (std::string line; std::getline(in, line);)
        out << (port > 0 && line.rfind("port", 0) == 0 ? "port = " + std::to_string(port) : line) << '\n';
    out.close();
    game::NetConfig::SetFile(kPageConfig);
    game::NetConfig::Current(); // a bad file is reported now, not at the first request
}

// Before each frame: the input's button presses whose time has come, and the pictures.
void WatchFrames(PageRun& run) {
    run.app->beforeFrame = [&run](double dt) {
        engine::Engine& engine = run.app->engine();
        run.input.Deliver(engine.clock().unscaledTime(), dt,
                          [&run](const engine::ScriptedInput& e) { run.app->backend().Schedule(e); });
        if (run.nextShot >= run.shots.size()) return;
        if (engine.clock().unscaledTime() + dt < run.shots[run.nextShot] - engine::Clock::kSlack) return;
        const int index = static_cast<int>(run.nextShot++);
        const std::string file = "/tmp/shot-" + std::to_string(index) + ".png";
        engine.Service<engine::ScreenCapture>().Capture(
            file, [file, index](bool ok) { engine::page::HandOverPicture(index, file, ok); });
    };
}

// A scripted run (a fixed frame time) repeats the runner's frames: as there, the next frame waits
// for the web requests in flight (at most app::kRequestWait), so that every reply comes in the
// frame after its request however the browser's network is paced.
bool HoldForRequests(PageRun& run, double now) {
    if (run.fixedDt <= 0) return false;
    engine::WebClient& web = run.app->engine().Service<engine::WebClient>();
    web.Poll();
    const double bound = std::chrono::duration<double>(app::kRequestWait).count();
    if (web.inFlight() == 0 || (run.heldSince >= 0 && now - run.heldSince >= bound)) {
        run.heldSince = -1;
        return false;
    }
    if (run.heldSince < 0) run.heldSince = now;
    return true;
}

void Frame(void* data) {
    auto& run = *static_cast<PageRun*>(data);
    const double now = emscripten_get_now() / 1000.0;
    try {
        run.storage.Tick(now);
        if (HoldForRequests(run, now)) return;
        run.app->Frame(now);
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        engine::page::Fail(std::string("the game stopped: ") + e.what());
        return;
    }
    engine::Engine& engine = run.app->engine();
    if (!std::exchange(run.sceneChecked, true) && engine.scenes().activeScene() != run.options.scene) {
        // Nothing to play: say so rather than show an empty canvas.
        emscripten_cancel_main_loop();
        engine::page::Fail("the scene '" + run.options.scene + "' did not load (the console says why)");
        return;
    }
    if (engine.Service<engine::QuitRequest>().requested()) {
        // A page cannot close its tab: the game stops, keeps what it stored, and says so.
        emscripten_cancel_main_loop();
        run.storage.Flush();
        engine::page::SetState("ended", 1);
        engine::page::Say("Thanks for playing! Reload the page to play again.");
        return;
    }
    engine::page::SetState("frame", static_cast<double>(engine.clock().frameCount()));
    engine::page::SetState("time", engine.clock().time());
    engine::page::SetState("fps", run.app->framesPerSecond());
    engine::page::SetState("errors", engine.errorCount());
}

void Start(PageRun& run) {
    try {
        const std::vector<double> taps = app::ParseTapTimes(run.options.taps);
        UseServedPort();
        engine::WebAppOptions a;
        a.backend.sound = !run.options.mute;
        a.engine.assetsDir = kAssets;
        a.engine.dataDir = run.storage.folder();
        a.engine.seed = run.options.seed ? *run.options.seed : std::random_device{}();
        a.fixedDt = run.fixedDt;
        run.app = std::make_unique<engine::WebApp>(a);
        if (run.trace) {
            run.lines = std::make_unique<app::PageLines>();
            run.simTrace = std::make_unique<app::SimTrace>(*run.lines, run.app->engine());
        }
        app::PrepareGame(run.app->engine(), run.options);
        run.app->engine().scenes().RequestLoad(run.options.scene);
        app::ScheduleTaps(run.app->backend(), taps);
        engine::Sdl2Backend& backend = run.app->backend();
        run.input.Schedule([&backend](const engine::ScriptedInput& e) { backend.Schedule(e); },
                           {backend.screenWidth() * 0.5f, backend.screenHeight() * 0.5f});
        WatchFrames(run);
    } catch (const std::exception& e) {
        engine::page::Fail(e.what());
        return;
    }
    engine::page::SetState("ready", 1);
    emscripten_set_main_loop_arg(&Frame, &run, 0, false);
}

} // namespace

int main() {
    game::RegisterGameTypes();
    static PageRun run; // lives as long as the page: the browser keeps calling its frames
    try {
        ReadOptions(run);
    } catch (const std::invalid_argument& e) {
        engine::page::Fail(std::string("the page's address: ") + e.what());
        return 0;
    }
    run.storage.Mount([] { Start(run); });
    return 0;
}
