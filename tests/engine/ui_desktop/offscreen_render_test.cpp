// The desktop backend drawing an engine scene offscreen: sprites land where the camera puts them,
// by sorting order, turned; UI widgets where their anchors put them, filled and written; the 9:16
// view letterboxed inside another shape; the picture comes out through the screenshot path.

#include "desktop_support.h"

#include "../support.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/ui/screen_capture.h"

using desktoptest::Picture;
using desktoptest::Rgb;

namespace {

// kSky repeats the scene's backgroundColor #203040, so the two have to change together.
constexpr Rgb kSky{0x20, 0x30, 0x40}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0},
    kYellow{255, 255, 0};

// Laid out so that positions can be worked out by hand. Red covers x from 1.5 to 2.5 and Blue from
// 2 to 3, so they share half their width, and Under reaches 0.4 units above Red. Each of the three
// sorting orders can therefore be told apart at some pixel.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#203040"}]},
  {"name": "Red", "position": [2, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "Tex/red", "sortingOrder": 1}]},
  {"name": "Blue", "position": [2.5, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "Tex/blue", "sortingOrder": 2}]},
  {"name": "Under", "position": [2, 3.4, 0], "components": [{"type": "SpriteRenderer", "sprite": "Tex/blue", "sortingOrder": 0}]},
  {"name": "Turned", "position": [-3, -4, 0], "rotation": 45,
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/red"}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 1}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Box", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 150]},
       {"type": "Image", "color": "#00FF00"}]},
     {"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [40, -40], "sizeDelta": [600, 120]},
       {"type": "Text", "text": "Level <color=#FFFF00>1</color>", "fontSize": 80, "color": "#FFFFFF"}]},
     {"name": "Pie", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
        "anchoredPosition": [-20, 20], "sizeDelta": [200, 200]},
       {"type": "Image", "color": "#FFFF00", "imageType": "Filled", "fillMethod": "Radial360",
        "fillOrigin": "Top", "fillAmount": 0.25}]}]}
]})";

class OffscreenRender : public ::testing::Test {
protected:
    enginetest::TestAssets assets;
    // Members are initialised in the order they are declared, so `assets` has to stay above this
    // line, which asks it for its folder.
    std::filesystem::path shot = assets.dir() / "shot.png";

    void SetUp() override {
        desktoptest::WriteSolidPng(assets.dir() / "Resources/Tex/red.png", 100, 100, kRed);
        desktoptest::WriteSolidPng(assets.dir() / "Resources/Tex/blue.png", 100, 100, kBlue);
        assets.WriteText("Scenes/Shot.json", kScene);
    }

    // Starts a new app for each call, captures the scene after half a second and reads the file
    // back. The picture can be smaller than the size passed in, because only the game view is
    // written.
    Picture Draw(int width, int height) {
        engine::Sdl2AppOptions o;
        o.backend.offscreen = true;
        o.backend.width = width;
        o.backend.height = height;
        o.backend.assetsDir = PILLAR_BUILT_ASSETS; // the fonts
        // The engine reads from the temporary folder, so the scene and its textures are the ones
        // SetUp wrote.
        o.engine.assetsDir = assets.dir();
        o.engine.dataDir = assets.dir();
        enginetest::RegisterTestTypes();
        engine::Sdl2App app(o);
        app.engine().scenes().RequestLoad("Shot");
        EXPECT_TRUE(app.Capture(0.5, shot));
        EXPECT_EQ(app.engine().errorCount(), 0);
        return Picture::Load(shot);
    }
};

TEST_F(OffscreenRender, SpritesAndWidgetsLandWhereCameraAndAnchorsSay) {
    const Picture p = Draw(1080, 1920);
    ASSERT_EQ(p.width(), 1080);
    ASSERT_EQ(p.height(), 1920);
    // 100 pixels per unit; (2, 3) is 740 across and 660 down from the top left.
    EXPECT_TRUE(p.At(715, 660).Near(kRed)) << "left half of the red sprite";
    EXPECT_TRUE(p.At(693, 700).Near(kRed)) << "its edges: 690 to 790 across, 610 to 710 down";
    // These samples lie 4 pixels beyond the left and bottom edges, and the one before lies 3
    // pixels inside, so a sprite a few pixels off its place or size is noticed.
    EXPECT_TRUE(p.At(686, 700).Near(kSky));
    EXPECT_TRUE(p.At(693, 714).Near(kSky));
    // Column 770 lies in both sprites, red from 690 to 790 and blue from 740 to 840, so the colour
    // tells which one is on top.
    EXPECT_TRUE(p.At(770, 660).Near(kBlue)) << "the blue sprite sorts above the red one";
    // Under covers 570 to 670 down and Red starts at 610, so both cover row 615; column 715 is
    // still left of the blue sprite.
    EXPECT_TRUE(p.At(715, 615).Near(kRed)) << "the lower-sorted sprite is drawn under it";
    EXPECT_TRUE(p.At(100, 100).Near(kSky));
    // Turned by 45 degrees about its centre (240, 1360): a diamond.
    EXPECT_TRUE(p.At(240, 1360).Near(kRed));
    // Half the diagonal of a 100 pixel square is about 70.7, so 65 above the centre is inside the
    // diamond, though outside an unturned square, which ends at 50.
    EXPECT_TRUE(p.At(240, 1360 - 65).Near(kRed));
    EXPECT_TRUE(p.At(240 + 45, 1360 + 45).Near(kSky)) << "a corner of the unturned square stays empty";
    // The canvas: a bottom-left box, a pie at the bottom right, a label at the top left.
    EXPECT_TRUE(p.At(150, 1920 - 75).Near(kGreen));
    EXPECT_TRUE(p.At(310, 1920 - 75).Near(kSky));
    // The pie covers 860 to 1060 across and 1700 to 1900 down, with its centre at (960, 1800). The
    // three samples lie 50 pixels from the centre each way, in the top-right, top-left and
    // bottom-right quarters.
    EXPECT_TRUE(p.At(1010, 1750).Near(kYellow)) << "a quarter from the top, clockwise: the top-right quarter";
    EXPECT_TRUE(p.At(910, 1750).Near(kSky));
    EXPECT_TRUE(p.At(1010, 1850).Near(kSky));
    int white = 0, yellow = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1080; ++x) {
            const Rgb c = p.At(x, y);
            // The label's box follows from its anchor: 40 in from the top left corner, 600 wide
            // and 120 high.
            const bool inLabel = x >= 40 && x < 640 && y >= 40 && y < 160;
            // White inside the box counts as letters and white outside counts against the label.
            // This works because nothing else in the scene is white.
            if (c.Near({255, 255, 255}, 40)) (inLabel ? white : outside) += 1;
            if (inLabel && c.Near(kYellow, 40)) ++yellow;
        }
    EXPECT_GT(white, 1500) << "the label's letters";
    EXPECT_GT(yellow, 150) << "its coloured run";
    EXPECT_EQ(outside, 0) << "nothing of the label outside its box";
}

TEST_F(OffscreenRender, AnOutputOfAnotherShapeShowsTheGameViewLetterboxed) {
    // 1000 * 9 / 16 is 562.5, which becomes 563 columns.
    const Picture p = Draw(1000, 1000);
    // The game sees the 9:16 view in the middle: 563 x 1000 pixels; the picture is that view.
    ASSERT_EQ(p.width(), 563);
    ASSERT_EQ(p.height(), 1000);
    // Both scales follow the height: the canvas is 1920 units high and the camera's view 2 * 9.6 =
    // 19.2. The green sample, 100 across and 50 up on the canvas, lands at (52, 973).
    const float canvasScale = 1000.0f / 1920, perUnit = 1000.0f / 19.2f;
    EXPECT_TRUE(
        p.At(static_cast<int>(100 * canvasScale), static_cast<int>(1000 - 50 * canvasScale)).Near(kGreen));
    // x = 1.75 lies on Red left of where Blue begins, and 2.75 on Blue right of where Red ends, so
    // the sorting order plays no part here.
    EXPECT_TRUE(
        p.At(static_cast<int>(563 / 2.0f + 1.75f * perUnit), static_cast<int>(500 - 3 * perUnit)).Near(kRed));
    EXPECT_TRUE(p.At(static_cast<int>(563 / 2.0f + 2.75f * perUnit), static_cast<int>(500 - 3 * perUnit))
                    .Near(kBlue));
}

// Needs no scene: it checks the answer for a failed and a successful write, first through Capture
// and then through the callback of CaptureScreenshot.
TEST(OffscreenCapture, AFailedWriteIsReportedToTheCaller) {
    enginetest::TestAssets assets;
    engine::Sdl2AppOptions o;
    o.backend.offscreen = true;
    o.backend.width = 108;
    o.backend.height = 192;
    o.backend.assetsDir = PILLAR_BUILT_ASSETS;
    o.engine.assetsDir = assets.dir();
    o.engine.dataDir = assets.dir();
    engine::Sdl2App app(o);
    enginetest::LogCapture logs;
    // A folder stands where the file should go.
    std::filesystem::create_directories(assets.dir() / "taken.png");
    EXPECT_FALSE(app.Capture(0.1, assets.dir() / "taken.png"));
    EXPECT_EQ(logs.Count("taken.png"), 1);
    int answers = 0;
    // A success adds 1 and a failure 100, so a total of exactly 1 means one call that reported
    // success. Two successes would give 2, and no call at all 0.
    engine::ScreenCapture::CaptureScreenshot("later.png", [&](bool ok) { answers += ok ? 1 : 100; });
    app.engine().Frame(0);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(std::filesystem::exists(assets.dir() / "later.png"))
        << "relative paths go to the data folder";
}

} // namespace
