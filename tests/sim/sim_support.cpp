#include "sim_support.h"

#include <CLI/CLI.hpp>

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

} // namespace simtest
