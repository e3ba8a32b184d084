#pragma once
// Level progress, one Level per playable section of the level table. The table's last section is
// not played: a table of 31 sections gives levels 1 to 30.

#include "game/core/singleton.h"
#include "game/data/level.h"

#include <vector>

namespace game {

class LevelModel final : public Singleton<LevelModel> {
public:
    int LevelCount() const { return static_cast<int>(m_LevelList.size()); }
    const std::vector<Level>& LevelList() const { return m_LevelList; }
    std::vector<Level>& LevelList() { return m_LevelList; }
    /// The level being played: the last unlocked one when the model was made, then as moved.
    Level& CurrentLevel() { return m_LevelList[m_currentIndex]; }
    const Level& CurrentLevel() const { return m_LevelList[m_currentIndex]; }
    /// The current level's position in the list.
    int GetCurrentIndex() const { return static_cast<int>(m_currentIndex); }

    /// Marks the current level complete and unlocks the next one (the current level stays).
    void PassLevel();
    /// Moves to the next level and unlocks it; nothing on the last level.
    void GotoNextLevel();
    /// Makes the level at list position `index` current, backwards too, when it is unlocked;
    /// false (and nothing changes) for a locked level or a position outside the list.
    bool SelectLevel(int index);

private:
    friend class Singleton<LevelModel>;
    /// Reads the level table; throws DataTableError when it cannot be read or has fewer than
    /// two sections.
    LevelModel();

    std::vector<Level> m_LevelList;
    size_t m_currentIndex = 0;
};

} // namespace game
