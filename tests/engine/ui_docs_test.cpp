// The page template written out in docs/ui.md builds, lays out and clicks as the page says.

#include "ui_support.h"

#include "engine/object/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_input.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// The ```json blocks of the UI page, in order.
std::vector<std::string> JsonBlocks() {
    // The path climbs from the test assets to the folder that holds docs, so the test reads the
    // page itself and not a copy that could fall behind it.
    std::ifstream in(std::filesystem::path(ENGINE_TEST_ASSETS) / "../../../docs/ui.md");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> blocks;
    for (size_t at = text.find("```json\n"); at != std::string::npos; at = text.find("```json\n", at)) {
        // The opening fence is 8 characters long: three backticks, "json" and the line break. The
        // block starts right after it.
        at += 8;
        const size_t end = text.find("```", at);
        blocks.push_back(text.substr(at, end - at));
        // Skips the three closing backticks, so the next search begins behind this block.
        at = end + 3;
    }
    return blocks;
}

TEST(UiDocs, TheExamplePageBuildsUnderTheExampleCanvas) {
    const std::vector<std::string> blocks = JsonBlocks();
    ASSERT_EQ(blocks.size(), 2u) << "docs/ui.md shows a page template and a canvas";
    // The second block is a single canvas object, while a scene takes a list, hence the brackets
    // around it.
    enginetest::UiScene ui("[" + blocks[1] + "]");
    // The template has to be written before the Load below, which finds it by its path under
    // Resources without the extension.
    ui.assets().WriteText("Resources/UI/Example.json", blocks[0]);
    auto page = engine::Resources::Load<engine::Template>("UI/Example");
    ASSERT_NE(page, nullptr);
    // The page hangs under UIActive, so the canvas example must contain that object as well.
    engine::GameObject::Instantiate(*page, &ui.Find("Canvas/UIActive")->transform());
    ui.app().Step();
    EXPECT_EQ(ui.app().engine().errorCount(), 0);

    auto* info = ui.Find("Canvas/UIActive/Example/txtInfo")->GetComponent<engine::Text>();
    // Three runs with a colour on the middle one: the markup in the example splits the text around
    // its coloured part.
    ASSERT_EQ(info->runs().size(), 3u);
    EXPECT_TRUE(info->runs()[1].color.has_value());
    EXPECT_EQ(ui.Find("Canvas/UIActive/Example/imgPro")->GetComponent<engine::Image>()->fillOrigin,
              engine::Image::Radial360Top);
    int clicks = 0;
    ui.Find("Canvas/UIActive/Example/btnNext")->GetComponent<engine::Button>()->onClick.AddListener([&] {
        ++clicks;
    });
    EXPECT_TRUE(engine::ClickUI(ui.app(), "btnNext")) << "its label lets the press through";
    EXPECT_EQ(clicks, 1);
    auto* music = ui.Find("Canvas/UIActive/Example/tglMusic")->GetComponent<engine::Toggle>();
    // The example's toggle starts switched on, so one click must leave it off.
    EXPECT_TRUE(engine::ClickUI(ui.app(), "tglMusic"));
    EXPECT_FALSE(music->isOn());
}

// Every texture named as a sprite anywhere in `j`.
void CollectSprites(const engine::Json& j, std::vector<std::string>& out) {
    // Walks the whole tree, since widgets nest to any depth through lists and objects. Names are
    // kept in the order met, with repeats.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // A sprite is written either as a plain texture name or as an object with a "texture"
            // field. Other values under that key are searched like the rest.
            if (key == "sprite" && value.is_string())
                out.push_back(value.get<std::string>());
            else if (key == "sprite" && value.is_object())
                out.push_back(value.value("texture", ""));
            else
                CollectSprites(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& item : j) CollectSprites(item, out);
    }
}

TEST(UiDocs, EverySpriteThePageNamesIsATextureOfTheGame) {
    std::ifstream in(std::filesystem::path(ENGINE_TEST_ASSETS) / "../../../assets/art/manifest.json");
    const engine::Json manifest = engine::Json::parse(in);
    std::set<std::string> textures;
    // at() throws when a key is absent, so a manifest of another shape fails the test and does not
    // yield an empty set.
    for (const auto& t : manifest.at("textures")) textures.insert(t.at("name").get<std::string>());
    std::vector<std::string> sprites;
    for (const std::string& block : JsonBlocks()) CollectSprites(engine::Json::parse(block), sprites);
    // Without this check the loop below would pass on a page where no sprite was found.
    ASSERT_FALSE(sprites.empty());
    for (const std::string& sprite : sprites) EXPECT_TRUE(textures.contains(sprite)) << sprite;
}

} // namespace
