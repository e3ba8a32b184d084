#pragma once
// `pillarclimb sim`: runs a scene headless for a while and reports what it did.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace app {

struct SimOptions {
    std::string scene = "GameScene";
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double seconds = 0;
    int64_t frames = 0;
    std::string screen = "1080x1920";
    std::string dataDir;
    std::string assetsDir;
    /// pillarclimb.toml with the server URLs and keys (default: the game's configuration file).
    std::string config;
};

/// Adds `--config FILE` to `app`: the configuration file of the servers, checked when given.
void AddConfigOption(CLI::App& app);

/// Adds the runner's options to `sub`.
void AddSimOptions(CLI::App& sub, SimOptions& options);
/// Runs the simulation; returns the process exit status (0 finished, 1 error inside the game,
/// 2 bad options).
int RunSim(const SimOptions& options);

} // namespace app
