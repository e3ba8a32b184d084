// The scene files are laid out for the design screen of GameConfig: every canvas is scaled from
// 1080 x 1920 and every camera shows the 19.2 units of that screen's height.

#include "game/core/game_config.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using game::GameConfig;

// Walks the object tree depth first, an object's own components before those of its children.
// Objects without a "components" or "children" key are valid and simply add nothing.
void ForEachComponent(const engine::Json& objects, const std::function<void(const engine::Json&)>& visit) {
    for (const engine::Json& o : objects) {
        for (const engine::Json& c : o.value("components", engine::Json::array())) visit(c);
        if (o.contains("children")) ForEachComponent(o["children"], visit);
    }
}

TEST(GameConfig, SceneFilesAreLaidOutForTheDesignScreen) {
    const auto scenes = engine::HeadlessApp::DefaultAssetsDir() / "Scenes";
    // Counted so that the test can't pass by finding nothing to check, for instance if the
    // component types were renamed in the scene files.
    int canvases = 0, cameras = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const engine::Json scene = engine::Json::parse(in);
        const std::string file = entry.path().filename().string();
        ForEachComponent(scene.value("objects", engine::Json::array()), [&](const engine::Json& c) {
            // A component without a type gets an empty string here and matches neither branch
            // below.
            const std::string type = c.value("type", "");
            if (type == "CanvasScaler") {
                ++canvases;
                // at() throws when the key is missing, so a scaler without a reference resolution
                // fails the test.
                EXPECT_EQ(c.at("referenceResolution"),
                          (engine::Json::array({GameConfig::C_DESIGN_WIDTH, GameConfig::C_DESIGN_HEIGHT})))
                    << file;
            } else if (type == "Camera" && c.contains("orthographicSize")) {
                ++cameras;
                // An orthographic size is half the height of the view: 1920 / 2 / 100 = 9.6 units
                // for the 19.2 of the full screen.
                EXPECT_FLOAT_EQ(c["orthographicSize"].get<float>(),
                                GameConfig::C_DESIGN_HEIGHT / 2.0f / GameConfig::C_PPU)
                    << file;
            }
        });
    }
    EXPECT_GT(canvases, 0);
    EXPECT_GT(cameras, 0);
}

} // namespace
