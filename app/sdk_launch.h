#pragma once
// The SDK options of the desktop game and the headless runner:
//
//     --sdk absent|standin   no Java side (the desktop's default), or the scripted stand-in
//     --sdk-script FILE      the stand-in's script (else the [sdk] standin_script setting of the
//                            configuration, else a Java side that says yes to everything)
//
// With the stand-in the bridge object is made and started as the SDK manager will start it: its
// channel opened by InitBridge in the first frame.

#include "game/sdk/standin_script.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace app {

struct SdkOptions {
    std::string mode = "absent";
    std::string script;
};

void AddSdkOptions(CLI::App& cli, SdkOptions& options);

/// The stand-in's script for these options; nothing for --sdk absent. Throws
/// std::invalid_argument for --sdk-script without --sdk standin, game::StandInScriptError or
/// game::ConfigError (naming the file) for a script or setting that cannot be used.
std::optional<game::StandInScript> ReadSdkScript(const SdkOptions& options);

/// Puts the stand-in under the bridge and adds the bridge object to the running engine's world, which calls
/// InitBridge when it starts. The object survives scene loads.
void StartStandInSdk(game::StandInScript script);

} // namespace app
