// The result view: what a won and a lost run show, and where its buttons lead (the next level, a
// replay, the menu), with or without network and interstitial.

#include "tests/game/support/page_support.h"

#include "game/core/event_args.h"
#include "game/data/level_model.h"
#include "game/data/user_model.h"
#include "game/net/util_tools.h"
#include "game/ui/over_view.h"
#include "game/world/game_manager.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using gametest::kActive;
using gametest::LevelFixture;
using gametest::LevelRow;
using gametest::Shown;
using gametest::TextAt;

namespace {

// One frame at 60 per second, used as the tolerance for measured times.
constexpr double kFrame = 1.0 / 60;

// Clicks a button given by its path inside the result view. The tests assert the result, so a
// click that does not land stops the test there and does not surface later as a wrong level
// number.
bool Click(LevelFixture& level, const std::string& button) {
    return engine::ClickUI(level.app(), kActive + "OverView/" + button);
}

// Three quiet levels; the first one won or lost.
class Result : public ::testing::Test {
protected:
    // Plays for the given time and then wins. The extra frame lets the view open.
    void Win(double playSeconds = 0) {
        level.RunUntilPlaying();
        level.RunFor(playSeconds);
        gametest::WinRun(level);
        level.app().Step();
    }
    void Lose() {
        level.RunUntilPlaying();
        gametest::LoseRun(level);
        // The view does not open at once after a loss. 5.1 seconds are enough for it to appear.
        level.RunFor(5.1);
        ASSERT_TRUE(Shown("OverView"));
    }
    int CurrentLevel() { return game::LevelModel::Instance().CurrentLevel().ID(); }
    // Goes up by one with each new game scene, which is how the tests tell a fresh run from a page
    // that merely stayed open.
    int Games() { return game::UserModel::Instance().GameTimes(); }

    // Three equal rows make three levels. GoogleTest builds a new fixture for each test, so every
    // test starts at level 1.
    LevelFixture level{{.table = LevelFixture::Table(std::vector<LevelRow>(3, {20, 0, "1,100,0"}))}};
};

TEST_F(Result, AWonRunShowsThePlayersBeatenAndTheTimeAndPassesTheLevel) {
    Win(20);
    auto& g = level.game();
    ASSERT_TRUE(Shown("OverView"));
    EXPECT_TRUE(Shown("OverView/win"));
    EXPECT_FALSE(Shown("OverView/lose"));
    EXPECT_TRUE(Shown("OverView/btnNext"));
    EXPECT_FALSE(Shown("OverView/btnReplay"));
    const float seconds = game::GameManager::Instance().playOnceTimer;
    // 20 seconds of play and about 0.1 more for winning the run, within two frames.
    EXPECT_NEAR(seconds, 20.1, 2 * kFrame) << "the run's time, from the start to the win line";
    // The expected text is made from the measured time, so this checks only that the view shows
    // it. The numbers themselves are checked in ResultText below.
    EXPECT_EQ(TextAt("OverView/win/txtInfo"), game::OverView::DefeatedText(seconds));
    EXPECT_EQ(TextAt("OverView/win/txtTime"), "Time:" + game::UtilTools::ToMinSecMS(seconds));
    EXPECT_EQ(gametest::Logins(g).back(), game::LoginType::WinFristLevel);
    EXPECT_EQ(level.CountSound("ui_win"), 1);
    const auto& levels = game::LevelModel::Instance().LevelList();
    // The list counts from 0 and the level ids from 1, so levels[0] is level 1.
    EXPECT_TRUE(levels[0].Complete());
    EXPECT_FALSE(levels[1].Locked()) << "level 2 is unlocked";
    EXPECT_EQ(CurrentLevel(), 1) << "until the player moves on";
}

struct Share {
    float seconds;
    const char* text;
};

// The share falls evenly from 100 at 0 seconds to 0 at 90. For 30 seconds it is 60 / 90 = 66.666…,
// cut to 66.66 where rounding would give 66.67. 45 seconds give a plain "50" without decimals. 200
// seconds would come out negative and are held at 0.
TEST(ResultText, TheShareOfPlayersBeatenIsCutToTwoDecimals) {
    for (const Share& s :
         {Share{30, "66.66"}, Share{45, "50"}, Share{0, "100"}, Share{90, "0"}, Share{200, "0"}})
        EXPECT_EQ(game::OverView::DefeatedText(s.seconds),
                  std::string("Congratulations! You defeated <color=#2ABDFB>") + s.text +
                      "%</color> players.")
            << s.seconds;
}

// The click only asks for the new scene. It is there after the next frame, so the checks come
// after a Step.
TEST_F(Result, NextPlaysTheNextLevel) {
    Win();
    const int games = Games();
    ASSERT_TRUE(Click(level, "btnNext"));
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(Games(), games + 1) << "a new game scene";
    EXPECT_TRUE(Shown("GameView"));
}

TEST_F(Result, NextWithoutNetworkOpensTheDialogAndKeepsTheLevel) {
    Win();
    // Switched off only after the win, so the run itself is played with a network.
    level.app().backend().SetReachability(engine::NetworkReachability::NotReachable);
    const int games = Games();
    ASSERT_TRUE(Click(level, "btnNext"));
    level.app().Step();
    EXPECT_EQ(level.game().CountEvents("NotNet"), 1);
    ASSERT_TRUE(Shown(gametest::kFirst + "NoNetPanel"));
    EXPECT_EQ(CurrentLevel(), 1) << "no level is skipped";
    EXPECT_EQ(Games(), games);
    EXPECT_TRUE(Shown("OverView"));

    level.app().backend().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Retry only closes the dialog. The move to level 2 needs a second click on btnNext, which
    // shows that the first one was not remembered.
    ASSERT_TRUE(engine::ClickUI(level.app(), gametest::kFirst + "NoNetPanel/Image/btnRetry"));
    level.app().Step(2);
    EXPECT_FALSE(Shown(gametest::kFirst + "NoNetPanel"));
    ASSERT_TRUE(Click(level, "btnNext"));
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 2);
}

// The replay button sits directly in the view, while the skip button belongs to its "lose" part,
// hence the different paths.
TEST_F(Result, ALostRunOffersAReplayOfTheSameLevel) {
    Lose();
    EXPECT_TRUE(Shown("OverView/lose"));
    EXPECT_FALSE(Shown("OverView/win/txtInfo"));
    EXPECT_TRUE(Shown("OverView/lose/btnSkip"));
    const int games = Games();
    ASSERT_TRUE(Click(level, "btnReplay"));
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_EQ(Games(), games + 1);
}

// The lost level is passed all the same once the video is done. Here that takes no more than the
// click and one frame.
TEST_F(Result, TheSkipVideoMovesOnToTheNextLevel) {
    Lose();
    ASSERT_TRUE(Click(level, "lose/btnSkip"));
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_TRUE(Shown("GameView"));
}

// btnMenu after a win normally moves the current level on. If the scene cannot be loaded this must
// not happen either, or the player would stay on the page with a level skipped.
TEST_F(Result, WithoutAMenuSceneTheMenuButtonsAreAnErrorThatNamesItAndChangeNothing) {
    level.game().RemoveAsset("Scenes/MainMenu.json");
    Win();
    for (const char* button : {"btnMenu", "btnBack"}) {
        // Read anew for each button, so each click must add exactly one error of its own.
        const int errors = level.app().engine().errorCount();
        ASSERT_TRUE(Click(level, button));
        level.app().Step();
        EXPECT_EQ(level.app().engine().errorCount(), errors + 1) << button;
        EXPECT_EQ(CurrentLevel(), 1) << button;
        EXPECT_TRUE(Shown("OverView")) << button;
    }
    EXPECT_GE(level.game().CountLogs("\"MainMenu\""), 2);
    ASSERT_TRUE(Click(level, "btnNext")) << "the page still works";
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 2);
}

// An empty list of objects is enough for a scene that only has to load.
TEST_F(Result, TheMenuAfterAWonRunMakesTheNextLevelCurrentAfterALostOneNot) {
    level.game().WriteAsset("Scenes/MainMenu.json", R"({"objects": []})");
    Win();
    ASSERT_TRUE(Click(level, "btnMenu"));
    level.app().Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(CurrentLevel(), 2);

    // This run plays level 2, which the menu has just made current. After the loss it must still
    // be 2 and not 3.
    level.app().LoadScene("GameScene");
    level.RunUntilPlaying();
    gametest::LoseRun(level);
    level.RunFor(5.1);
    ASSERT_TRUE(Click(level, "btnMenu"));
    level.app().Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu");
    EXPECT_EQ(CurrentLevel(), 2);
}

// showAded records that this run has had its interstitial. The count is compared straight after
// the click, with no frame in between, so a request made by the button itself would be seen.
TEST_F(Result, AfterTheEndOfRunInterstitialTheButtonsAskTheSdkNoMore) {
    Win(); // the first game shows an interstitial before its result
    ASSERT_TRUE(game::GameManager::Instance().showAded);
    const int waits = level.game().CountEvents("ShowWait");
    ASSERT_TRUE(Click(level, "btnNext"));
    EXPECT_EQ(level.game().CountEvents("ShowWait"), waits);
}

TEST_F(Result, WhenAnInterstitialIsDueItComesBeforeTheNextLevel) {
    game::UserModel& user = game::UserModel::Instance();
    // Has to be set before Win, because the end of the run is where the first interstitial is
    // decided.
    user.show_interstitial_num_before = 0; // none at the end of the run
    Win();
    ASSERT_FALSE(game::GameManager::Instance().showAded);
    user.show_interstitial_num_before = 1; // the pacing changed: one is due now
    const int waits = level.game().CountEvents("ShowWait");
    ASSERT_TRUE(Click(level, "btnNext"));
    // One event for the request and one for the answer, both raised inside the click. The next
    // level then follows with the next frame.
    EXPECT_EQ(level.game().CountEvents("ShowWait"), waits + 2) << "asked for and answered at once";
    level.app().Step();
    EXPECT_EQ(CurrentLevel(), 2);
}

} // namespace
