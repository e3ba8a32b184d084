// The pages drawn offscreen over the game scene: the waiting overlay veils the whole screen with
// its spinner in the middle. (The screenshot command pictures the other pages: docs/sim.md.)

#include "offscreen_game.h"

#include "game/core/dispatcher.h"

using desktoptest::Picture;
using desktoptest::Rgb;

namespace {

class PagePictures : public desktoptest::OffscreenGameScene {
protected:
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }
};

TEST_F(PagePictures, TheWaitingOverlayVeilsTheScreenAroundItsSpinner) {
    ASSERT_TRUE(app->Capture(5, dir / "scene.png"));
    const Picture scene = Picture::Load(dir / "scene.png");
    game::Dispatcher::Instance().Notify("ShowWait", game::Dispatcher::Param::Of(1));
    const Picture waiting = Redraw("wait.png");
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
