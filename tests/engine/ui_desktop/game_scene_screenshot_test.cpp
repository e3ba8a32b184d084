// The game scene drawn offscreen, as `pillarclimb --screenshot` draws it: the pillar and the
// climber appear where the world scale puts them. What an object covers on the picture is found
// by drawing the same moment again without it.

#include "desktop_support.h"
#include "offscreen_game.h"

#include "../support.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/screen_capture.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"

#include <unistd.h>

using desktoptest::Picture;
using desktoptest::PixelBox;

namespace {

// The world scale: the view is 10.8 units wide and 2 x 5.4 x height / width units high, centred
// on the camera.
PixelBox ExpectedBox(const std::vector<engine::SpriteRenderer*>& sprites, engine::Vector3 camera, int w,
                     int h) {
    // One scale serves both directions: 1080 pixels over 10.8 units make 100 pixels per unit. The
    // camera's own position lands in the middle of the picture.
    const float perUnit = static_cast<float>(w) / 10.8f;
    // The bounds start inside out so that the first visible sprite sets them. With no visible
    // sprite they stay that way, and after clamping x0 is w and x1 is 0, which PixelBox::empty
    // reports.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::SpriteRenderer* s : sprites) {
        if (!s->isActiveAndEnabled() || !s->sprite) continue;
        const engine::Rect r = s->WorldBounds();
        x0 = std::min(x0, (r.x - camera.x) * perUnit + w / 2.0f);
        x1 = std::max(x1, (r.x + r.width - camera.x) * perUnit + w / 2.0f);
        // World y grows upwards and picture y downwards, so the top edge of the sprite gives y0.
        // On a 1920 pixel high picture, an edge one unit above the camera lands at 960 - 100 =
        // 860.
        y0 = std::min(y0, h / 2.0f - (r.y + r.height - camera.y) * perUnit);
        y1 = std::max(y1, h / 2.0f - (r.y - camera.y) * perUnit);
    }
    // The box is cut to the picture, since Difference can only find pixels inside it.
    auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(std::lround(v)), 0, hi); };
    return {clampTo(x0, w), clampTo(y0, h), clampTo(x1, w), clampTo(y1, h)};
}

// Drawn pixels may stick out by `slack` on each side, which leaves room for rounding at the edges:
// a box that starts at 100 accepts pixels from 97 on.
bool Inside(const PixelBox& inner, const PixelBox& outer, int slack = 3) {
    return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
           inner.y1 <= outer.y1 + slack;
}

class GameSceneShot : public desktoptest::OffscreenGameScene {};

// Takes objects away one after the other, first the climber and then the pillar. What changes
// between two successive pictures is what the object covered, and that is held against the box
// computed from its sprites.
TEST_F(GameSceneShot, PillarAndClimberAreWhereTheWorldScaleSays) {
    ASSERT_TRUE(app->Capture(4.5, dir / "scene.png"));
    const Picture scene = Picture::Load(dir / "scene.png");
    ASSERT_EQ(scene.width(), 1080);
    ASSERT_EQ(scene.height(), 1920);
    EXPECT_GT(scene.DistinctColours(), 200u) << "a blank or flat picture";
    EXPECT_LT(scene.LargestColourShare(), 0.5);

    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    ASSERT_NE(climb, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Half the view's height in units: 5.4 * 1920 / 1080 = 9.6.
    EXPECT_NEAR(camera->orthographicSize, 5.4f * 1920 / 1080, 1e-4f);
    const engine::Vector3 eye = camera->transform()->position();

    engine::GameObject* climber = climb->GetPlayer();
    ASSERT_NE(climber, nullptr);
    // Measured while the climber is still active, because ExpectedBox skips sprites that are not;
    // after SetActive(false) the box would be empty.
    const PixelBox climberBox =
        ExpectedBox(climber->GetComponentsInChildren<engine::SpriteRenderer>(), eye, 1080, 1920);
    ASSERT_FALSE(climberBox.empty()) << "the climber is not in view";
    climber->SetActive(false);
    const Picture noClimber = Redraw("no-climber.png");
    int changed = 0;
    const PixelBox seen = desktoptest::Difference(scene, noClimber, changed);
    EXPECT_GT(changed, 2000) << "the climber shows";
    EXPECT_TRUE(Inside(seen, climberBox)) << "drawn at " << desktoptest::Describe(seen)
                                          << ", the world scale says " << desktoptest::Describe(climberBox);
    // Inside would also accept a small scrap of the climber, so more than half of the expected
    // height has to show.
    EXPECT_GT(seen.height(), climberBox.height() / 2);

    // Every piece of the pillar with its marks and numbers.
    std::vector<engine::SpriteRenderer*> pillar;
    std::vector<engine::GameObject*> pieces;
    app->engine().world().ForEachObject([&](engine::GameObject* obj) {
        const std::string& n = obj->name();
        // Takes only the outermost pieces. One whose parent is itself a pillar_ object is left
        // out, as GetComponentsInChildren already brings in its sprites with the parent's.
        if (obj->transform().parent() && (n.starts_with("pillar_") || n == "PillarsTop") &&
            !obj->transform().parent()->gameObject()->name().starts_with("pillar_"))
            pieces.push_back(obj);
    });
    ASSERT_FALSE(pieces.empty());
    for (engine::GameObject* piece : pieces)
        for (auto* s : piece->GetComponentsInChildren<engine::SpriteRenderer>()) pillar.push_back(s);
    const PixelBox pillarBox = ExpectedBox(pillar, eye, 1080, 1920);
    for (engine::GameObject* piece : pieces) piece->SetActive(false);
    const Picture noPillar = Redraw("no-pillar.png");
    // Compared with the picture without the climber, who is still switched off, so that only the
    // pillar makes the difference.
    const PixelBox pillarSeen = desktoptest::Difference(noClimber, noPillar, changed);
    EXPECT_GT(changed, 100000) << "the pillar shows";
    EXPECT_TRUE(Inside(pillarSeen, pillarBox))
        << "drawn at " << desktoptest::Describe(pillarSeen) << ", the world scale says "
        << desktoptest::Describe(pillarBox);
    // Pinned to the right edge of the view (x = 5.4) and running the whole height.
    EXPECT_GE(pillarSeen.x1, 1075);
    EXPECT_LE(pillarSeen.y0, 5);
}

} // namespace
