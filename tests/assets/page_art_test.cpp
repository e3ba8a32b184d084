// The pages are drawn from the game's own art: every picture a page template names is a texture
// of the manifest, and it is built.

#include "asset_paths.h"

#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Texture names of every "sprite" of an Image and of the page fields that hold sprites.
void CollectPictures(const engine::Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && value.get<std::string>().starts_with("UITextures/"))
                out.push_back(value.get<std::string>());
            else
                CollectPictures(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& item : j) {
            if (item.is_string() && item.get<std::string>().starts_with("UITextures/"))
                out.push_back(item.get<std::string>());
            else
                CollectPictures(item, out);
        }
    }
}

TEST(PageArt, EveryPictureAPageNamesIsATextureOfTheGame) {
    const std::filesystem::path pages = assettest::Resources() / "UI";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pages)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        std::vector<std::string> pictures;
        CollectPictures(engine::Json::parse(in), pictures);
        EXPECT_FALSE(pictures.empty()) << entry.path().filename() << " draws nothing of the art";
        for (const std::string& p : pictures) {
            EXPECT_NE(assettest::Manifest().FindTexture(p), nullptr) << entry.path().filename() << ": " << p;
            EXPECT_TRUE(std::filesystem::exists(assettest::Built(p, ".png"))) << p;
        }
    }
    EXPECT_GE(files, 6) << "GameView, OverView, ClaimView, ClaimViewItem, NoNetPanel, Wait";
}

} // namespace
