/*
 * Builds the list of playable levels from the level table and tracks which one is current. Ids
 * start at 1 and list positions at 0, so level 5 sits at position 4. Each move keeps
 * m_currentIndex inside the list, which CurrentLevel relies on because it does not check.
 */
#include "game/data/level_model.h"

#include "game/core/climb_level_data.h"
#include "game/core/core_errors.h"

#include "engine/base/log.h"

namespace game {

LevelModel::LevelModel() {
    const ClimbLevelData table("ClimbLevelData.txt");
    const int sections = table.Count();
    engine::Log::Debug("LevelModel__{}", sections);
    if (sections < 2)
        throw DataTableError(table.GetDataFilePath("ClimbLevelData.txt") + ": the level table has " +
                             std::to_string(sections) +
                             " section(s); it needs at least two, since its last section is not played");
    for (int id = 1; id < sections; ++id) m_LevelList.emplace_back(id);
    m_LevelList.front().SetLocked(false);
    // There is no early exit, so the last unlocked level wins: with levels 1 to 3 unlocked the
    // index ends at 2.
    for (size_t i = 0; i < m_LevelList.size(); ++i)
        if (!m_LevelList[i].Locked()) m_currentIndex = i;
}

void LevelModel::PassLevel() {
    CurrentLevel().SetComplete(true);
    // The last level has no successor, so there only the completion is recorded.
    if (m_currentIndex + 1 < m_LevelList.size()) m_LevelList[m_currentIndex + 1].SetLocked(false);
}

void LevelModel::GotoNextLevel() {
    if (m_currentIndex + 1 >= m_LevelList.size()) return;
    ++m_currentIndex;
    CurrentLevel().SetLocked(false);
}

bool LevelModel::SelectLevel(int index) {
    // The bounds come before the lock test because operator[] does not check its index.
    if (index < 0 || index >= LevelCount() || m_LevelList[index].Locked()) return false;
    m_currentIndex = static_cast<size_t>(index);
    return true;
}

} // namespace game
