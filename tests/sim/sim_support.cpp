/*
 * Runs the simulator inside the test process and turns its trace into JSON objects that tests can
 * search. Sim parses the arguments, runs with in-memory streams and parses each non-empty output
 * line. Arguments the parser refuses give status 2 and no lines, because the run never starts.
 * With, Find and Count then scan those lines in trace order.
 */
#include "sim_support.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace simtest {

std::vector<engine::Json> SimRun::With(const char* key) const {
    std::vector<engine::Json> out;
    for (const auto& l : lines)
        if (l.contains(key)) out.push_back(l);
    return out;
}

SimRun Sim(std::vector<std::string> args) {
    SimRun run;
    CLI::App cli{"sim"};
    app::SimOptions options;
    app::AddSimOptions(cli, options);
    // The dash sends the trace to the out stream, which is read back below.
    std::vector<std::string> argv = {"--trace", "-"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::reverse(argv.begin(), argv.end()); // CLI11 takes them in reverse order
    std::ostringstream out, err;
    try {
        cli.parse(argv);
    } catch (const CLI::ParseError& e) {
        run.status = 2;
        run.errors = e.what();
        return run;
    }
    run.status = app::RunSim(options, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) run.lines.push_back(engine::Json::parse(line));
    return run;
}

int Find(const SimRun& run, const char* key, const engine::Json& value, int from) {
    for (int i = from; i < static_cast<int>(run.lines.size()); ++i)
        if (run.lines[i].contains(key) && run.lines[i][key] == value) return i;
    return -1;
}

int Count(const SimRun& run, const char* key, const engine::Json& value) {
    int n = 0;
    for (const auto& l : run.lines) n += l.contains(key) && l[key] == value;
    return n;
}

std::string InputFile(const std::string& name, const std::string& json) {
    const std::string file = ::testing::TempDir() + name;
    // Writing the same name again replaces the earlier file.
    std::ofstream(file) << json;
    return file;
}

} // namespace simtest
