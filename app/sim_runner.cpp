/*
 * Declares the headless runner's command-line options and turns them into one run of the game.
 * Input and SDK scripts are read and the trace file opened first; then the engine is built, the
 * presets applied and the watchers attached, all before the scene is loaded. Each turn of the
 * frame loop tests the end conditions, delivers input, lets the bot act, waits for web transfers
 * and steps one frame. The counts the watchers gathered go into a final JSON state, and the exit
 * status tells bad options from errors inside the game.
 */
#include "app/sim_runner.h"

#include "app/launch_presets.h"
#include "app/level_option.h"
#include "app/open_run_end.h"
#include "app/option_error.h"
#include "app/payload_json.h"
#include "app/run_errors.h"
#include "app/sim_bot.h"
#include "app/sim_input.h"
#include "app/sim_requests.h"
#include "app/sim_trace.h"
#include "app/sim_ui.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/singleton.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/game_types.h"
#include "game/net/net_config.h"
#include "game/world/climb_manager.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/net/web_client.h"
#include "engine/prefs/prefs.h"

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace app {

void AddSimOptions(CLI::App& sub, SimOptions& o) {
    sub.add_option("--scene", o.scene, "scene to run")->capture_default_str();
    sub.add_option(
        "--level", o.level,
        "make level N current: an unlocked one at once, a later one as if the levels before it were passed");
    sub.add_option("--hero", o.hero, "play hero H (1 or 2)")->check(CLI::Range(1, 2));
    sub.add_option("--game-times", o.gameTimes, "games already played in this process (every third has the lucky box)")
        ->check(CLI::NonNegativeNumber);
    sub.add_option("--seed", o.seed, "seed of the random numbers")->capture_default_str();
    sub.add_option("--dt", o.dt, "seconds per frame")->check(CLI::Range(1e-4, 1.0))->capture_default_str();
    auto* secs = sub.add_option("--seconds", o.seconds, "run this many seconds (default: until the run's result)")
                     ->check(CLI::NonNegativeNumber);
    // On the command line the two limits exclude each other. With neither given both stay 0, which
    // Run takes as an open run that lasts until its result.
    sub.add_option("--frames", o.frames, "run this many frames")->check(CLI::NonNegativeNumber)->excludes(secs);
    sub.add_option("--screen", o.screen, "screen size WxH in pixels")->capture_default_str();
    sub.add_option("--data-dir", o.dataDir, "preferences folder (default: a fresh temporary one)");
    sub.add_option("--assets", o.assetsDir, "built assets folder");
    sub.add_option("--set", o.sets, "preset a stored preference: KEY=int:5 or KEY=str:abc (repeatable)");
    sub.add_option("--reachable", o.reachable, "network reachable (1) or not (0)")->check(CLI::Range(0, 1));
    sub.add_option("--taps", o.taps, "tap at these times in seconds, e.g. \"4.2,4.5,4.8\"");
    auto* rate = sub.add_option("--tap-rate", o.tapRate, "tap steadily this many times a second");
    // Both bounds shape only the steady taps, so they are refused without --tap-rate.
    sub.add_option("--from", o.tapFrom, "first steady tap at this time (default 0)")->needs(rate);
    sub.add_option("--until", o.tapUntil, "no steady taps from this time on")->needs(rate);
    sub.add_option("--input", o.inputFile, "JSON list of input events (docs/sim.md)");
    sub.add_flag("--bot", o.bot, "let the playing bot play");
    auto* trace =
        sub.add_option("--trace", o.trace, "write the JSON-lines trace to FILE, or - for standard output");
    // The pictures exist only as trace lines, so the option is refused without --trace.
    sub.add_option("--ui-at", o.uiAt, "write every UI object into the trace at this time (repeatable)")
        ->check(CLI::NonNegativeNumber)
        ->needs(trace);
    sub.add_option("--config", o.config, "pillarclimb.toml with the server URLs and keys");
    AddSdkOptions(sub, o.sdk);
}

namespace {
// Makes `file` the configuration and reads it at once, so that a bad file is reported up front.
void UseConfig(const std::string& file) {
    game::NetConfig::SetFile(file);
    game::NetConfig::Current();
}
} // namespace

// Unlike the --config of AddSimOptions, which only stores the path for Run, this one loads the
// file while the command line is being parsed.
void AddConfigOption(CLI::App& app) {
    app.add_option_function<std::string>(
           "--config",
           [](const std::string& file) {
               try {
                   UseConfig(file);
               } catch (const game::ConfigError& e) {
                   // Rethrown as CLI11's own error type, so that a bad file is reported by the
                   // parser like any other bad option.
                   throw CLI::ValidationError("--config", e.what());
               }
           },
           "pillarclimb.toml with the server URLs and keys")
        ->type_name("FILE");
}

namespace {

// A bad option: the message, and exit status 2.
using BadOption = OptionError;

// "1080x1920" gives w = 1080, x = 'x' and h = 1920. A capital X is accepted too; a zero or
// negative side is refused.
void ParseScreen(const std::string& text, int& w, int& h) {
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        throw BadOption("--screen wants WIDTHxHEIGHT, for example 1080x1920");
}

// The option counts heroes from 1 and the model from 0, so hero 2 is list entry 1. Its unlocking
// goes both to the stored preference and to the entry in memory, so that the two agree before it
// is selected.
void SelectHero(int hero) {
    if (hero == 2) engine::Prefs::SetString("HERO_m_Locked2", "false");
    auto& heroes = game::HeroModel::Instance();
    if (hero == 2) heroes.HeroList().at(1).SetLocked(false);
    heroes.SelectedHero(hero - 1);
}

// The three sources add up: single taps, steady taps and a file may be used together. A mistake in
// one of them becomes a BadOption and so exit status 2.
SimInput ReadInput(const SimOptions& o) {
    SimInput input;
    try {
        if (!o.taps.empty()) input.AddTaps(o.taps);
        if (o.tapRate) input.AddTapRate(*o.tapRate, o.tapFrom, o.tapUntil);
        if (!o.inputFile.empty()) input.AddFile(o.inputFile);
    } catch (const SimInputError& e) {
        throw BadOption(e.what());
    }
    return input;
}

// What the run left behind, for the last line of the trace.
engine::Json FinalState(engine::HeadlessApp& app, int wins, int deaths) {
    engine::Json f;
    // Without a climb manager, player or monkey the matching figures are null, false or 0 instead
    // of being left out, so the final line has the same keys for every run.
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    engine::GameObject* player = climb ? climb->GetPlayer() : nullptr;
    engine::GameObject* monkey = climb ? climb->monkey() : nullptr;
    f["climberY"] = player ? FloatJson(player->transform().position().y) : engine::Json(nullptr);
    f["monkeyY"] = monkey ? FloatJson(monkey->transform().position().y) : engine::Json(nullptr);
    auto& props = game::PlayerModel::Instance();
    f["lives"] = props.LifeNum();
    f["isPlaying"] = climb && climb->GetIsPlaying();
    // A win outweighs deaths: one win after two deaths gives won true and lost false. A run
    // stopped before either has both false.
    f["won"] = wins > 0;
    f["lost"] = wins == 0 && deaths > 0;
    f["curHeight"] = climb ? FloatJson(climb->GetCurHeight()) : engine::Json(nullptr);
    f["level"] = game::LevelModel::Instance().CurrentLevel().ID();
    // Adding 1 turns a frame number counted from 0 into a count: last frame 239 means 240 frames.
    f["frames"] = app.frame() + 1;
    // Kept to microseconds: 25.4833333333 is written as 25.483333.
    f["seconds"] = std::round(app.time() * 1e6) / 1e6;
    f["bananas"] = props.BananaNum();
    f["potatoes"] = props.PotatoNum();
    f["stones"] = props.StoneNum();
    f["bananasDropped"] = climb ? climb->bananasDropped() : 0;
    f["stonesDropped"] = climb ? climb->stonesDropped() : 0;
    f["errors"] = app.engine().errorCount();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f["peakMemoryKiB"] = usage.ru_maxrss; // the process's own high-water mark (Linux: KiB)
    return f;
}

// Returns 0, or 1 when the error watch has something to report; wrong options leave as BadOption
// for RunSim to handle. The order of the locals matters, since they are destroyed in reverse:
// whatever a hook refers to is declared before the object that holds the hook.
int Run(const SimOptions& o, std::ostream& out, std::ostream& err) {
    engine::HeadlessOptions h;
    ParseScreen(o.screen, h.screenWidth, h.screenHeight);
    h.seed = o.seed;
    h.dt = o.dt;
    h.dataDir = o.dataDir;
    h.assetsDir = o.assetsDir;
    if (!o.config.empty()) {
        try {
            UseConfig(o.config);
        } catch (const game::ConfigError& e) {
            throw BadOption(e.what());
        }
    }
    // Read before the trace file is opened, because opening it empties it: a mistake in the input
    // or the SDK script leaves an earlier trace as it was.
    SimInput input = ReadInput(o);
    std::optional<game::StandInScript> sdkScript;
    try {
        sdkScript = ReadSdkScript(o.sdk);
    } catch (const std::exception& e) {
        throw BadOption(e.what());
    }

    std::ofstream traceFile;
    // Stays null without --trace; no SimTrace is made then, and SimUi gets a null pointer.
    std::ostream* traceOut = nullptr;
    if (o.trace == "-") {
        traceOut = &out;
    } else if (!o.trace.empty()) {
        traceFile.open(o.trace);
        if (!traceFile) throw BadOption("--trace: cannot write " + o.trace);
        traceOut = &traceFile;
    }

    // Declared before app and so destroyed after it: the scene hook added below refers to ends for
    // as long as the engine keeps it.
    OpenRunEnd ends(input.lastFileEvent());
    game::RegisterGameTypes();
    engine::HeadlessApp app(h);
    app.engine().scenes().onSceneLoaded.push_back(
        [&ends, &app](const std::string& scene) { ends.SceneLoaded(scene, app.realTime()); });
    try {
        ApplyPresets({o.sets, o.gameTimes, o.reachable});
    } catch (const PresetError& e) {
        throw BadOption(e.what());
    }
    // The level table is read before anything runs: one that cannot be read ends the run here.
    game::LevelModel::Instance();
    if (o.level) MakeLevelCurrent(*o.level);
    // Recording starts here, so whatever the presets and the level choice above log or dispatch
    // stays out of the trace.
    std::unique_ptr<SimTrace> trace;
    if (traceOut) trace = std::make_unique<SimTrace>(*traceOut, app.engine());
    const RunErrors runErrors(app.engine());

    if (o.hero) SelectHero(*o.hero);
    if (o.reachable)
        app.backend().SetReachability(*o.reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : engine::NetworkReachability::NotReachable);
    input.Schedule(app);
    StartSdk(o.sdk, std::move(sdkScript));

    int wins = 0, deaths = 0;
    // Removed however the run ends: a monitor left behind would write into this finished call.
    struct Watch {
        int id;
        ~Watch() { game::Dispatcher::RemoveMonitor(id); }
    } watch{game::Dispatcher::AddMonitor([&](std::string_view name, const game::PayloadPtr&) {
        // These two events are all that decides the outcome; FinalState turns the counts into won
        // and lost.
        if (name == "StopCalcTime") ++wins;
        if (name == "LogPlayerDie") ++deaths;
    })};
    // Holds the trace as a plain pointer and therefore must go first. The resets after the loop
    // see to that, and on an exception the reverse order of destruction does. It is made before
    // LoadScene so that pages opened during loading are seen as well.
    auto ui = std::make_unique<SimUi>(app, trace.get(), o.uiAt);

    SimBot bot;
    engine::SceneManager::LoadScene(o.scene);
    const bool open = o.frames == 0 && o.seconds == 0;
    for (int64_t frame = 0;; ++frame) {
        if (o.frames > 0 && frame >= o.frames) break;
        // Summed frame times can end just short of the limit: with a limit of 1 second,
        // 0.9999999999 counts as reached and costs no extra frame. The test on frame keeps this
        // limit from ending the run before its first step.
        if (o.seconds > 0 && app.realTime() >= o.seconds - 1e-9 && frame > 0) break;
        // Handed over anew before each frame, because SimUi learns of the result page only while a
        // frame runs; the value is negative until then.
        ends.ResultPageOpened(ui->resultPageAt());
        if (open && frame > 0 && ends.Over(app.realTime())) break;
        if (ui->quitRequested()) break;
        // Each button the script is about to press is also announced to ui, which checks after the
        // step whether the click arrived. Delivery therefore has to come before Step, and
        // AfterFrame after it.
        input.Deliver(app, [&ui](engine::GameObject& button) { ui->ButtonPressed(button); });
        if (o.bot) bot.Act(app);
        // Transfers end in real time: waiting for them keeps the trace the same however fast a
        // server answers.
        AwaitRequests(app.engine());
        app.Step();
        ui->AfterFrame();
        if (runErrors.sceneFailure()) break; // nothing to run
    }
    // Detaches the page, clock and quit hooks while the engine and the trace they use still exist.
    ui.reset();
    const engine::Json state = FinalState(app, wins, deaths);
    // The final state is written either way: as the last trace line, or alone on out in the same
    // one-line form.
    if (trace) trace->Final(state);
    else out << engine::Json{{"final", state}}.dump() << "\n";
    // Gone before the singletons are reset, so that nothing the reset logs or dispatches can
    // follow the final line.
    trace.reset();
    const std::string failure = runErrors.Summary(app.engine().errorCount());
    game::SingletonRegistry::ResetAll();
    if (!failure.empty()) {
        err << "pillarclimb sim: " << failure << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Turns exceptions into exit statuses: 2 for a bad option, 1 for other errors. Handlers are tried
// in order, so the narrower one stays first. When a handler runs, Run's locals, the engine and
// trace among them, are already destroyed; the singletons are reset here because the exception
// skipped the reset at the end of Run.
int RunSim(const SimOptions& o, std::ostream& out, std::ostream& err) {
    try {
        return Run(o, out, err);
    } catch (const BadOption& e) {
        err << "pillarclimb sim: " << e.what() << "\n";
        game::SingletonRegistry::ResetAll();
        return 2;
    } catch (const std::exception& e) {
        err << "pillarclimb sim: " << e.what() << "\n";
        game::SingletonRegistry::ResetAll();
        return 1;
    }
}

int RunSim(const SimOptions& o) { return RunSim(o, std::cout, std::cerr); }

} // namespace app
