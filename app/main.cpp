// pillarclimb: the desktop game, and `pillarclimb sim`, the headless runner.

#include "app/sim_runner.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"Pillar Climb"};
    cli.require_subcommand(0, 1);
    app::SimOptions sim;
    CLI::App* simCommand = cli.add_subcommand("sim", "run a scene headless and print what happened");
    app::AddSimOptions(*simCommand, sim);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (*simCommand) return app::RunSim(sim);
    std::cerr << "pillarclimb: the desktop window is not built yet; try `pillarclimb sim --help`\n";
    return 2;
}
