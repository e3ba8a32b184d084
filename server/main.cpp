// pillarclimb-server: the development game server (see game_server.h).

#include "server/game_server.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {

// Takes XDG_DATA_HOME, then .local/share under HOME, then the working directory. A variable set to
// an empty text counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/pillarclimb/server.db.
std::filesystem::path DefaultDb() {
    std::filesystem::path dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::filesystem::path(home) / ".local/share";
    else
        dir = ".";
    return dir / "pillarclimb" / "server.db";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"pillarclimb-server: the development game server of Pillar Climb (docs/server.md)"};
    cli.set_version_flag("--version", std::string("pillarclimb-server ") + PILLAR_VERSION);
    game::server::ServerOptions options;
    std::string config, db = DefaultDb().string(), portFile;
    // -1 lies outside the range the option accepts, so it can only mean "not given"; 0 has to stay
    // a real choice, a free port.
    int port = -1;
    cli.add_option("--config", config,
                   "pillarclimb.toml with the keys (default: the game's configuration file)");
    cli.add_option("--db", db, "SQLite file of the reports and records")->capture_default_str();
    cli.add_option("--port", port,
                   "port to listen on; 0 picks a free one (default: the configuration's port)")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--host", options.host, "address to listen on")->capture_default_str();
    cli.add_option("--port-file", portFile, "write the port to this file once listening");
    cli.add_option("--fail-every", options.failEvery, "answer every N-th request with HTTP 503")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--delay-ms", options.delayMs, "wait this long before every answer")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--test-control", options.testControl,
                 "serve the loopback test endpoints: POST /__test/control, /__test/payment, GET "
                 "/__test/reports, /__test/orders");
    cli.add_flag("--require-payment", options.requirePayment,
                 "confirm only orders reported paid (POST /__test/payment with --test-control)");
    cli.add_flag("--verbose", options.verbose, "say why requests are rejected");
    cli.add_option("--web-root", options.webRoot,
                   "also serve the files of this folder at / (the browser build)")
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as a ParseError, with exit code 0. Real usage
        // errors become 2, which keeps them apart from the 1 of a failure while running.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before the first thread is started: threads inherit the mask, and one that left
    // these signals unblocked could receive them and end the process by their default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        if (!config.empty()) game::NetConfig::SetFile(config);
        options.config = game::NetConfig::Current();
        // A port from the command line wins, 0 included; otherwise the configuration's port is
        // used.
        options.port = port >= 0 ? port : options.config.port;
        options.db = db;
        game::server::GameServer server(options);
        // With port 0 the real number is known only after binding, so the port file and the
        // message below use the returned one.
        const int bound = server.Bind();
        if (!portFile.empty()) {
            // Written beside the target and then renamed, so that a script waiting for the port
            // file never reads a half-written number. The unnamed stream closes at the end of its
            // statement, which puts the text in the file before the rename.
            const std::string tmp = portFile + ".tmp";
            std::ofstream(tmp) << bound << "\n";
            std::filesystem::rename(tmp, portFile);
        }
        std::cout << "pillarclimb-server: listening on http://" << options.host << ":" << bound << "/ (db "
                  << options.db.string() << ")" << std::endl;
        std::thread stopper([&] {
            int signal = 0;
            // sigwait needs the signals blocked, as done above. Stop() then runs as ordinary code
            // on this thread, free of the limits on signal handlers, while the main thread is
            // inside Run().
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        stopper.detach();
        server.Run();
        std::cout << "pillarclimb-server: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "pillarclimb-server: " << e.what() << "\n";
        return 1;
    }
}
