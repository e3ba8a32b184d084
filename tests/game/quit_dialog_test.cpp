// The quit dialog over the menu: the back key opens it (and is off while it is open), "play on"
// closes it, "quit" reports and ends the game, which without the platform SDK must end itself.

#include "tests/game/support/menu_fixture.h"
#include "tests/game/support/page_support.h"

#include "game/data/user_model.h"
#include "game/ui/ui_mgr.h"

#include "engine/loop/engine.h"
#include "engine/loop/quit_request.h"

#include <gtest/gtest.h>

using game::LoginType;
using gametest::kQuit;
using gametest::MenuFixture;
using gametest::Shown;

namespace {

bool QuitRequested(MenuFixture& menu) {
    return menu.app().engine().Service<engine::QuitRequest>().requested();
}

// Counts the dialogs instead of asking whether one is shown, so that a second one stacked on the
// first would be noticed.
int QuitDialogs() {
    return gametest::CountNamed("Canvas", "QuitUIPage");
}

TEST(QuitDialog, TheBackKeyOpensItOnceAndIsOffWhileItIsOpen) {
    MenuFixture menu;
    // The event count marks where this part of the test begins; Logins then looks at what was sent
    // from there on.
    const size_t before = menu.game().events().size();
    menu.Back();
    ASSERT_TRUE(Shown(kQuit));
    EXPECT_FALSE(game::UIMgr::Instance().CanBack());
    // This report depends on the first-play flag, which is still set here. With the flag cleared,
    // opening the dialog reports nothing.
    EXPECT_EQ(gametest::Logins(menu.game(), before), std::vector<LoginType>{LoginType::EndBattle})
        << "before the first game ever played";
    menu.Back();
    EXPECT_EQ(QuitDialogs(), 1);
}

TEST(QuitDialog, PlayOnClosesItAndTheBackKeyWorksAgain) {
    MenuFixture menu;
    menu.Back();
    const size_t before = menu.game().events().size();
    ASSERT_TRUE(menu.Click(kQuit + "btnPlayOn"));
    EXPECT_EQ(gametest::Logins(menu.game(), before), std::vector<LoginType>{LoginType::QuitGame});
    // The dialog is gone after this short wait, and only then are the count and the back key
    // checked.
    menu.RunFor(0.15);
    EXPECT_EQ(QuitDialogs(), 0);
    EXPECT_TRUE(game::UIMgr::Instance().CanBack());
    EXPECT_FALSE(QuitRequested(menu));
    menu.Back();
    EXPECT_EQ(QuitDialogs(), 1);
}

TEST(QuitDialog, QuitReportsAndEndsTheGame) {
    MenuFixture menu;
    menu.Back();
    const size_t before = menu.game().events().size();
    ASSERT_TRUE(menu.Click(kQuit + "btnQuit"));
    // The order counts too: the first-play report comes before the closing one. After the first
    // game only CloseGame is left.
    EXPECT_EQ(gametest::Logins(menu.game(), before),
              (std::vector<LoginType>{LoginType::BattleTwoEnd, LoginType::CloseGame}));
    EXPECT_TRUE(QuitRequested(menu)) << "nothing on the platform side would close the game";
}

TEST(QuitDialog, AfterTheFirstGameOnlyThePlayersAnswerIsReported) {
    MenuFixture menu({.open = false});
    // The flag is cleared before the menu opens, which is why the fixture is created with the menu
    // closed.
    game::UserModel::Instance().SetIsFristPlayGame(false);
    menu.Open();
    size_t before = menu.game().events().size();
    menu.Back();
    EXPECT_TRUE(gametest::Logins(menu.game(), before).empty());
    ASSERT_TRUE(menu.Click(kQuit + "btnPlayOn"));
    EXPECT_EQ(gametest::Logins(menu.game(), before), std::vector<LoginType>{LoginType::QuitGame});
    menu.RunFor(0.15);
    menu.Back();
    // The mark is taken anew, or the QuitGame of the first answer would be counted with the
    // second.
    before = menu.game().events().size();
    ASSERT_TRUE(menu.Click(kQuit + "btnQuit"));
    EXPECT_EQ(gametest::Logins(menu.game(), before), std::vector<LoginType>{LoginType::CloseGame});
    EXPECT_TRUE(QuitRequested(menu));
}

TEST(QuitDialog, TheBackKeyDoesNothingWhileAClaimIsOpen) {
    MenuFixture menu;
    ASSERT_TRUE(menu.Click("menu/btnBanana"));
    // Gives the claim time to open, since the back key is blocked by the open page and not by the
    // click.
    menu.RunFor(0.15);
    ASSERT_TRUE(Shown("ClaimView"));
    menu.Back();
    EXPECT_EQ(QuitDialogs(), 0);
}

} // namespace
