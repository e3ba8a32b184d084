// The renderer leaves out what cannot be seen (copies under later opaque ones, the background
// under opaque art, blending of opaque textures), and the picture must not change for it: every
// frame here, pages included, is compared pixel for pixel with the same scene drawn by plain SDL2
// code that reads the scene itself: the straightforward way, and the benchmarks' fastest way.

#include "../support.h"
#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_renderer.h"
#include "engine/prefs/prefs.h"
#include "game/core/singleton.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"
#include "tests/support/plain_fast_drawer.h"
#include "tests/support/plain_straight_drawer.h"

#include <SDL_image.h>

#include <functional>

namespace {

// Two software renderers of one size: ours and the reference.
class TwoTargets {
public:
    // Each renderer draws into a surface in memory, so the comparison needs no window or display.
    TwoTargets(int width, int height) : m_width(width), m_height(height) {
        for (int i = 0; i < 2; ++i) {
            m_surfaces[i] = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            m_renderers[i] = SDL_CreateSoftwareRenderer(m_surfaces[i]);
        }
        // The two surfaces start in different colours, magenta here and green in Spoil, so a pixel
        // that neither side draws counts as a difference instead of matching by chance.
        SDL_FillRect(m_surfaces[0], nullptr, 0xFFFF00FF);
        Spoil();
    }
    ~TwoTargets() {
        for (int i = 0; i < 2; ++i) {
            // The renderer draws into the surface, so it has to go before the surface is freed.
            SDL_DestroyRenderer(m_renderers[i]);
            SDL_FreeSurface(m_surfaces[i]);
        }
    }
    /// Stale pixels of the reference must not pass for drawn ones.
    void Spoil() { SDL_FillRect(m_surfaces[1], nullptr, 0xFF00FF00); }
    SDL_Renderer* ours() const { return m_renderers[0]; }
    SDL_Renderer* reference() const { return m_renderers[1]; }

    // Reads both targets back and accepts no differing pixel at all. It uses EXPECT, so after a
    // mismatch the caller goes on to the remaining drawers and frames.
    void ExpectSamePixels(const std::string& what) const {
        const auto a = plainsdl::ReadRgb(m_renderers[0], m_width, m_height);
        const auto b = plainsdl::ReadRgb(m_renderers[1], m_width, m_height);
        const plainsdl::PixelDifference d = plainsdl::Compare(a, b, m_width);
        EXPECT_EQ(d.count, 0) << what << ": " << d.count << " pixels differ, the first at (" << d.firstX
                              << ", " << d.firstY << ")";
    }

private:
    int m_width, m_height;
    // Index 0 is the target of the engine's renderer; index 1 is shared by the reference drawers,
    // one after the other.
    SDL_Surface* m_surfaces[2]{};
    SDL_Renderer* m_renderers[2]{};
};

// Both tests take their fonts from the built assets, also the one whose scene lives in a temporary
// folder, so every drawer writes text with the same font files.
std::filesystem::path Fonts() {
    return std::filesystem::path(PILLAR_BUILT_ASSETS) / "Fonts";
}

struct LevelCase {
    int level;
    int width, height;
    float climbShare; ///< how far up the climber is put
    double seconds;   ///< then played for this long
};

class LevelFrames : public ::testing::TestWithParam<LevelCase> {};

// Plays a level headlessly up to a chosen moment, then has three drawers paint that moment: the
// engine's renderer on one target, and the two reference drawers in turn on the other.
TEST_P(LevelFrames, AreThePixelsOfTheStraightforwardDrawing) {
    const LevelCase c = GetParam();
    game::RegisterGameTypes();
    // A failed ASSERT leaves the test before the ResetAll at its end, so each case also clears the
    // singletons before it starts.
    game::SingletonRegistry::ResetAll();
    engine::HeadlessOptions o;
    o.assetsDir = PILLAR_BUILT_ASSETS;
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    {
        engine::HeadlessApp app(o);
        // Writes the lock entry of every level up to the wanted one, ten entries for level 10.
        // They are in place before the test asks for the models and loads the scene.
        for (int id = 1; id <= c.level; ++id)
            engine::Prefs::SetString("LEVEL_m_Locked" + std::to_string(id), "false");
        game::LevelModel::Instance();
        game::PlayerModel::Instance().SetLifeNum(1'000'000);
        app.LoadScene("GameScene");
        // The climber may only be moved once the climb is running. If it does not start within the
        // limit, the test ends here instead of comparing pictures of the wrong moment.
        ASSERT_TRUE(app.RunUntil([] { return game::ClimbManager::GetInstance()->GetIsPlaying(); }, 10));
        game::ClimbManager* climb = game::ClimbManager::GetInstance();
        // A share of 0.5 puts the climber at half of what GetCurHeight returns, and 0 puts it at y
        // = 0, so the cases show different stretches of a level. The play time that follows lets
        // the scene move on from there.
        climb->GetPlayer()->transform().SetPosition({-0.6f, climb->GetCurHeight() * c.climbShare, 0});
        app.RunFor(c.seconds);

        TwoTargets targets(c.width, c.height);
        engine::Sdl2Renderer ours(targets.ours(), Fonts());
        plainsdl::StraightDrawer reference(targets.reference(), Fonts());
        plainsdl::FastDrawer fastest(targets.reference(), Fonts()); // the benchmarks' baseline
        // The drawers live through all three rounds while 0.4 seconds of play pass between them,
        // so whatever a drawer keeps from one frame meets a changed scene in the next.
        for (int frame = 0; frame < 3; ++frame) { // the same renderer again, a few frames on
            const std::string what = "level " + std::to_string(c.level) + ", frame " + std::to_string(frame);
            ours.DrawFrame(app.engine(), c.width, c.height);
            ours.EndFrame();
            // No game time passes between DrawFrame and this reading of the scene, so all the
            // drawers show the same moment. Running the app in between would make the pictures
            // differ for no fault of the renderer.
            const plainsdl::Picture picture = plainsdl::PictureOf(app.engine(), c.width, c.height);
            reference.Draw(picture);
            targets.ExpectSamePixels(what + ", drawn straightforwardly");
            targets.Spoil();
            fastest.Prepare(picture, c.width, c.height);
            fastest.Draw();
            targets.ExpectSamePixels(what + ", drawn by the benchmarks' plain baseline");
            app.RunFor(0.4);
        }
    }
    game::SingletonRegistry::ResetAll();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFrames,
                         ::testing::Values(LevelCase{1, 1080, 1920, 0.0f, 3}, LevelCase{1, 540, 960, 0.3f, 8},
                                           LevelCase{10, 1080, 1920, 0.5f, 12},
                                           LevelCase{30, 1080, 1920, 0.5f, 20},
                                           LevelCase{30, 540, 960, 0.9f, 5}),
                         [](const auto& info) {
                             // Level and width make the name, such as Level30At540. GoogleTest
                             // wants each name once in a suite, so a new case must differ from the
                             // others in one of the two.
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(info.param.width);
                         });

// --- an engine scene with everything the renderer treats apart ---

using Pixel = std::function<SDL_Color(int x, int y)>;

// Builds a texture by asking `pixel` for the colour at each position, y from the top, and keeps
// its alpha in the file. A failed ASSERT ends only this helper; the calling test carries on.
void WritePng(const std::filesystem::path& file, int w, int h, const Pixel& pixel) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = pixel(x, y);
            // The pitch counts bytes and a pixel takes four, so pitch / 4 is the length of a row
            // in pixels, padding included.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// Gradients, so that a copy scaled or placed one pixel off shows.
SDL_Color Opaque(int x, int y) {
    // The casts wrap at 256: red is 252 at x = 36 and 3 at x = 37. Alpha stays 255, so this
    // texture is opaque throughout.
    return {static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), static_cast<Uint8>((x + y) * 3), 255};
}
// Alpha mixes all degrees of transparency in one texture: 0 along the top row and left column, 100
// at (10, 10), fully opaque 255 at (15, 17), and 0 again at (16, 16), where the product reaches
// 256.
SDL_Color SeeThrough(int x, int y) {
    return {static_cast<Uint8>(x * 9), 200, static_cast<Uint8>(y * 4), static_cast<Uint8>((x * y) % 256)};
}

// Each object brings a case of its own. Band is opaque, spans the view's width and hides UnderBand
// completely; OverEdge runs past the right side of the view; Faded gives an opaque texture a
// translucent tint; Turned and Mirrored need more than a plain copy. On the canvas, Pane blends
// over part of Box, Label writes on top of Banner, and Pie shows only a part of its picture.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#203040"}]},
  {"name": "Band", "position": [0, 4.3, 0], "scale": [21.6, 15.3, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/opaque", "sortingOrder": 0}]},
  {"name": "UnderBand", "position": [1.3, 4.0, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/glass", "sortingOrder": -1}]},
  {"name": "OverEdge", "position": [5.1, -2.13, 0], "scale": [3.37, 2.71, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/opaque", "sortingOrder": 1}]},
  {"name": "Glass", "position": [-2.05, -1.3, 0], "scale": [2.5, 2.5, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/glass", "sortingOrder": 2}]},
  {"name": "Faded", "position": [-1.5, -4.4, 0], "scale": [3, 3, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/opaque", "color": "#FF8040A0", "sortingOrder": 3}]},
  {"name": "Turned", "position": [2.2, -6.2, 0], "rotation": 30, "scale": [2, 2, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/opaque", "sortingOrder": 4}]},
  {"name": "Mirrored", "position": [-3.6, -7.1, 0], "scale": [2, 2, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "Tex/opaque", "flipX": true, "sortingOrder": 5}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 1}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Box", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 150]},
       {"type": "Image", "color": "#00FF00"}]},
     {"name": "Pane", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [120, 60], "sizeDelta": [333, 211]},
       {"type": "Image", "sprite": "Tex/glass"}]},
     {"name": "Banner", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -20], "sizeDelta": [0, 260]},
       {"type": "Image", "sprite": "Tex/opaque"}]},
     {"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [40, -40], "sizeDelta": [600, 120]},
       {"type": "Text", "text": "Level <color=#FFFF00>1</color>", "fontSize": 80, "color": "#FFFFFF"}]},
     {"name": "Pie", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
        "anchoredPosition": [-20, 20], "sizeDelta": [200, 200]},
       {"type": "Image", "sprite": "Tex/glass", "color": "#FFFF00", "imageType": "Filled",
        "fillMethod": "Radial360", "fillOrigin": "Top", "fillAmount": 0.3}]}]}
]})";

TEST(EngineSceneFrame, IsThePixelsOfTheStraightforwardDrawing) {
    enginetest::TestAssets assets;
    WritePng(assets.dir() / "Resources/Tex/opaque.png", 50, 50, Opaque);
    WritePng(assets.dir() / "Resources/Tex/glass.png", 40, 30, SeeThrough);
    assets.WriteText("Scenes/Frame.json", kScene);
    enginetest::RegisterTestTypes();
    engine::HeadlessApp app(assets.Options());
    app.LoadScene("Frame");
    // Every drawer works from the same engine scene, so an object that failed to load would be
    // missing from all the pictures and they would still match. The error count is there to catch
    // that.
    ASSERT_EQ(app.engine().errorCount(), 0);

    TwoTargets targets(1080, 1920);
    engine::Sdl2Renderer ours(targets.ours(), Fonts());
    ours.DrawFrame(app.engine(), 1080, 1920);
    // The pixel comparison alone would also pass for a renderer that leaves nothing out, so this
    // checks that the shortcut was really taken.
    EXPECT_GT(ours.hiddenCopies(), 0) << "the sprite under the band is left out";
    ours.EndFrame();
    const plainsdl::Picture picture = plainsdl::PictureOf(app.engine(), 1080, 1920);
    plainsdl::StraightDrawer reference(targets.reference(), Fonts());
    reference.Draw(picture);
    targets.ExpectSamePixels("the engine scene, drawn straightforwardly");
    targets.Spoil();
    plainsdl::FastDrawer fastest(targets.reference(), Fonts());
    fastest.Prepare(picture, 1080, 1920);
    fastest.Draw();
    targets.ExpectSamePixels("the engine scene, drawn by the benchmarks' plain baseline");
}

} // namespace
