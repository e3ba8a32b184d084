/*
 * Gives each test the game scene in an offscreen app and redraws its current moment on request.
 * SetUp makes a fresh folder for both the app's data and the pictures, then asks for the scene,
 * which the test's own frames bring up.
 */
#include "offscreen_game.h"

#include "engine/ui/screen_capture.h"
#include "game/core/singleton.h"
#include "game/game_types.h"

#include <cstdlib>
#include <unistd.h>

namespace desktoptest {

void OffscreenGameScene::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pillar-shot-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the folder's name is known only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Sdl2AppOptions o;
    o.backend.offscreen = true;
    o.engine.assetsDir = PILLAR_BUILT_ASSETS;
    o.engine.dataDir = dir;
    game::RegisterGameTypes();
    app = std::make_unique<engine::Sdl2App>(o);
    app->engine().scenes().RequestLoad("GameScene");
}

void OffscreenGameScene::TearDown() {
    // The app goes first, while the singletons and the folder it works with still exist.
    app.reset();
    game::SingletonRegistry::ResetAll();
    std::filesystem::remove_all(dir);
}

Picture OffscreenGameScene::Redraw(const std::string& name) {
    bool ok = false;
    // This only places the request; the zero-length frame that follows carries it out and sets
    // `ok`.
    app->engine().Service<engine::ScreenCapture>().Capture(dir / name, [&](bool written) { ok = written; });
    app->engine().Frame(0);
    EXPECT_TRUE(ok);
    if (const char* keep = std::getenv("PILLAR_TEST_PICTURES"); keep && *keep)
        std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return Picture::Load(dir / name);
}

} // namespace desktoptest
