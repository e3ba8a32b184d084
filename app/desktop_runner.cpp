/*
 * Runs the desktop command from its parsed options, either in a window or offscreen up to one
 * moment that is written as a PNG. RunDesktop first checks what it can without an engine, then
 * settles the data folder and seed, builds the app and hands it to PrepareGame before a scene is
 * requested. The order matters: presets go into the preferences before the models read them, and
 * the launch hook runs before the scene load. With --bot, a headless run comes first and leaves
 * only its tap times, which join those of --taps. Bad options end in status 2, other failures in
 * 1.
 */
#include "app/desktop_runner.h"

#include "app/launch_presets.h"
#include "app/level_option.h"
#include "app/load_error_screen.h"
#include "app/logw_panel.h"
#include "app/option_error.h"
#include "app/run_errors.h"
#include "app/sim_bot.h"
#include "app/sim_input.h"
#include "app/sim_requests.h"
#include "app/tap_times.h"
#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/base/log.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/focus_pause.h"
#include "game/core/core_errors.h"
#include "game/core/singleton.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/game_types.h"
#include "game/net/net_config.h"
#include "game/world/climb_manager.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace app {

namespace {

// Until the game takes the options itself: makes the level asked for current and chooses the hero.
void ApplyThroughModels(engine::Engine&, const LaunchOptions& o) {
    // An impossible level throws OptionError from here, which RunDesktop turns into exit status 2.
    if (o.level) MakeLevelCurrent(*o.level);
    // The option counts heroes from 1 and the model from 0, so --hero 2 selects 1.
    if (o.hero) game::HeroModel::Instance().SelectedHero(*o.hero - 1);
}

} // namespace

// The hook is built on the first call and handed out by reference, so assigning to the result
// replaces it for the bot's run and the real run alike. Both callers test it first, so an empty
// function is allowed.
LaunchHook& GameLaunchHook() {
    static LaunchHook hook = ApplyThroughModels;
    return hook;
}

// Binds each flag to a field of `o`, which must therefore live until the parse is done. The checks
// given here run inside the parse, so their failures surface as CLI::ParseError in main and not in
// RunDesktop.
void AddDesktopOptions(CLI::App& cli, DesktopOptions& o) {
    cli.add_option("--scene", o.scene, "scene to open")->capture_default_str();
    // No range here: the number of levels is known only once the level table is read, so
    // MakeLevelCurrent checks it.
    cli.add_option("--level", o.level, "level to play (1 is the first)");
    cli.add_option("--hero", o.hero, "hero to climb with (1 or 2)")->check(CLI::Range(1, 2));
    // The range applies to a value that is given; without the option the field keeps 0, which lies
    // outside the range and so can only mean "not given".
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
    // Kept as text and parsed by ParseTapTimes in RunDesktop. It does not need --screenshot, so
    // taps can be scripted in a window too.
    cli.add_option(
        "--taps", o.taps,
        "tap the middle of the screen at these seconds: START or START+EVERYxCOUNT, comma-separated "
        "(4.2+0.25x40 is 40 taps a quarter second apart from 4.2 s on)");
    // The pointer is kept so that --input can exclude the bot: the moves come from one or the
    // other.
    auto* bot =
        cli.add_flag("--bot", o.bot, "screenshots: let the playing bot play up to the moment of the picture")
            ->needs(shot);
    cli.add_option("--input", o.inputFile,
                   "screenshots: a JSON list of input events (as pillarclimb sim --input)")
        ->needs(shot)
        ->excludes(bot);
    // Only collected here; PresetPreference checks the form later, when there is an engine whose
    // preferences can take the value.
    cli.add_option("--set", o.sets,
                   "screenshots: preset a stored preference: KEY=int:5 or KEY=str:abc (repeatable)")
        ->needs(shot);
    cli.add_option("--game-times", o.gameTimes, "screenshots: games already played in this process")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    // Three cases: 0 and 1 are scheduled as an event at time 0, and without the option nothing is
    // scheduled, so the backend keeps its own state.
    cli.add_option("--reachable", o.reachable, "screenshots: network reachable (1) or not (0)")
        ->check(CLI::Range(0, 1))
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

// Takes the first base folder that is set, where an empty variable counts as unset. With only
// HOME=/home/me the result is /home/me/.local/share/pillarclimb. The path is only built here;
// RunDesktop creates the folder.
std::filesystem::path UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "pillarclimb";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "pillarclimb";
    return std::filesystem::current_path() / "pillarclimb-data";
}

// Gives a screenshot preferences of its own, so that a player's stored progress neither shapes the
// picture nor is changed by it. The caller has to delete the folder.
std::filesystem::path FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pillarclimb-shot-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in this very buffer, so after success `pattern`
    // is the path of the new folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary data folder under " + pattern);
    return pattern;
}

// One source of presets for the bot's run and the picture's run, which must start alike.
LaunchPresets Presets(const DesktopOptions& o) {
    return {o.sets, o.gameTimes, o.reachable};
}

} // namespace

void PrepareGame(engine::Engine& engine, const DesktopOptions& o) {
    // A run in progress keeps the game paused after the window comes back, until a tap.
    engine.Service<engine::FocusPause>().runInProgress = [] {
        const game::ClimbManager* climb = game::ClimbManager::GetInstance();
        return climb && climb->GetIsPlaying();
    };
    AddLogwPanel(engine);
    engine.Service<engine::DebugOverlay>().SetVisible(o.overlay);
    ApplyPresets(Presets(o));     // before the models read the preferences
    game::LevelModel::Instance(); // the level table, read before the scene: it may be the error
    const LaunchOptions launch{o.scene, o.level, o.hero};
    // With the hook emptied, the options would be dropped silently, hence the warning when one of
    // them was given.
    if (GameLaunchHook())
        GameLaunchHook()(engine, launch);
    else if (o.level || o.hero)
        engine::Log::Warn("--level and --hero are not applied: the game does not take them yet");
}

namespace {

// The picture goes into a folder that exists, as a PNG: a mistyped folder is an error, not a new
// folder.
void CheckScreenshotFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Lower-cased so that shot.PNG passes too. The unsigned char parameter matters: std::tolower
    // is undefined for negative values, which plain char can give for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension != ".png")
        throw OptionError("--screenshot " + file.string() +
                          ": the picture is a PNG file; give a name ending in .png");
    // A bare name such as shot.png has an empty parent path, which is no directory; "." makes it
    // mean the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::is_directory(folder))
        throw OptionError("--screenshot " + file.string() + ": there is no folder " + folder.string());
}

// The bot plays the same moment headless first (same seed, step and screen); its taps are then
// replayed in the picture's run, which therefore shows what the bot's run showed.
std::vector<double> BotTaps(const DesktopOptions& o, const engine::Sdl2AppOptions& a, double until) {
    engine::HeadlessOptions h;
    h.seed = a.engine.seed;
    h.assetsDir = a.engine.assetsDir;
    // Takes the size the offscreen view will have, so the bot plays on the same screen as the
    // picture's run.
    engine::Sdl2Backend::OffscreenView(a.backend, h.screenWidth, h.screenHeight);
    std::vector<double> taps;
    {
        engine::HeadlessApp headless(h);
        ApplyPresets(Presets(o));
        // The bot's engine does not pass through PrepareGame, so presets, reachability and the
        // launch hook are applied here by hand, in the same order before the scene load.
        if (o.reachable)
            headless.backend().Schedule({0, engine::ScriptedInput::Kind::Reachable, {}, *o.reachable != 0});
        if (GameLaunchHook()) GameLaunchHook()(headless.engine(), {o.scene, o.level, o.hero});
        headless.engine().scenes().RequestLoad(o.scene);
        SimBot bot;
        headless.Step(); // the first frame takes no time, as in the picture's run
        // Stops before the step that would reach `until`; the slack keeps rounding from letting
        // one more through. With steps of 1/60 s and `until` 1, the last frame is at 59/60 s.
        while (headless.realTime() + h.dt < until - engine::Clock::kSlack) {
            bot.Act(headless);
            AwaitRequests(headless.engine());
            headless.Step();
            // The time is read after the step, so it is that of the frame in which the game saw
            // the press, and the replay presses at that same time.
            if (headless.engine().input().GetMouseButtonDown(0)) taps.push_back(headless.realTime());
        }
        // Done inside the block, while the headless engine still exists.
        game::SingletonRegistry::ResetAll(); // the picture's run starts from fresh game state
    }
    return taps;
}

} // namespace

void ScheduleTaps(engine::Sdl2Backend& backend, const std::vector<double>& taps) {
    const engine::Vector2 centre{backend.screenWidth() * 0.5f, backend.screenHeight() * 0.5f};
    for (double t : taps) {
        // Down is scheduled before the Up of the same time, so a tap has no length.
        backend.Schedule({t, engine::ScriptedInput::Kind::Down, centre});
        backend.Schedule({t, engine::ScriptedInput::Kind::Up, centre});
    }
}

// Works in two stages: options that can be judged alone are checked first, so a mistake there
// leaves no folder behind and opens no window; the rest runs under handlers that also clear away a
// temporary data folder.
int RunDesktop(const DesktopOptions& o) {
    const bool shot = !o.screenshot.empty();
    std::vector<double> taps;
    SimInput input;
    std::optional<game::StandInScript> sdkScript;
    try {
        taps = ParseTapTimes(o.taps);
        if (!o.inputFile.empty()) input.AddFile(o.inputFile);
        // Checked before the run, so a mistyped name does not cost a whole played scene.
        if (shot) CheckScreenshotFile(o.screenshot);
        sdkScript = ReadSdkScript(o.sdk);
    } catch (const OptionError& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        return 2;
    } catch (const SimInputError& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) { // the SDK options and script
        std::cerr << "pillarclimb: " << e.what() << "\n";
        return 2;
    }
    std::filesystem::path dataDir = o.dataDir;
    // True only for a folder made by FreshDataDir. It guards every removal below, so a folder
    // named by --data-dir or the player's own is not deleted.
    bool ownsData = false;
    try {
        // The flag is set after FreshDataDir returns; if that throws, there is nothing to remove.
        if (dataDir.empty() && shot) dataDir = FreshDataDir(), ownsData = true;
        if (dataDir.empty()) dataDir = UserDataDir();
        std::filesystem::create_directories(dataDir);

        engine::Sdl2AppOptions a;
        a.backend.offscreen = shot;
        a.backend.width = o.width;
        a.backend.height = o.height;
        a.backend.vsync = !o.noVsync;
        a.backend.sound = !o.mute;
        a.backend.loopbackReachesServer = game::NetConfig::Current().ServerOnThisMachine();
        a.frameCap = o.fps;
        a.engine.assetsDir = o.assetsDir.empty() ? engine::HeadlessApp::DefaultAssetsDir()
                                                 : std::filesystem::path(o.assetsDir);
        a.engine.dataDir = dataDir;
        // A given seed wins; otherwise screenshots use 1, so they can be repeated, and a window
        // gets a new seed each time.
        a.engine.seed = o.seed ? *o.seed : shot ? 1 : std::random_device{}();
        game::RegisterGameTypes();
        // Needs the seed, assets folder and view options filled in above, since BotTaps copies
        // them.
        if (o.bot) {
            const std::vector<double> played = BotTaps(o, a, o.at);
            taps.insert(taps.end(), played.begin(), played.end());
        }

        int status = 0;
        {
            engine::Sdl2App app(a);
            // Declared after `app` so that it is destroyed first: its destructor still reaches
            // into the engine. It is created before PrepareGame to catch errors logged there as
            // well.
            const RunErrors runErrors(app.engine());
            // A screenshot has nobody to read a message in the window; its scene failure is
            // reported through `runErrors` below.
            if (!shot) ShowSceneLoadErrors(app.engine());
            try {
                PrepareGame(app.engine(), o);
                StartSdk(o.sdk, std::move(sdkScript));
                app.engine().scenes().RequestLoad(o.scene);
            } catch (const game::DataTableError& e) {
                // In a window the unreadable table is shown and the app goes on to Run, so the
                // player can read it; a screenshot gives up instead. Other errors, such as an
                // OptionError for the level, pass through to the outer handlers in both cases.
                if (shot) throw;
                engine::Log::Error("{}", e.what());
                ShowLoadError(app.engine(), e.what()); // and no scene: it would be built from nothing
            }
            ScheduleTaps(app.backend(), taps);
            const engine::Vector2 centre{app.backend().screenWidth() * 0.5f,
                                         app.backend().screenHeight() * 0.5f};
            const SimInput::Scheduler schedule = [&app](const engine::ScriptedInput& e) {
                app.backend().Schedule(e);
            };
            if (o.reachable) schedule({0, engine::ScriptedInput::Kind::Reachable, {}, *o.reachable != 0});
            input.Schedule(schedule, centre);
            if (shot) {
                constexpr double kShotFrame = 1.0 / 60;
                // The frames outrun the network: waiting for the transfers between them gives the
                // same picture every time, as the runner's trace (sim_requests.h).
                const auto clicks = [&] {
                    AwaitRequests(app.engine());
                    input.Deliver(app.engine().clock().unscaledTime(), kShotFrame, schedule);
                };
                const bool written = app.Capture(o.at, o.screenshot, kShotFrame, clicks);
                // Errors count even when the PNG was written: the file is then removed and the
                // status is 1, so a picture left behind by status 0 comes from a run without
                // logged errors.
                if (const std::string failure = runErrors.Summary(app.engine().errorCount());
                    !failure.empty()) {
                    std::cerr << "pillarclimb: " << failure << "\n";
                    if (written) std::filesystem::remove(o.screenshot); // no picture of a broken run
                    status = 1;
                } else if (!written) {
                    std::cerr << "pillarclimb: " << o.screenshot << " could not be written (see the log)\n";
                    status = 1;
                }
            } else {
                app.Run();
            }
        }
        // The block above has ended, so the app is destroyed and no longer uses the folder.
        if (ownsData) std::filesystem::remove_all(dataDir);
        return status;
    } catch (const PresetError& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        std::error_code ec;
        // The error_code form does not throw when a file cannot be removed, so the message and
        // status still get out.
        if (ownsData) std::filesystem::remove_all(dataDir, ec);
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "pillarclimb: " << e.what() << "\n";
        if (ownsData) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
        // An OptionError can also come from inside the launch, as for --level 0, and still counts
        // as a bad option.
        return dynamic_cast<const OptionError*>(&e) ? 2 : 1;
    }
}

} // namespace app
