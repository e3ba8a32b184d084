#pragma once
// `pillarclimb` without a subcommand: the desktop game in a window, or, with --screenshot, one
// picture of a scene drawn offscreen (no display needed).

#include "app/sdk_launch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

namespace engine {
class Engine;
class Sdl2Backend;
} // namespace engine

namespace app {

struct DesktopOptions {
    std::string scene = "Login";
    std::optional<int> level;
    std::optional<int> hero;
    int width = 0;
    int height = 0;
    std::string screenshot;
    double at = 1;
    /// Scripted taps at the middle of the screen: "START" or "START+EVERYxCOUNT", comma-separated.
    std::string taps;
    /// Screenshots: the playing bot plays up to the moment of the picture.
    bool bot = false;
    /// Screenshots: a JSON list of input events, as `pillarclimb sim --input` reads it.
    std::string inputFile;
    /// Screenshots: stored preferences set before the game starts (KEY=int:N, KEY=str:TEXT).
    std::vector<std::string> sets;
    /// Screenshots: games already played in this process.
    std::optional<int> gameTimes;
    /// Screenshots: whether the network is reachable (1) or not (0).
    std::optional<int> reachable;
    std::optional<uint64_t> seed;
    bool noVsync = false;
    int fps = 60;
    bool mute = false;
    bool overlay = false;
    std::string dataDir;
    std::string assetsDir;
    SdkOptions sdk;
};

/// What the command line asks of the game beyond the scene.
struct LaunchOptions {
    std::string scene;
    std::optional<int> level;
    std::optional<int> hero;
};

/// The game's part of a launch: applies --level and --hero. Runs once the engine exists, before
/// the first scene loads. By default it moves the level model forward to the level asked for
/// (unlocking the ones before it, as playing them would) and chooses the hero; the game may put
/// its own in place.
using LaunchHook = std::function<void(engine::Engine&, const LaunchOptions&)>;
LaunchHook& GameLaunchHook();

/// Joins the game to an engine with a window: the focus pause, the debug overlay, --level and
/// --hero. Before the first scene loads.
void PrepareGame(engine::Engine& engine, const DesktopOptions& options);

/// Presses and releases the middle of the view at each of these times (seconds since the start).
void ScheduleTaps(engine::Sdl2Backend& backend, const std::vector<double>& taps);

/// Adds the desktop options to the main command.
void AddDesktopOptions(CLI::App& cli, DesktopOptions& options);
/// Runs the window or takes the screenshot; returns the exit status (0 done, 1 error, 2 bad options).
int RunDesktop(const DesktopOptions& options);

} // namespace app
