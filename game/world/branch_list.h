#pragma once
// A level's branch list: consecutive triples of metre, pause in seconds and strikes per cycle,
// written as numbers separated by commas ("3,2,1,8,2.5,2").

#include <functional>
#include <string>

namespace game {

struct BranchTriple {
    float metre = 0;
    float delay = 0;
    float times = 0;
};

/// Hands each triple of `list` (the BranchData of `level`) to `fn`, in order. A piece that is not
/// a number, or an incomplete last triple, throws DataTableError naming the level; the triples
/// before it have been handed on.
void ForEachBranch(const std::string& list, int level, const std::function<void(const BranchTriple&)>& fn);

} // namespace game
