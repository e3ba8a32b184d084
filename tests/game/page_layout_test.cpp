// Every page the game shows, in the menu and in the game, on phone screens of several shapes: each
// shown button of the page on top lies inside the screen clear of the notch and the rounded
// corners, is the topmost widget at its centre (a press there reaches it), and overlaps no other
// shown button; texts stay on the screen.

#include "tests/game/support/menu_fixture.h"
#include "tests/game/support/page_support.h"
#include "tests/game/support/screen_layout.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/world/climb_manager.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using gametest::kActive;
using gametest::LevelFixture;

namespace {

// One page to check. The button names are the least the page must show: they are matched against
// the end of the shown names, while buttons outside the list still go through the layout checks.
struct PageState {
    const char* name;
    int gameTimes;
    void (*arrange)(LevelFixture&);
    std::vector<const char*> buttons; // the buttons a player must be able to press
    bool menu = false;                // a state of the menu scene rather than of the game scene
};

void Playing(LevelFixture& l) {
    l.RunUntilPlaying();
}
// Returns while the offer is still up. Lost builds on this and lets more time pass, so a longer
// wait here could run past the offer.
void ContinueOffered(LevelFixture& l) {
    l.RunUntilPlaying();
    gametest::LoseRun(l);
    l.RunFor(2.1);
}
// The box is hit while the run is still on, before WinRun ends it. The two states built on this
// start with gameTimes 2, the others with 0.
void LuckyBoxOpen(LevelFixture& l) {
    l.RunUntilPlaying();
    l.climb().CollideLuckBox();
    gametest::WinRun(l);
    l.RunFor(2.6);
}
void Claiming(LevelFixture& l) {
    LuckyBoxOpen(l);
    engine::ClickUI(l.app(), kActive + "GameView/LuckyBox/Panel/btnGetLuckyBox");
}
void Won(LevelFixture& l) {
    l.RunUntilPlaying();
    gametest::WinRun(l);
    l.app().Step();
}
// No button is pressed: three more seconds are enough for the unanswered offer to give way to the
// page with btnReplay and btnSkip.
void Lost(LevelFixture& l) {
    ContinueOffered(l);
    l.RunFor(3);
}
// The notification is sent by hand, so no connection has to fail. The page it brings up must cover
// the won page, because the buttons looked for are btnCancel and btnRetry.
void NoNetwork(LevelFixture& l) {
    Won(l);
    game::Dispatcher::Instance().Notify("NotNet");
    l.app().Step();
}

void InTheMenu(LevelFixture&) {}
// Takes the path below the menu root. The 0.2 seconds afterwards give the page opened by the click
// time to appear before it is measured.
void MenuClick(LevelFixture& l, const std::string& part) {
    engine::ClickUI(l.app(), gametest::kMenu + part);
    l.RunFor(0.2);
}
// One step on from the hero the menu opens with is enough to reach a locked one, where btnGetHero
// is expected.
void LockedHeroChosen(LevelFixture& l) {
    MenuClick(l, "menu/btnNextHero");
}
// Together with the wait inside MenuClick, 2.7 seconds pass between the press and the check.
void GiftOffered(LevelFixture& l) {
    MenuClick(l, "menu/btnPlay");
    l.RunFor(2.5);
}
void PropClaimed(LevelFixture& l) {
    MenuClick(l, "menu/btnStone");
}
// The key press is stamped with the current real time, so it is due at once. The steps after it
// let the dialog come up before TopPage looks for it.
void QuitAsked(LevelFixture& l) {
    l.app().backend().Schedule({l.app().realTime(), engine::ScriptedInput::Kind::Back});
    l.app().Step(2);
}

// Twelve states on four screens make 48 tests. The names become part of the test names, so a new
// one must be unique and made of letters, digits and underscores.
const PageState kStates[] = {
    {"Hud", 0, Playing, {"btnBanana", "btnPotato", "btnStone"}},
    {"ContinueOffer", 0, ContinueOffered, {"btnYse", "btnNo"}},
    {"LuckyBox", 2, LuckyBoxOpen, {"btnGetLuckyBox", "btnNoThank"}},
    {"Claim", 2, Claiming, {"btnClaim"}},
    {"Won", 0, Won, {"btnMenu", "btnBack", "btnNext"}},
    {"Lost", 0, Lost, {"btnMenu", "btnBack", "btnReplay", "btnSkip"}},
    {"NoNetwork", 0, NoNetwork, {"btnCancel", "btnRetry"}},
    {"Menu",
     0,
     InTheMenu,
     {"btnLastHero", "btnNextHero", "btnPlay", "btnBanana", "btnPotato", "btnStone", "btnLife"},
     true},
    {"MenuLockedHero", 0, LockedHeroChosen, {"btnGetHero"}, true},
    {"GiftOffer", 0, GiftOffered, {"btnGetReward", "btnCloseReward"}, true},
    {"MenuClaim", 0, PropClaimed, {"btnClaim"}, true},
    {"QuitDialog", 0, QuitAsked, {"btnQuit", "btnPlayOn"}, true},
};

struct ScreenSize {
    int width, height;
};

class PageLayout : public ::testing::TestWithParam<std::tuple<PageState, ScreenSize>> {};

// The last shown page of the highest layer that has one.
engine::GameObject* TopPage() {
    // The higher layer is searched first, and its children from the back, because a later sibling
    // is drawn over an earlier one. Reversing either order would pick a covered page.
    for (const char* layer : {"Canvas/UIFirst", "Canvas/UIActive"}) {
        const auto& pages = engine::GameObject::Find(layer)->transform().children();
        for (auto it = pages.rbegin(); it != pages.rend(); ++it)
            if ((*it)->gameObject()->activeInHierarchy()) return (*it)->gameObject();
    }
    return nullptr;
}

TEST_P(PageLayout, ButtonsAreOnTheScreenOnTopAndApart) {
    const auto& [state, screen] = GetParam();
    // The fixture starts with the menu closed, so that the state can choose below which scene is
    // loaded.
    gametest::MenuFixture fixture({.level = {.table = LevelFixture::QuietTable(20),
                                             .gameTimes = state.gameTimes,
                                             .screenWidth = screen.width,
                                             .screenHeight = screen.height},
                                   .open = false});
    LevelFixture& level = fixture.level();
    // The scene has to be loaded before arrange runs, since the arrangements click and step in it.
    if (state.menu)
        fixture.Open();
    else
        level.Load();
    state.arrange(level);
    engine::GameObject* page = TopPage();
    ASSERT_NE(page, nullptr);
    const auto shown =
        gametest::CheckScreenLayout(screen.width, screen.height, [page](engine::GameObject& obj) {
            // Only buttons below the top page are checked. Those of a page underneath may rightly
            // be covered and would fail the topmost test.
            return obj.GetComponent<engine::Button>() && obj.transform().IsChildOf(&page->transform());
        });
    for (const char* button : state.buttons) {
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const auto& s) {
            // The name is compared from its end, so a leading path does not matter: for
            // "GameView/btnBanana", 18 characters, and "btnBanana", 9, the comparison starts at 9.
            // The length test comes first because the unsigned subtraction would wrap on a shorter
            // name.
            return s.first.size() >= std::strlen(button) &&
                   s.first.compare(s.first.size() - std::strlen(button), std::string::npos, button) == 0;
        });
        EXPECT_TRUE(found) << button << " is not shown";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayout,
                         ::testing::Combine(::testing::ValuesIn(kStates),
                                            ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400},
                                                              ScreenSize{720, 1280}, ScreenSize{1536, 2048})),
                         [](const auto& info) {
                             // Gives names such as Hud_1080x1920, so a failure tells both the page
                             // and the screen.
                             const ScreenSize s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

} // namespace
