// The pillar is a stack of pieces whose edges fall between pixels as the view follows the
// climber: wherever the camera stands, no row of what lies behind may show between two pieces.

#include "desktop_support.h"

#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_capture.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PillarJoints, NoRowOfTheBackdropShowsBetweenPiecesAtAnyCameraHeight) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pillar-joint-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        engine::Sdl2AppOptions o;
        o.backend.offscreen = true;
        o.engine.assetsDir = PILLAR_BUILT_ASSETS;
        o.engine.dataDir = dir;
        game::RegisterGameTypes();
        engine::Sdl2App app(o);
        app.engine().scenes().RequestLoad("GameScene");
        app.engine().Frame(1.0f / 60);
        // A magenta backdrop instead of the sky: any of it inside the trunk is a gap.
        engine::GameObject::Find("Background")->SetActive(false);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        camera->backgroundColor = {1, 0, 1, 1};
        const desktoptest::Rgb magenta{255, 0, 255};
        int gaps = 0;
        // Heights whose fractions of a pixel differ, with two or three joints in view each.
        for (int i = 0; i < 24 && gaps == 0; ++i) {
            const float y = 0.5f + 0.4617f * static_cast<float>(i);
            camera->transform()->SetPosition({0, y, -10});
            bool written = false;
            const auto file = dir / "joint.png";
            app.engine().Service<engine::ScreenCapture>().Capture(file, [&](bool ok) { written = ok; });
            app.engine().Frame(0);
            ASSERT_TRUE(written);
            const desktoptest::Picture shot = desktoptest::Picture::Load(file);
            for (int row = 0; row < shot.height(); ++row)
                for (int x = 640; x < 800; x += 4)
                    if (shot.At(x, row).Near(magenta, 40)) {
                        ADD_FAILURE() << "a gap in row " << row << " with the camera at y " << y;
                        ++gaps;
                        break;
                    }
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
