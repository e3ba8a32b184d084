#pragma once
// The level table "ClimbLevelData.txt": one section per level, named by its number ("1", "2", ...),
// each with Id (the number in quotes), Height (metres of pillar), Bird (fly-bys) and BranchData
// (quoted metre,pause,strikes triples). Read afresh by each user; nothing is cached.

#include "game/core/base_data.h"

#include <string>
#include <string_view>

namespace game {

class ClimbLevelData final : public BaseData {
public:
    /// Loads `fileName` (the game always passes "ClimbLevelData.txt"); throws DataTableError.
    explicit ClimbLevelData(const std::string& fileName);

    /// Id of section `key` without its quotes.
    std::string GetId(std::string_view key) const { return GetQuoted(key, "Id"); }
    /// Pillar height in metres.
    int GetHeight(std::string_view key) const { return GetInt(key, "Height"); }
    /// Number of bird fly-bys.
    int GetBird(std::string_view key) const { return GetInt(key, "Bird"); }
    /// The branch list without its quotes; the caller splits it at the commas.
    std::string GetBranchData(std::string_view key) const { return GetQuoted(key, "BranchData"); }
    /// The number of sections.
    int Count() const { return SectionCount(); }
};

} // namespace game
