// The desktop game ends when the player quits from the menu: the window's loop stops and the
// program can return (without the platform SDK nothing else would close it).

#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/loop/quit_request.h"
#include "game/core/singleton.h"
#include "game/game_types.h"
#include "tests/support/refusing_servers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

TEST(DesktopQuit, QuitInTheMenusDialogEndsTheWindow) {
    testfiles::RefusingServers servers;
    std::string dir = (std::filesystem::temp_directory_path() / "pillar-quit-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    engine::Sdl2AppOptions o;
    o.backend.offscreen = true;
    o.backend.sound = false;
    o.engine.assetsDir = PILLAR_BUILT_ASSETS;
    o.engine.dataDir = dir;
    game::RegisterGameTypes();
    {
        engine::Sdl2App app(o);
        app.engine().scenes().RequestLoad("MainMenu");
        // The back key opens the dialog; then a click on "quit" (its centre on the 1080 x 1920 view).
        const engine::Vector2 quit{540 - 175, 960 - 220};
        app.backend().Schedule({0.5, engine::ScriptedInput::Kind::Back});
        app.backend().Schedule({1.0, engine::ScriptedInput::Kind::Down, quit});
        app.backend().Schedule({1.05, engine::ScriptedInput::Kind::Up, quit});
        // A window that would never close is closed after a while, and the test fails.
        const auto started = std::chrono::steady_clock::now();
        bool stuck = false;
        app.engine().beforeRoutines.push_back([&] {
            if (std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) return;
            stuck = true;
            app.backend().RequestQuit();
        });
        app.Run();
        EXPECT_FALSE(stuck);
        EXPECT_TRUE(app.engine().Service<engine::QuitRequest>().requested());
    }
    game::SingletonRegistry::ResetAll();
    std::filesystem::remove_all(dir);
}

} // namespace
