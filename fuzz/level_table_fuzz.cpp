// The level table reader on any text: every fault must be a DataTableError, never a crash.

#include "game/core/base_data.h"
#include "game/core/core_errors.h"
#include "game/world/branch_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::BaseData table;
    try {
        table.InitDataFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const game::DataTableError&) {
        return 0;
    }
    // What the level model, the world and the bot read of each section.
    for (int level = 1; level <= table.SectionCount(); ++level) {
        const std::string key = std::to_string(level);
        if (!table.HasSection(key)) continue;
        try {
            table.GetQuoted(key, "Id");
            table.GetInt(key, "Height");
            table.GetInt(key, "Bird");
            game::ForEachBranch(table.GetQuoted(key, "BranchData"), level, [](const game::BranchTriple&) {});
        } catch (const game::DataTableError&) {
        }
    }
    return 0;
}
