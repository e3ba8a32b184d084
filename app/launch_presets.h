#pragma once
// What a headless run or a screenshot may preset before the game starts: stored preferences
// (`--set KEY=int:5`, `--set KEY=str:abc`), the games already played in this process and whether
// the network is reachable.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

/// A preset that cannot be applied; the message names the option and the value at fault.
class PresetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Stores one `KEY=int:N` or `KEY=str:TEXT` in the running engine's preferences.
void PresetPreference(const std::string& set);

struct LaunchPresets {
    std::vector<std::string> sets;
    std::optional<int> gameTimes;
    std::optional<int> reachable;
};

/// Applies the preferences and the game count to the running engine (reachability is the
/// backend's: see the callers).
void ApplyPresets(const LaunchPresets& presets);

} // namespace app
