/*
 * Loads the table during construction, so the getters need no setup call.
 */
#include "game/core/climb_level_data.h"

namespace game {

ClimbLevelData::ClimbLevelData(const std::string& fileName) {
    InitData(fileName);
}

} // namespace game
