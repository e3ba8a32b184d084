#pragma once
// The SDK options of the desktop game and the headless runner:
//
//     --sdk absent|standin   no Java side (the desktop's default), or the scripted stand-in
//     --sdk-script FILE      the stand-in's script (else the [sdk] standin_script setting of the
//                            configuration, else a Java side that says yes to everything)
//     --sdk-startup          the SDK manager on an object of its own, which runs the start-up
//                            chain as the login scene's manager does
//
// With the stand-in and without the manager the bridge object is made and started as the manager
// starts it: its channel opened by InitBridge in the first frame; a first scene that has a manager
// of its own (the login scene) starts the SDK through it instead.

#include "game/sdk/standin_script.h"

#include <optional>
#include <string>

// CLI11 stays in the files that parse options: it compiles code into every file that includes it.
namespace CLI {
class App;
} // namespace CLI

namespace app {

struct SdkOptions {
    std::string mode = "absent";
    std::string script;
    bool startup = false;
};

void AddSdkOptions(CLI::App& cli, SdkOptions& options);

/// The stand-in's script for these options; nothing for --sdk absent. Checks the configuration's
/// [sdk] settings too. Throws std::invalid_argument for --sdk-script without --sdk standin,
/// game::StandInScriptError or game::ConfigError (naming the file) for a script or setting that
/// cannot be used.
std::optional<game::StandInScript> ReadSdkScript(const SdkOptions& options);

/// Puts the stand-in (when there is a script) under the bridge and adds to the running engine's
/// world the SDK manager (--sdk-startup) or, with the stand-in only, the bridge object, which calls
/// InitBridge when it starts. The objects survive scene loads.
void StartSdk(const SdkOptions& options, std::optional<game::StandInScript> script);

} // namespace app
