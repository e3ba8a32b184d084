/*
 * Turns --set texts into stored preferences and sets the game count, both in the engine that is
 * running at the time.
 */
#include "app/launch_presets.h"

#include "game/data/user_model.h"

#include "engine/prefs/prefs.h"

namespace app {

void PresetPreference(const std::string& set) {
    // The first '=' splits, so a value may contain more of them: a=str:b=c stores "b=c" under "a".
    const size_t eq = set.find('=');
    if (eq == std::string::npos || eq == 0)
        throw PresetError("--set wants KEY=int:N or KEY=str:TEXT, got \"" + set + "\"");
    const std::string key = set.substr(0, eq), value = set.substr(eq + 1);
    if (value.rfind("int:", 0) == 0) {
        size_t used = 0;
        int n = 0;
        try {
            n = std::stoi(value.substr(4), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi stops at the first character it cannot use, so the whole text must have been
        // consumed: int:5x uses 1 of 2 characters and is refused. An empty or overflowing number
        // throws and arrives here as 0.
        if (used == 0 || used != value.size() - 4)
            throw PresetError("--set " + key + ": \"" + value.substr(4) + "\" is not an integer");
        engine::Prefs::SetInt(key, n);
    } else if (value.rfind("str:", 0) == 0) {
        engine::Prefs::SetString(key, value.substr(4));
    } else {
        throw PresetError("--set " + key + ": the value starts with int: or str:");
    }
}

void ApplyPresets(const LaunchPresets& presets) {
    for (const std::string& set : presets.sets) PresetPreference(set);
    if (presets.gameTimes) game::UserModel::Instance().SetGameTimes(*presets.gameTimes);
}

} // namespace app
