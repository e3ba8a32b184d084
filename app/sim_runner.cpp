#include "app/sim_runner.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/json.h"
#include "game/game_types.h"
#include "game/net/net_config.h"

#include <cstdio>
#include <iostream>

namespace app {

void AddSimOptions(CLI::App& sub, SimOptions& o) {
    sub.add_option("--scene", o.scene, "scene to run")->capture_default_str();
    sub.add_option("--seed", o.seed, "seed of the random numbers")->capture_default_str();
    sub.add_option("--dt", o.dt, "seconds per frame")->check(CLI::PositiveNumber)->capture_default_str();
    auto* secs = sub.add_option("--seconds", o.seconds, "run this many seconds")->check(CLI::NonNegativeNumber);
    sub.add_option("--frames", o.frames, "run this many frames")->check(CLI::NonNegativeNumber)->excludes(secs);
    sub.add_option("--screen", o.screen, "screen size WxH in pixels")->capture_default_str();
    sub.add_option("--data-dir", o.dataDir, "preferences folder (default: a fresh temporary one)");
    sub.add_option("--assets", o.assetsDir, "built assets folder");
    sub.add_option("--config", o.config, "pillarclimb.toml with the server URLs and keys");
}

void AddConfigOption(CLI::App& app) {
    app.add_option_function<std::string>(
           "--config",
           [](const std::string& file) {
               try {
                   game::NetConfig::SetFile(file);
                   game::NetConfig::Current();
               } catch (const game::ConfigError& e) {
                   throw CLI::ValidationError("--config", e.what());
               }
           },
           "pillarclimb.toml with the server URLs and keys")
        ->type_name("FILE");
}

namespace {
bool ParseScreen(const std::string& text, int& w, int& h) {
    char x = 0;
    return std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0;
}
} // namespace

int RunSim(const SimOptions& o) {
    engine::HeadlessOptions h;
    if (!ParseScreen(o.screen, h.screenWidth, h.screenHeight)) {
        std::cerr << "pillarclimb sim: --screen wants WIDTHxHEIGHT, for example 1080x1920\n";
        return 2;
    }
    h.seed = o.seed;
    h.dt = o.dt;
    h.dataDir = o.dataDir;
    h.assetsDir = o.assetsDir;
    if (!o.config.empty()) {
        try {
            game::NetConfig::SetFile(o.config);
            game::NetConfig::Current();
        } catch (const game::ConfigError& e) {
            std::cerr << "pillarclimb sim: " << e.what() << "\n";
            return 2;
        }
    }
    try {
        engine::HeadlessApp app(h);
        game::RegisterGameTypes();
        app.engine().scenes().LoadNow(o.scene);
        app.Step(); // the frame in which the scene starts
        if (o.frames > 0) app.Step(static_cast<int>(o.frames));
        else app.RunFor(o.seconds);
        engine::Json final;
        final["scene"] = o.scene;
        final["frames"] = app.frame() + 1;
        final["seconds"] = app.time();
        final["errors"] = app.engine().errorCount();
        std::cout << engine::Json{{"final", final}}.dump() << "\n";
        return app.engine().errorCount() > 0 ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "pillarclimb sim: " << e.what() << "\n";
        return 1;
    }
}

} // namespace app
