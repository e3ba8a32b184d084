// pillarclimb-sim: the headless runner on its own, the same as `pillarclimb sim` but without the
// desktop's libraries (SDL, Dear ImGui, the renderer), so that it starts in a fraction of the time.

#include "app/sim_runner.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Pillar Climb, headless: run a scene and print what happened"};
    app::SimOptions sim;
    app::AddSimOptions(cli, sim);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    return app::RunSim(sim);
}
