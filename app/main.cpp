// pillarclimb: the desktop game, and `pillarclimb sim`, the headless runner.

#include "app/desktop_runner.h"
#include "app/sim_runner.h"
#include "engine/device/device.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"Pillar Climb"};
    cli.set_version_flag("--version", "pillarclimb " + engine::DeviceInfo::appVersion());
    // Zero is allowed so that the bare command starts the desktop game.
    cli.require_subcommand(0, 1);
    app::SimOptions sim;
    CLI::App* simCommand = cli.add_subcommand("sim", "run a scene headless and print what happened");
    app::AddSimOptions(*simCommand, sim);
    app::DesktopOptions desktop;
    // Both option structs are filled by the parse below, whichever command is chosen.
    app::AddDesktopOptions(cli, desktop);
    app::AddConfigOption(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version too, and exit gives 0 for those; its various error
        // codes all become 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (*simCommand) return app::RunSim(sim);
    return app::RunDesktop(desktop);
}
