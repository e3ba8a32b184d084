/*
 * Cuts the list at its commas, then converts the pieces three at a time and hands each triple to
 * the callback. "5,1,2,9,0,3" gives two calls, (5, 1, 2) and (9, 0, 3).
 */
#include "game/world/branch_list.h"

#include "game/core/core_errors.h"

#include <vector>

namespace game {

namespace {
float ParseNumber(const std::string& piece, const std::string& list, int level) {
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(piece, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole piece must be used up: for "3m" std::stof reads one character of two, so it is
    // refused.
    if (piece.empty() || used != piece.size())
        throw DataTableError("ClimbLevelData.txt: level " + std::to_string(level) + ": BranchData \"" + list +
                             "\" holds \"" + piece + "\", which is not a number");
    return value;
}
} // namespace

void ForEachBranch(const std::string& list, int level, const std::function<void(const BranchTriple&)>& fn) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        pieces.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // An empty list or a trailing comma leaves an empty piece, which ends in an error below.
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (size_t i = 0; i < pieces.size(); i += 3) {
        // Checked per triple, so the callback has already received the earlier triples when a
        // later one throws.
        if (i + 3 > pieces.size())
            throw DataTableError("ClimbLevelData.txt: level " + std::to_string(level) + ": BranchData \"" +
                                 list + "\" does not hold whole triples of metre, pause and strikes");
        fn({ParseNumber(pieces[i], list, level), ParseNumber(pieces[i + 1], list, level),
            ParseNumber(pieces[i + 2], list, level)});
    }
}

} // namespace game
