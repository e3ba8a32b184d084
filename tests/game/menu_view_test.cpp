// The main menu as a player meets it: the page opening, the gift offer before the first game of a
// visit, the prop videos and their claim, the heroes and the second hero's unlock, play without
// network. Every press goes through the real page and its click animation.

#include "tests/game/support/menu_fixture.h"
#include "tests/game/support/page_support.h"

#include "game/core/event_args.h"
#include "game/data/hero_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/claim_view.h"
#include "game/ui/menu_view.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/loop/time.h"
#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using game::LoginType;
using gametest::kMenu;
using gametest::MenuFixture;
using gametest::Shown;
using gametest::TextAt;

namespace {

// A press acts when its animation ends, so the page must run for kClickTime before a result can be
// checked. The extra 0.05 s carries the clock past that end instead of stopping exactly on it.
constexpr double kClick = game::UIBase::kClickTime + 0.05; // a click animation and a frame

std::string Scene() {
    return engine::SceneManager::GetActiveSceneName();
}

// Looks the page up anew on every call. A missing component throws, which gtest reports as a
// failure of the running test.
game::MenuView& Menu() {
    auto* page = gametest::PageObject("MenuView").GetComponent<game::MenuView>();
    if (!page) throw std::logic_error("no MenuView");
    return *page;
}

// Presses a button of the menu and lets its click animation end.
void Press(MenuFixture& menu, const std::string& button) {
    // ASSERT_TRUE needs a function that returns void and leaves just this function when it fails:
    // the clock is not run, and the calling test goes on to its own checks.
    ASSERT_TRUE(menu.Click(button)) << button;
    menu.RunFor(kClick);
}

// The setting lasts until a test sets the reachability back, so call it after the steps that are
// meant to happen online.
void Offline(MenuFixture& menu) {
    menu.app().backend().SetReachability(engine::NetworkReachability::NotReachable);
}

TEST(MenuOpening, AFirstVisitShowsTheHeroesAndTheCountsAndLogsTheFirstHeroChoice) {
    // Four different counts, so a badge that showed its neighbour's number would fail.
    MenuFixture menu({.level = {.lives = 2, .bananas = 3, .stones = 1, .potatoes = 4}});
    EXPECT_EQ(Scene(), "MainMenu");
    ASSERT_TRUE(Shown("MenuView/menu"));
    EXPECT_FALSE(Shown("MenuView/imgProp")) << "the gift offer waits for play";
    EXPECT_TRUE(Shown("MenuView/menu/btnPlay"));
    EXPECT_FALSE(Shown("MenuView/menu/btnGetHero"));
    EXPECT_TRUE(Shown("MenuView/menu/btnNextHero/imgLock")) << "the second hero is still locked";
    EXPECT_EQ(TextAt("MenuView/menu/btnBanana/Badge/txtBananaNum"), "3");
    EXPECT_EQ(TextAt("MenuView/menu/btnStone/Badge/txtStoneNum"), "1");
    EXPECT_EQ(TextAt("MenuView/menu/btnPotato/Badge/txtPotatoNum"), "4");
    EXPECT_EQ(TextAt("MenuView/menu/btnLife/Badge/txtLifeNum"), "2");
    EXPECT_EQ(gametest::Logins(menu.game()), std::vector<LoginType>{LoginType::SelectGirl});
    // showProp marks the gift offer as still due; opening the offer clears it.
    EXPECT_TRUE(Menu().showProp);
}

TEST(MenuOpening, AReturningPlayerIsNotLoggedAndAPausedClockRunsAgain) {
    // With open off the menu is not opened yet, so the stored flag and the clock can be set before
    // the page meets them.
    MenuFixture menu({.open = false});
    game::UserModel::Instance().SetIsFristPlayGame(false);
    engine::Time::SetTimeScale(0);
    menu.Open();
    EXPECT_TRUE(gametest::Logins(menu.game()).empty());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// --- the gift offer ---

TEST(GiftOffer, TheFirstPlayOpensItAndNoThanksShowsTwoAndAHalfSecondsLater) {
    MenuFixture menu;
    Press(menu, "menu/btnPlay");
    EXPECT_EQ(Scene(), "MainMenu") << "no game yet";
    EXPECT_TRUE(Shown("MenuView/imgProp"));
    EXPECT_FALSE(Shown("MenuView/menu"));
    EXPECT_TRUE(Shown("MenuView/imgProp/Panel/imgPropA"));
    EXPECT_FALSE(Shown("MenuView/imgProp/Panel/imgPropB"));
    EXPECT_FALSE(Shown("MenuView/imgProp/Panel/imgPropC"));
    EXPECT_EQ(Menu().gift, 0);
    EXPECT_FALSE(Menu().showProp);
    EXPECT_EQ(gametest::Logins(menu.game()).back(), LoginType::SelectGiftLife);
    EXPECT_FALSE(Shown("MenuView/imgProp/Panel/btnCloseReward"));
    // The press left the offer open for about 0.05 s. This wait brings it to the delay minus 0.15
    // s, where the button must still be hidden; the next 0.2 s bring it to the delay plus 0.05 s,
    // where it must show.
    menu.RunFor(game::MenuView::kNoThankDelay - 0.2);
    EXPECT_FALSE(Shown("MenuView/imgProp/Panel/btnCloseReward"));
    menu.RunFor(0.2);
    EXPECT_TRUE(Shown("MenuView/imgProp/Panel/btnCloseReward"));
}

TEST(GiftOffer, NoThanksStartsTheGameWithoutAGift) {
    MenuFixture menu;
    Press(menu, "menu/btnPlay");
    menu.RunFor(game::MenuView::kNoThankDelay);
    const int lives = game::PlayerModel::Instance().LifeNum();
    Press(menu, "imgProp/Panel/btnCloseReward");
    EXPECT_EQ(gametest::Logins(menu.game()).front(), LoginType::SelectGirl);
    EXPECT_EQ(Scene(), "GameScene");
    EXPECT_EQ(game::PlayerModel::Instance().LifeNum(), lives);
    EXPECT_EQ(menu.game().CountEvents("GetProp"), 0);
    const auto logins = gametest::Logins(menu.game());
    // Searched for instead of taken from the end, so records that the starting game may add after
    // it don't matter.
    EXPECT_NE(std::find(logins.begin(), logins.end(), LoginType::SelectGiftNoThank), logins.end());
}

TEST(GiftOffer, TheVideoGivesALifeShownOnTheClaimThenTheGameStarts) {
    MenuFixture menu;
    Press(menu, "menu/btnPlay");
    const int lives = game::PlayerModel::Instance().LifeNum();
    Press(menu, "imgProp/Panel/btnGetReward");
    EXPECT_EQ(game::PlayerModel::Instance().LifeNum(), lives + 1);
    const auto prop = menu.game().LastPayload<game::PropArgs>("GetProp");
    EXPECT_EQ(prop->checkpointId, 1);
    EXPECT_EQ(prop->itemId, static_cast<int>(game::PropType::Life));
    EXPECT_EQ(prop->itemType, static_cast<int>(game::PropType::Life));
    // A life from the offer is reported with a source of its own; the videos of the menu buttons
    // report PropSource::Menu.
    EXPECT_EQ(prop->sourceId, static_cast<int>(game::PropSource::GameStartLife));
    EXPECT_EQ(prop->quantity, 1);
    EXPECT_EQ(menu.game().LastPayload<game::LogGetGiftArgs>("LogGetGift")->giftType, 1);
    EXPECT_EQ(menu.game().CountEvents("Report"), 1);
    EXPECT_FALSE(Shown("MenuView/imgProp"));
    ASSERT_TRUE(Shown("ClaimView"));
    const auto rows = gametest::PageObject("ClaimView").GetComponent<game::ClaimView>()->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TextAt("ClaimView/Panel/itemParent/item/Text"), "X1");
    EXPECT_EQ(Scene(), "MainMenu") << "the game waits for the claim";

    // The claim is a page outside the menu page, so its button is named by the path from the
    // Canvas. Closing it starts the game here, while a claim after a menu button's video returns
    // to the menu.
    Press(menu, "Canvas/UIActive/ClaimView/Panel/btnClaim");
    EXPECT_EQ(Scene(), "GameScene");
}

TEST(GiftOffer, AnUnrewardedOrRepeatedAnswerGrantsNothingAndLeavesTheOfferAsItIs) {
    MenuFixture menu;
    Press(menu, "menu/btnPlay");
    game::MenuView& page = Menu();
    const int lives = game::PlayerModel::Instance().LifeNum();
    page.OnPropReward("reward_life", game::SDKMgr::kAdShown, true); // nothing was asked for
    page.OnPropReward("reward_life", game::SDKMgr::kAdNotAvailable, false);
    EXPECT_EQ(game::PlayerModel::Instance().LifeNum(), lives);
    EXPECT_TRUE(Shown("MenuView/imgProp")) << "the offer stays open";

    Press(menu, "imgProp/Panel/btnGetReward");
    page.OnPropReward("reward_life", game::SDKMgr::kAdShown, true); // the same answer again
    // The first answer uses up the request, so the repeated one adds nothing: one life more, one
    // GetProp record and one claim page instead of two.
    EXPECT_EQ(game::PlayerModel::Instance().LifeNum(), lives + 1);
    EXPECT_EQ(menu.game().CountEvents("GetProp"), 1);
    EXPECT_EQ(gametest::CountNamed("Canvas", "ClaimView"), 1);
}

TEST(GiftOffer, ABananaVideoBeforePlayStartsTheGameAtOnceButALifeVideoDoesNot) {
    {
        // The inner block ends the first fixture before the second is made, so the two menus don't
        // overlap and the second one starts with its offer still due.
        MenuFixture menu;
        Press(menu, "menu/btnBanana");
        Press(menu, "Canvas/UIActive/ClaimView/Panel/btnClaim");
        Press(menu, "menu/btnPlay");
        // The banana video cleared the pending offer, so play goes straight to the game. The stone
        // video has the same effect in the Offline tests.
        EXPECT_EQ(Scene(), "GameScene");
    }
    MenuFixture menu;
    Press(menu, "menu/btnLife");
    Press(menu, "Canvas/UIActive/ClaimView/Panel/btnClaim");
    Press(menu, "menu/btnPlay");
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(Shown("MenuView/imgProp"));
}

// --- the prop videos ---

struct PropVideo {
    const char* button;
    // Empty when the press writes no login record, as for the life button.
    std::optional<LoginType> login;
    const char* placement;
    std::optional<game::PropType> reported; ///< the item of the "GetProp" record
    const char* count;                      ///< the label that shows the new count
    // A pointer to the getter, so one test body can read whichever count the button raises.
    int (game::PlayerModel::*owned)() const;
};

// Holds no state: each case builds its own MenuFixture in the test body and takes what differs
// from the parameter.
class PropVideos : public ::testing::TestWithParam<PropVideo> {};

TEST_P(PropVideos, GrantOnePropShowItOnTheClaimAndCountItAfterwards) {
    const PropVideo& v = GetParam();
    // Every count starts at 1, so in each case the model goes from 1 to 2, while the label still
    // reads "1" under the open claim and "2" after it is closed.
    MenuFixture menu({.level = {.lives = 1, .bananas = 1, .stones = 1, .potatoes = 1}});
    // Drops the SelectGirl record that opening the menu wrote, so the lists and counts below hold
    // just what the press caused.
    menu.game().ClearRecords();
    const int before = (game::PlayerModel::Instance().*v.owned)();
    Press(menu, std::string("menu/") + v.button);

    EXPECT_EQ((game::PlayerModel::Instance().*v.owned)(), before + 1);
    const auto logins = gametest::Logins(menu.game());
    if (v.login)
        EXPECT_EQ(logins, std::vector<LoginType>{*v.login});
    else
        EXPECT_TRUE(logins.empty());
    EXPECT_EQ(menu.game().CountEvents("VideoComplete"), 1) << "a video was played";
    if (v.reported) {
        const auto prop = menu.game().LastPayload<game::PropArgs>("GetProp");
        EXPECT_EQ(prop->itemId, static_cast<int>(*v.reported));
        EXPECT_EQ(prop->itemType, static_cast<int>(*v.reported));
        EXPECT_EQ(prop->sourceId, static_cast<int>(game::PropSource::Menu));
        EXPECT_EQ(prop->quantity, 1);
        EXPECT_EQ(prop->checkpointId, 1);
    } else {
        EXPECT_EQ(menu.game().CountEvents("GetProp"), 0);
    }
    EXPECT_EQ(menu.game().CountEvents("Report"), 1);
    ASSERT_TRUE(Shown("ClaimView"));
    EXPECT_EQ(TextAt("ClaimView/Panel/itemParent/item/Text"), "X1");
    EXPECT_EQ(TextAt(kMenu + v.count), std::to_string(before)) << "counted when the claim is closed";

    Press(menu, "Canvas/UIActive/ClaimView/Panel/btnClaim");
    EXPECT_FALSE(Shown("ClaimView"));
    EXPECT_TRUE(Shown("MenuView/menu"));
    EXPECT_EQ(TextAt(kMenu + v.count), std::to_string(before + 1));
    EXPECT_EQ(Scene(), "MainMenu");

    // The answer of that video once more, and an answer for a video nobody asked for.
    Menu().OnReward(v.placement, game::SDKMgr::kAdShown, true);
    Menu().OnReward("reward_elsewhere", game::SDKMgr::kAdShown, true);
    // The grant used up the request, so both answers change nothing: the count stays at 2 and does
    // not reach 3 or 4.
    EXPECT_EQ((game::PlayerModel::Instance().*v.owned)(), before + 1);
    EXPECT_FALSE(Shown("ClaimView"));
}

// The last argument names each case after its button, such as btnBanana. gtest requires these
// names to be unique and to hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Menu, PropVideos,
    ::testing::Values(PropVideo{"btnBanana", LoginType::VideoGiftBanana, "reward_banana",
                                game::PropType::Banana, "menu/btnBanana/Badge/txtBananaNum",
                                &game::PlayerModel::BananaNum},
                      PropVideo{"btnPotato", LoginType::VideoGiftProto, "reward_fly", game::PropType::Protato,
                                "menu/btnPotato/Badge/txtPotatoNum", &game::PlayerModel::PotatoNum},
                      PropVideo{"btnStone", LoginType::VideoGiftStone, "reward_stone", game::PropType::Stone,
                                "menu/btnStone/Badge/txtStoneNum", &game::PlayerModel::StoneNum},
                      PropVideo{"btnLife", std::nullopt, "reward_life", std::nullopt,
                                "menu/btnLife/Badge/txtLifeNum", &game::PlayerModel::LifeNum}),
    [](const auto& info) { return std::string(info.param.button); });

// --- the heroes ---

engine::Transform* MarkerParent() {
    // One marker is moved between the hero slots by changing its parent, so the parent tells which
    // hero is selected.
    return engine::FindUIObject("imgSelected")->transform().parent();
}

std::string SlotPicture(const char* button) {
    return gametest::PageObject(kMenu + "menu/" + button)
        .GetComponent<engine::Image>()
        ->sprite.texture->name();
}

TEST(Heroes, TheLockedHeroOffersGetInsteadOfPlayAndItsVideoUnlocksIt) {
    MenuFixture menu;
    Press(menu, "menu/btnNextHero");
    EXPECT_EQ(game::HeroModel::Instance().CurrentHero().ID(), 2);
    EXPECT_FALSE(Shown("MenuView/menu/btnPlay"));
    EXPECT_TRUE(Shown("MenuView/menu/btnGetHero"));
    EXPECT_EQ(MarkerParent(), &gametest::PageObject(kMenu + "menu/btnNextHero").transform());
    // The local position is relative to the slot the marker now hangs under. A move that kept the
    // world position would give other values than these two constants.
    const engine::Vector3 at = engine::FindUIObject("imgSelected")->transform().localPosition();
    EXPECT_EQ(at.x, game::MenuView::kSelectedX);
    EXPECT_EQ(at.y, game::MenuView::kSelectedY);
    EXPECT_EQ(SlotPicture("btnNextHero"), "hero_slot_yellow");
    EXPECT_EQ(SlotPicture("btnLastHero"), "hero_slot_white");
    EXPECT_EQ(gametest::Logins(menu.game()).back(), LoginType::SelectBoy);

    Press(menu, "menu/btnGetHero");
    // List positions start at 0 and hero IDs at 1: position 1 holds the hero with ID 2, and that
    // ID also ends the stored key HERO_m_Locked2.
    const game::Hero& boy = game::HeroModel::Instance().HeroList()[1];
    EXPECT_FALSE(boy.Locked());
    EXPECT_EQ(engine::Prefs::GetString("HERO_m_Locked2"), "false") << "kept for the next start";
    EXPECT_TRUE(Shown("MenuView/menu/btnPlay"));
    EXPECT_FALSE(Shown("MenuView/menu/btnGetHero"));
    EXPECT_FALSE(Shown("MenuView/menu/btnNextHero/imgLock"));
    EXPECT_EQ(menu.game().CountEvents("Report"), 1);

    Press(menu, "menu/btnLastHero");
    EXPECT_EQ(game::HeroModel::Instance().CurrentHero().ID(), 1);
    EXPECT_EQ(SlotPicture("btnLastHero"), "hero_slot_yellow");
    EXPECT_EQ(gametest::Logins(menu.game()).back(), LoginType::SelectGirl);
}

TEST(Heroes, AnUnrewardedUnlockVideoKeepsTheHeroLocked) {
    MenuFixture menu;
    Press(menu, "menu/btnNextHero");
    // Each answer fails on one point: the first ad was shown without a reward, the second claims a
    // reward for an ad that was not available. Neither may unlock the hero.
    Menu().OnGetHeroReward("reward_skin", game::SDKMgr::kAdShown, false);
    Menu().OnGetHeroReward("reward_skin", game::SDKMgr::kAdNotAvailable, true);
    EXPECT_TRUE(game::HeroModel::Instance().HeroList()[1].Locked());
    EXPECT_TRUE(Shown("MenuView/menu/btnGetHero"));
}

TEST(Heroes, ChoosingTheLockedHeroDuringPlaysClickAnimationStartsNothing) {
    MenuFixture menu;
    // Click alone does not run the clock, so play's animation is still under way when the other
    // hero is chosen.
    ASSERT_TRUE(menu.Click("menu/btnPlay"));
    ASSERT_TRUE(menu.Click("menu/btnNextHero")) << "the hero buttons have no animation";
    // Play's animation ends here with the locked hero selected, so the press is judged by the
    // state at its end, not by the one when it was made.
    menu.RunFor(kClick);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_FALSE(Shown("MenuView/imgProp")) << "not even the gift offer";
    EXPECT_TRUE(Shown("MenuView/menu/btnGetHero"));
    EXPECT_TRUE(Menu().showProp) << "the next real press of play still opens the offer";

    Press(menu, "menu/btnLastHero");
    Press(menu, "menu/btnPlay");
    EXPECT_TRUE(Shown("MenuView/imgProp"));
}

TEST(Heroes, TheChosenHeroClimbsInTheGame) {
    MenuFixture menu({.open = false});
    // Unlocked before the menu opens, so btnPlay and not btnGetHero is there once this hero is
    // chosen.
    game::HeroModel::Instance().HeroList()[1].SetLocked(false);
    menu.Open();
    Press(menu, "menu/btnNextHero");
    Press(menu, "menu/btnPlay");
    menu.RunFor(game::MenuView::kNoThankDelay);
    Press(menu, "imgProp/Panel/btnCloseReward");
    ASSERT_EQ(Scene(), "GameScene");
    // roleId carries the hero's ID, 2, not the list position, 1.
    EXPECT_EQ(menu.game().LastPayload<game::LevelArgs>("PlayLevel")->roleId, 2);
}

// --- without network ---

TEST(Offline, PlayAndNoThanksOpenTheNoNetworkDialogAndTheMenuStays) {
    MenuFixture menu;
    Offline(menu);
    Press(menu, "menu/btnPlay");
    EXPECT_TRUE(Shown("MenuView/imgProp")) << "the offer opens offline too";
    menu.RunFor(game::MenuView::kNoThankDelay);
    Press(menu, "imgProp/Panel/btnCloseReward");
    // One event for two presses: opening the offer needs no network, starting the game does.
    EXPECT_EQ(menu.game().CountEvents("NotNet"), 1);
    EXPECT_TRUE(Shown(gametest::kFirst + "NoNetPanel"));
    EXPECT_TRUE(Shown("MenuView/imgProp")) << "the offer is still open";
    EXPECT_EQ(Scene(), "MainMenu");

    // The network is back before Retry is pressed. Retry closes the dialog but does not repeat the
    // refused step, so No thanks has to be pressed again to start the game.
    menu.app().backend().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Press(menu, gametest::kFirst + "NoNetPanel/Image/btnRetry");
    EXPECT_FALSE(Shown(gametest::kFirst + "NoNetPanel"));
    Press(menu, "imgProp/Panel/btnCloseReward");
    EXPECT_EQ(Scene(), "GameScene");
}

TEST(Offline, PlayAfterTheOfferWasSkippedAsksForTheNetwork) {
    MenuFixture menu;
    // The stone video clears the pending offer while the network is still there, so the play press
    // below tries to start the game at once and meets the missing network itself.
    Press(menu, "menu/btnStone");
    Press(menu, "Canvas/UIActive/ClaimView/Panel/btnClaim");
    Offline(menu);
    Press(menu, "menu/btnPlay");
    EXPECT_EQ(menu.game().CountEvents("NotNet"), 1);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(Shown("MenuView/menu"));
}

} // namespace
