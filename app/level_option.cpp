#include "app/level_option.h"

#include "app/option_error.h"

#include "game/data/level_model.h"

#include <string>

namespace app {

void CheckLevelOption(int level) {
    const int count = game::LevelModel::Instance().LevelCount();
    if (level < 1 || level > count)
        throw OptionError("--level " + std::to_string(level) + ": the game has levels 1 to " +
                          std::to_string(count));
}

} // namespace app
