#pragma once
// Runs `pillarclimb sim` in-process and reads back its trace.

#include "app/sim_runner.h"

#include "engine/base/json.h"

#include <string>
#include <vector>

namespace simtest {

struct SimRun {
    int status = -1;
    std::vector<engine::Json> lines; ///< the trace, one object a line (the last one is "final")
    std::string errors;
    const engine::Json& final() const { return lines.back().at("final"); }
    std::vector<engine::Json> With(const char* key) const;
};

/// Runs the runner with these command-line arguments (after `pillarclimb sim`), trace to memory.
SimRun Sim(std::vector<std::string> args);

/// The index of the first line from `from` on that has `key` equal to `value`; -1 when none.
int Find(const SimRun& run, const char* key, const engine::Json& value, int from = 0);
/// How many lines have `key` equal to `value`.
int Count(const SimRun& run, const char* key, const engine::Json& value);
/// Writes `json` to the file `name` in the tests' temporary folder and returns its path.
std::string InputFile(const std::string& name, const std::string& json);

} // namespace simtest
