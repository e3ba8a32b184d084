#pragma once
// The SDK's settings in the configuration file (pillarclimb.toml, see NetConfig::File()):
//
//     [sdk]
//     standin_script = "standin.json"   # the desktop stand-in's script, relative to this file
//
// Other keys of [sdk] are left to their readers.

#include <filesystem>
#include <optional>

namespace game {

/// The stand-in script the configuration names, if it names one; throws ConfigError (naming the
/// file) when the file is not TOML or the setting is not a text.
std::optional<std::filesystem::path> StandInScriptSetting();

} // namespace game
