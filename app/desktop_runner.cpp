#include "app/desktop_runner.h"

#include "app/logw_panel.h"
#include "app/sim_bot.h"
#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/base/log.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/focus_pause.h"
#include "game/core/singleton.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace app {

namespace {

// Until the game takes the options itself: moves the level model forward to the level asked for
// (unlocking the levels on the way, as playing them would) and chooses the hero.
void ApplyThroughModels(engine::Engine&, const LaunchOptions& o) {
    if (o.level) {
        game::LevelModel& levels = game::LevelModel::Instance();
        const int want = *o.level - 1;
        if (want >= levels.LevelCount()) {
            engine::Log::Warn("--level {}: there are {} levels", *o.level, levels.LevelCount());
        } else {
            for (int before = -1; levels.GetCurrentIndex() < want && levels.GetCurrentIndex() != before;) {
                before = levels.GetCurrentIndex();
                levels.GotoNextLevel();
            }
            if (levels.GetCurrentIndex() != want)
                engine::Log::Warn("--level {}: level {} is already reached; playing it", *o.level,
                                  levels.GetCurrentIndex() + 1);
        }
    }
    if (o.hero) game::HeroModel::Instance().SelectedHero(*o.hero - 1);
}

} // namespace

LaunchHook& GameLaunchHook() {
    static LaunchHook hook = ApplyThroughModels;
    return hook;
}

void AddDesktopOptions(CLI::App& cli, DesktopOptions& o) {
    cli.add_option("--scene", o.scene, "scene to open")->capture_default_str();
    cli.add_option("--level", o.level, "level to play (1 is the first)")->check(CLI::PositiveNumber);
    cli.add_option("--hero", o.hero, "hero to climb with (1 or 2)")->check(CLI::Range(1, 2));
    cli.add_option("--width", o.width, "window width (screenshot width: 1080 when not given)")
        ->check(CLI::Range(90, 16384));
    cli.add_option("--height", o.height, "window height (screenshot height: 1920 when not given)")
        ->check(CLI::Range(160, 16384));
    auto* shot = cli.add_option("--screenshot", o.screenshot,
                                "draw the scene offscreen and write the frame at --at seconds to this PNG");
    cli.add_option("--at", o.at, "seconds into the scene of the screenshot")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str()
        ->needs(shot);
    cli.add_option(
        "--taps", o.taps,
        "tap the middle of the screen at these seconds: START or START+EVERYxCOUNT, comma-separated "
        "(4.2+0.25x40 is 40 taps a quarter second apart from 4.2 s on)");
    cli.add_flag("--bot", o.bot, "screenshots: let the playing bot play up to the moment of the picture")
        ->needs(shot);
    cli.add_option("--seed", o.seed, "seed of the random numbers (default: a new one; 1 for screenshots)");
    cli.add_flag("--no-vsync", o.noVsync, "do not wait for the display; cap the frame rate instead");
    cli.add_option("--fps", o.fps, "frame rate cap without vsync")
        ->check(CLI::Range(10, 1000))
        ->capture_default_str();
    cli.add_flag("--mute", o.mute, "no sound");
    cli.add_flag("--overlay", o.overlay, "start with the debug overlay shown (F1 shows and hides it)");
    cli.add_option("--data-dir", o.dataDir,
                   "preferences folder (default: $XDG_DATA_HOME/pillarclimb; a fresh one for screenshots)");
    cli.add_option("--assets", o.assetsDir, "built assets folder");
    AddSdkOptions(cli, o.sdk);
}

namespace {

std::filesystem::path UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "pillarclimb";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "pillarclimb";
    return std::filesystem::current_path() / "pillarclimb-data";
}

std::filesystem::path FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pillarclimb-shot-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary data folder under " + pattern);
    return pattern;
}

void Wire(engine::Engine& engine, const DesktopOptions& o) {
    // A run in progress keeps the game paused after the window comes back, until a tap.
    engine.Service<engine::FocusPause>().runInProgress = [] {
        const game::ClimbManager* climb = game::ClimbManager::GetInstance();
        return climb && climb->GetIsPlaying();
    };
    AddLogwPanel(engine);
    engine.Service<engine::DebugOverlay>().SetVisible(o.overlay);
    const LaunchOptions launch{o.scene, o.level, o.hero};
    if (GameLaunchHook())
        GameLaunchHook()(engine, launch);
    else if (o.level || o.hero)
        engine::Log::Warn("--level and --hero are not applied: the game does not take them yet");
}

// The bot plays the same moment headless first (same seed, step and screen); its taps are then
// replayed in the picture's run, which therefore shows what the bot's run showed.
std::vector<double> BotTaps(const DesktopOptions& o, const engine::Sdl2AppOptions& a, double until) {
    engine::HeadlessOptions h;
    h.seed = a.engine.seed;
    h.assetsDir = a.engine.assetsDir;
    engine::Sdl2Backend::OffscreenView(a.backend, h.screenWidth, h.screenHeight);
    std::vector<double> taps;
    {
        engine::HeadlessApp headless(h);
        if (GameLaunchHook()) GameLaunchHook()(headless.engine(), {o.scene, o.level, o.hero});
        headless.engine().scenes().RequestLoad(o.scene);
        SimBot bot;
        headless.Step(); // the first frame takes no time, as in the picture's run
        while (headless.realTime() + h.dt < until - engine::Clock::kSlack) {
            bot.Act(headless);
            headless.Step();
            if (headless.engine().input().GetMouseButtonDown(0)) taps.push_back(headless.realTime());
        }
        game::SingletonRegistry::ResetAll(); // the picture's run starts from fresh game state
    }
    return taps;
}

} // namespace

std::vector<double> ParseTaps(const std::string& text) {
    std::vector<double> taps;
    size_t from = 0;
    while (from < text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string group = text.substr(from, comma - from);
        double start = 0, every = 0;
        int count = 1;
        char plus = 0, times = 0, rest = 0;
        const int read =
            std::sscanf(group.c_str(), "%lf%c%lf%c%d%c", &start, &plus, &every, &times, &count, &rest);
        const bool single = read == 1;
        const bool series =
            read == 5 && plus == '+' && times == 'x' && every > 0 && count > 0 && count <= 100000;
        if ((!single && !series) || start < 0)
            throw std::invalid_argument("--taps: '" + group + "' is not START or START+EVERYxCOUNT");
        for (int i = 0; i < count; ++i) taps.push_back(start + every * i);
        from = comma + 1;
    }
    std::sort(taps.begin(), taps.end());
    return taps;
}

int RunDesktop(const DesktopOptions& o) {
    const bool shot = !o.screenshot.empty();
    std::vector<double> taps;
    std::optional<game::StandInScript> sdkScript;
    try {
        taps = ParseTaps(o.taps);
        sdkScript = ReadSdkScript(o.sdk);
    } catch (const std::exception& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        return 2;
    }
    std::filesystem::path dataDir = o.dataDir;
    bool ownsData = false;
    try {
        if (dataDir.empty() && shot) dataDir = FreshDataDir(), ownsData = true;
        if (dataDir.empty()) dataDir = UserDataDir();
        std::filesystem::create_directories(dataDir);

        engine::Sdl2AppOptions a;
        a.backend.offscreen = shot;
        a.backend.width = o.width;
        a.backend.height = o.height;
        a.backend.vsync = !o.noVsync;
        a.backend.sound = !o.mute;
        a.frameCap = o.fps;
        a.engine.assetsDir = o.assetsDir.empty() ? engine::HeadlessApp::DefaultAssetsDir()
                                                 : std::filesystem::path(o.assetsDir);
        a.engine.dataDir = dataDir;
        a.engine.seed = o.seed ? *o.seed : shot ? 1 : std::random_device{}();
        game::RegisterGameTypes();
        if (o.bot) {
            const std::vector<double> played = BotTaps(o, a, o.at);
            taps.insert(taps.end(), played.begin(), played.end());
        }

        int status = 0;
        {
            engine::Sdl2App app(a);
            Wire(app.engine(), o);
            if (sdkScript) StartStandInSdk(std::move(*sdkScript));
            app.engine().scenes().RequestLoad(o.scene);
            const engine::Vector2 centre{app.backend().screenWidth() * 0.5f,
                                         app.backend().screenHeight() * 0.5f};
            for (double t : taps) {
                app.backend().Schedule({t, engine::ScriptedInput::Kind::Down, centre});
                app.backend().Schedule({t, engine::ScriptedInput::Kind::Up, centre});
            }
            if (shot) {
                if (!app.Capture(o.at, o.screenshot)) status = 1;
                if (app.engine().scenes().activeScene() != o.scene) {
                    std::cerr << "pillarclimb: the scene '" << o.scene << "' did not load (see the log)\n";
                    status = 1;
                }
            } else {
                app.Run();
            }
            if (app.engine().errorCount() > 0 && shot) status = 1;
        }
        if (ownsData) std::filesystem::remove_all(dataDir);
        return status;
    } catch (const std::exception& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        if (ownsData) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
        return 1;
    }
}

} // namespace app
