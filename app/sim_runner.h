#pragma once
// `pillarclimb sim`: runs the real game headless and reports exactly what it did (docs/sim.md).

#include "app/sdk_launch.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

namespace app {

struct SimOptions {
    std::string scene = "Login";
    std::optional<int> level;
    std::optional<int> hero;
    std::optional<int> gameTimes;
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double seconds = 0;
    int64_t frames = 0;
    std::string screen = "1080x1920";
    std::string dataDir;
    std::string assetsDir;
    std::vector<std::string> sets;
    std::optional<int> reachable;
    std::string taps;
    std::optional<double> tapRate;
    double tapFrom = 0;
    double tapUntil = 1e9;
    std::string inputFile;
    bool bot = false;
    std::string trace;
    /// Times (seconds) of `--ui-at`: a line listing every UI object.
    std::vector<double> uiAt;
    /// pillarclimb.toml with the server URLs and keys (default: the game's configuration file).
    std::string config;
    SdkOptions sdk;
};

/// Adds `--config FILE` to `app`: the configuration file of the servers, checked when given.
void AddConfigOption(CLI::App& app);

/// Adds the runner's options to `sub`.
void AddSimOptions(CLI::App& sub, SimOptions& options);
/// Runs the simulation; returns the process exit status (0 finished, 1 error inside the game,
/// 2 bad options). The final state (and the trace, when it goes to standard output) is written to
/// `out`, messages to `err`.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);
int RunSim(const SimOptions& options);

} // namespace app
