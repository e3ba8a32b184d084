/*
 * Checks a level counted from 1 against the level model, counted from 0, and moves the stored
 * progress there.
 */
#include "app/level_option.h"

#include "app/option_error.h"

#include "game/data/level_model.h"

#include "engine/base/log.h"

#include <string>

namespace app {

void CheckLevelOption(int level) {
    const int count = game::LevelModel::Instance().LevelCount();
    if (level < 1 || level > count)
        throw OptionError("--level " + std::to_string(level) + ": the game has levels 1 to " +
                          std::to_string(count));
}

void MakeLevelCurrent(int level) {
    CheckLevelOption(level);
    game::LevelModel& levels = game::LevelModel::Instance();
    if (levels.SelectLevel(level - 1)) return;
    // Reached when the level could not be selected directly. For --level 5 with index 2 current,
    // levels 3 and 4 are passed and index 4 ends the loop.
    while (levels.GetCurrentIndex() < level - 1) {
        levels.PassLevel();
        levels.GotoNextLevel();
    }
    // Differs when the current index was already beyond the locked level, so the loop did not run.
    if (levels.GetCurrentIndex() != level - 1)
        engine::Log::Warn(
            "--level {}: the stored progress has level {} locked below level {}; playing level {}", level,
            level, levels.GetCurrentIndex() + 1, levels.GetCurrentIndex() + 1);
}

} // namespace app
