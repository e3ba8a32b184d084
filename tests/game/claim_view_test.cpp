// The claim view: one row per granted prop, the back key off while it is open, and its action
// run once when the player claims.

#include "tests/game/support/page_support.h"

#include "game/core/event_args.h"
#include "game/ui/claim_view.h"
#include "game/ui/ui_mgr.h"

#include "engine/object/game_object.h"
#include "engine/object/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

#include <filesystem>

using gametest::kActive;
using gametest::LevelFixture;

namespace {

game::ClaimView* OpenClaim(const game::ClaimArgs& args) {
    game::UIMgr& ui = game::UIMgr::Instance();
    // The last argument asks the manager to keep the page's template for later loads. The cast
    // gives null both when nothing was loaded and when the page is another type, and callers get
    // that null back.
    auto* claim = dynamic_cast<game::ClaimView*>(ui.LoadUIByName("ClaimView", ui.UIActive(), true));
    if (claim) claim->Show(args);
    return claim;
}

// Four ints in a row are easy to swap. Their order is that of the rows on screen: life, banana,
// potato, stone.
game::ClaimArgs Args(int life, int banana, int potato, int stone) {
    game::ClaimArgs a;
    a.lifeNum = life;
    a.bananaNum = banana;
    a.potatoNum = potato;
    a.stoneNum = stone;
    return a;
}

struct Rows {
    const char* name;
    game::ClaimArgs args;
    std::vector<std::pair<std::string, std::string>> rows; // picture, text
};

class ClaimRows : public ::testing::TestWithParam<Rows> {};

TEST_P(ClaimRows, OneRowPerGrantedPropInTheOrderLifeBananaPotatoStone) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    game::ClaimView* claim = OpenClaim(GetParam().args);
    ASSERT_NE(claim, nullptr);
    level.app().Step();
    std::vector<std::pair<std::string, std::string>> shown;
    // Higher than any row, so the first comparison passes and each later row is measured against
    // the one above it.
    float lastY = 1e9f;
    for (engine::GameObject* row : claim->rows()) {
        EXPECT_TRUE(row->activeInHierarchy());
        const auto* icon = row->transform().Find("Icon")->gameObject()->GetComponent<engine::Image>();
        const auto* text = row->transform().Find("Text")->gameObject()->GetComponent<engine::Text>();
        shown.emplace_back(icon->sprite.texture->name(), text->text);
        EXPECT_LT(row->transform().position().y, lastY) << "each row below the one before";
        lastY = row->transform().position().y;
    }
    // Comparing the whole list also catches a row too many: Args(0, 2, 1, 0) must give just "X2"
    // bananas and "X1" potato, with no "X0" rows for life and stone.
    EXPECT_EQ(shown, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Grants, ClaimRows,
    ::testing::Values(
        Rows{"ALife", Args(1, 0, 0, 0), {{"icon_life", "X1"}}},
        Rows{"BananasAndAPotato", Args(0, 2, 1, 0), {{"icon_banana", "X2"}, {"icon_potato", "X1"}}},
        Rows{"Everything",
             Args(1, 3, 1, 2),
             {{"icon_life", "X1"}, {"icon_banana", "X3"}, {"icon_potato", "X1"}, {"icon_stone", "X2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClaimView, BlocksTheBackKeyAndRunsItsActionOnceWhenClaimed) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    game::ClaimView* claim = OpenClaim(Args(0, 2, 1, 0));
    int actions = 0;
    // Set after Show and before the claim; the view calls it when the button's click is carried
    // out.
    claim->action = [&] { ++actions; };
    level.app().Step();
    game::UIMgr& ui = game::UIMgr::Instance();
    EXPECT_FALSE(ui.CanBack());

    const std::string button = kActive + "ClaimView/Panel/btnClaim";
    ASSERT_TRUE(engine::ClickUI(level.app(), button));
    // ClickUI reports true for this press as well, so the press does reach the button. It is the
    // view that has to ignore it, as the single action, event and sound below show.
    ASSERT_TRUE(engine::ClickUI(level.app(), button)) << "a second press inside the click animation";
    // Long enough for the click animation to end; the action and the closing of the view are
    // checked after it.
    level.RunFor(0.2);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(ui.CanBack());
    EXPECT_EQ(level.game().CountEvents("UpdatePropNum"), 1);
    EXPECT_EQ(level.CountSound("ui_button"), 1);
    EXPECT_FALSE(gametest::Shown("ClaimView"));
}

TEST(ClaimView, ItsTemplateIsReadOnceAndKeptForLaterClaims) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    // This first opening reads the template from the file and stores it in the manager, which the
    // second opening below depends on.
    ASSERT_NE(OpenClaim(Args(1, 0, 0, 0)), nullptr);
    // The file goes away and the engine forgets it: the manager's own copy still serves.
    std::filesystem::remove(level.game().assetsDir() / "Resources/UI/ClaimView.json");
    engine::Resources::UnloadAsset("UI/ClaimView");
    EXPECT_NE(OpenClaim(Args(1, 0, 0, 0)), nullptr);
    game::UIMgr& ui = game::UIMgr::Instance();
    // With false as the last argument the kept copy is not used, and as the file is gone the load
    // gives null. This also proves that the opening just before didn't read from disk.
    EXPECT_EQ(ui.LoadUIByName("ClaimView", ui.UIActive(), false), nullptr) << "a page not kept is read again";
}

} // namespace
