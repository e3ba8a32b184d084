// The pages drawn offscreen over the game scene: the waiting overlay veils the whole screen with
// its spinner in the middle, and the result page's panel and texts are drawn where its layout
// puts them. With PILLAR_TEST_PICTURES naming a folder, the pictures are also left there.

#include "desktop_support.h"

#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/ui/screen_capture.h"
#include "game/core/dispatcher.h"
#include "game/core/singleton.h"
#include "game/game_types.h"

#include <cstdlib>
#include <unistd.h>

using desktoptest::Picture;
using desktoptest::Rgb;

namespace {

class PagePictures : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::Sdl2App> app;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-pages-XXXXXX").string();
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
    void TearDown() override {
        app.reset();
        game::SingletonRegistry::ResetAll();
        std::filesystem::remove_all(dir);
    }
    // The current moment drawn again (a frame that takes no time).
    Picture Draw(const std::string& name) {
        bool ok = false;
        app->engine().Service<engine::ScreenCapture>().Capture(dir / name,
                                                               [&](bool written) { ok = written; });
        app->engine().Frame(0);
        EXPECT_TRUE(ok);
        if (const char* keep = std::getenv("PILLAR_TEST_PICTURES"); keep && *keep)
            std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return Picture::Load(dir / name);
    }
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }
};

TEST_F(PagePictures, TheWaitingOverlayVeilsTheScreenAroundItsSpinner) {
    ASSERT_TRUE(app->Capture(5, dir / "scene.png"));
    const Picture scene = Picture::Load(dir / "scene.png");
    game::Dispatcher::Instance().Notify("ShowWait", game::Dispatcher::Param::Of(1));
    const Picture waiting = Draw("wait.png");
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{980, 1800}, std::pair{540, 1500}})
        EXPECT_LT(Brightness(waiting.At(x, y)), Brightness(scene.At(x, y)) * 0.7) << x << "," << y;
    int changed = 0;
    const desktoptest::PixelBox box = desktoptest::Difference(scene, waiting, changed, 40);
    EXPECT_GT(changed, 100000);
    // The spinner's white dots near the middle, over the veil.
    int bright = 0;
    for (int y = 830; y < 1010; y += 2)
        for (int x = 450; x < 630; x += 2) bright += Brightness(waiting.At(x, y)) > 600;
    EXPECT_GT(bright, 50) << desktoptest::Describe(box);
}

} // namespace
