#pragma once
// `pillarclimb` without a subcommand: the desktop game in a window, or, with --screenshot, one
// picture of a scene drawn offscreen (no display needed).

#include "app/sdk_launch.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct DesktopOptions {
    std::string scene = "GameScene";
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

/// The tap times (seconds) of a --taps text; throws std::invalid_argument naming the bad part.
std::vector<double> ParseTaps(const std::string& text);

/// Adds the desktop options to the main command.
void AddDesktopOptions(CLI::App& cli, DesktopOptions& options);
/// Runs the window or takes the screenshot; returns the exit status (0 done, 1 error, 2 bad options).
int RunDesktop(const DesktopOptions& options);

} // namespace app
