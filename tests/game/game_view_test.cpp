// The in-game view: the HUD during a run, the props it spends, and the continue offer of a lost
// run with its countdown, its video and the presses that come too late.

#include "tests/game/support/page_support.h"

#include "game/actors/dead_component.h"
#include "game/core/event_args.h"
#include "game/data/player_model.h"
#include "game/net/util_tools.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/loop/time.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

using gametest::kActive;
using gametest::LevelFixture;
using gametest::Shown;
using gametest::TextAt;

namespace {

// Plays runs through the real page: buttons are clicked by path, and results are read from the
// labels, the models and the recorded events. The HUD tests begin in the countdown or after
// RunUntilPlaying, and the prop tests compare a running game with states in which props must not
// be spent. ContinueOffer brings a run to its loss and measures time from there, and LatePress
// builds on it for presses that act too late. The frame length here sets the tolerance where times
// are compared.
constexpr double kFrame = 1.0 / 60;
// Both paths end in a slash so that a child's name can be added. Click puts kActive in front
// itself, while Shown and TextAt take the path without it.
const std::string kHud = "GameView/m_Game/";
const std::string kOffer = "GameView/m_Continue/Panel/";

// A true result means only that the button took the press, not that anything came of it; the tests
// check the effect separately.
bool Click(LevelFixture& level, const std::string& path) {
    return engine::ClickUI(level.app(), kActive + path);
}

TEST(GameViewHud, ShowsLivesAndPropsAtOnceAndTheLevelAndClockFromTheStart) {
    LevelFixture level(
        {.table = LevelFixture::QuietTable(20), .lives = 3, .bananas = 2, .stones = 1, .potatoes = 4});
    EXPECT_TRUE(Shown(kHud));
    EXPECT_FALSE(Shown("GameView/m_Continue"));
    EXPECT_FALSE(Shown("GameView/LuckyBox"));
    EXPECT_EQ(TextAt(kHud + "Lives/txtLifeNum"), "3");
    EXPECT_EQ(TextAt(kHud + "btnBanana/Badge/txtBananaNum"), "2");
    EXPECT_EQ(TextAt(kHud + "btnPotato/Badge/txtPotatoNum"), "4");
    EXPECT_EQ(TextAt(kHud + "btnStone/Badge/txtStoneNum"), "1");
    EXPECT_FALSE(Shown(kHud + "txtLevelInfo")) << "hidden during the countdown";
    EXPECT_FALSE(Shown(kHud + "txtTime"));
    EXPECT_FALSE(Shown(kHud + "Progress/xinxin")) << "no monkey yet";

    level.RunUntilPlaying();
    EXPECT_TRUE(Shown(kHud + "txtLevelInfo"));
    EXPECT_EQ(TextAt(kHud + "txtLevelInfo"), "Level 1");
    level.RunFor(3);
    EXPECT_TRUE(Shown(kHud + "txtTime"));
    // Only the minutes and seconds are compared; the rest of the text is left open.
    EXPECT_EQ(TextAt(kHud + "txtTime").substr(0, 5), "00'03");
    // The expected 3.1 is the 3 s run plus about 0.1 s already on the timer, with two frames
    // (about 0.033 s) of tolerance.
    EXPECT_NEAR(game::GameManager::Instance().playOnceTimer, 3.1, 2 * kFrame);
}

TEST(GameViewHud, TheFirstPressOfTheRunIsReportedOnce) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    level.Tap();
    // Gives a press made during the countdown time to show up, should it be counted after all.
    level.RunFor(0.5);
    EXPECT_EQ(level.game().CountEvents("TouchController"), 0) << "presses during the countdown do not count";
    level.RunUntilPlaying();
    for (int i = 0; i < 3; ++i) level.Tap(), level.RunFor(0.3);
    EXPECT_EQ(level.game().CountEvents("TouchController"), 1);
}

TEST(GameViewHud, LivesFollowTheHits) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .lives = 3});
    level.RunUntilPlaying();
    // No body hits the climber here, so the test sets the death position itself before it calls
    // TryPlayerDie.
    level.climb().SetPlayerDiePos(level.climber()->transform().position());
    level.climb().TryPlayerDie(1);
    // No frame has run since the call, so the label must change within TryPlayerDie itself, not in
    // a later update.
    EXPECT_EQ(TextAt(kHud + "Lives/txtLifeNum"), "2");
}

TEST(GameViewHud, MarkersClimbTheBarWithTheClimberAndTheMonkey) {
    LevelFixture level({.table = LevelFixture::QuietTable(30)});
    level.RunUntilPlaying();
    // The ends of the bar are read from the page, so the check holds if the layout moves them.
    const float bottom = gametest::PageObject(kHud + "Progress/startPos").transform().position().y;
    const float top = gametest::PageObject(kHud + "Progress/endPos").transform().position().y;
    engine::Transform& hero = gametest::PageObject(kHud + "Progress/hero").transform();
    level.PlaceClimber(20);
    level.RunFor(1);
    const float heroF = game::GameManager::Instance().HeroF;
    // Makes sure the climber's share is well above zero; a marker resting at the bottom could
    // otherwise pass the next check.
    ASSERT_GT(heroF, 0.3f);
    // The marker is placed in proportion between the two ends: with HeroF at 0.5 it would stand
    // halfway up.
    EXPECT_NEAR(hero.position().y, bottom + (top - bottom) * heroF, 2);
    ASSERT_TRUE(Shown(kHud + "Progress/xinxin")) << "the monkey is out once the climber is 5 m up";
    EXPECT_LT(gametest::PageObject(kHud + "Progress/xinxin").transform().position().y, hero.position().y);
}

TEST(GameViewProps, ABananaIsSpentWhileThePlayerClimbsAndOnlyOneForTwoQuickPresses) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .bananas = 2});
    level.RunUntilPlaying();
    ASSERT_TRUE(Click(level, kHud + "btnBanana"));
    EXPECT_TRUE(Click(level, kHud + "btnBanana")) << "the button takes the press";
    // Time for the press to act before the count is read.
    level.RunFor(0.2);
    EXPECT_EQ(game::PlayerModel::Instance().BananaNum(), 1)
        << "the second press fell into the click animation";
    EXPECT_EQ(TextAt(kHud + "btnBanana/Badge/txtBananaNum"), "1");
    EXPECT_EQ(level.game().CountEvents("UseProp"), 1);
    // The swallowed press is silent as well: two clicks make one sound.
    EXPECT_EQ(level.CountSound("ui_button"), 1);
}

// Props are for the run only: a potato after the win would lift the climber off the top.
struct NotPlaying {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; the level
    // to arrange comes in as the argument.
    void (*arrange)(LevelFixture&);
};

class GameViewPropsOutsideTheRun : public ::testing::TestWithParam<NotPlaying> {};

TEST_P(GameViewPropsOutsideTheRun, AreNotSpent) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .potatoes = 1});
    // The fixture leaves the level in its countdown; arrange takes it on from there, or does
    // nothing for the countdown case.
    GetParam().arrange(level);
    ASSERT_TRUE(Click(level, kHud + "btnPotato"));
    level.RunFor(0.2);
    EXPECT_EQ(game::PlayerModel::Instance().PotatoNum(), 1);
    EXPECT_EQ(level.game().CountEvents("UseProp"), 0);
    // Unlike a second quick press, a refused prop still clicks, so the sound alone says nothing
    // about whether a prop was spent.
    EXPECT_EQ(level.CountSound("ui_button"), 1) << "the press still sounds";
}

INSTANTIATE_TEST_SUITE_P(
    States, GameViewPropsOutsideTheRun,
    ::testing::Values(NotPlaying{"DuringTheCountdown", [](LevelFixture&) {}},
                      NotPlaying{"WhileTheClimberIsDown",
                                 [](LevelFixture& l) {
                                     l.RunUntilPlaying();
                                     // Sets the state directly, so no life is lost and the run is
                                     // not ended on the way.
                                     l.climber()->GetComponent<game::DeadComponent>()->SetIsDead(true);
                                 }},
                      NotPlaying{"AfterTheWin",
                                 [](LevelFixture& l) {
                                     l.RunUntilPlaying();
                                     // Twelve units below the pillar's height is where the run is
                                     // won, and the short run after it lets the win take effect.
                                     l.PlaceClimber(l.climb().GetCurHeight() - 12);
                                     l.RunFor(0.1);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Brings a level to the moment the continue offer opens, so its tests start with the countdown at
// five. GoogleTest builds a new fixture object per test, so no offer, event or count carries over
// from one to the next.
class ContinueOffer : public ::testing::Test {
protected:
    void SetUp() override {
        level.RunUntilPlaying();
        // Twenty taps, 0.25 s apart, give the run 5 s of climbing before it is lost.
        for (int i = 0; i < 20; ++i) level.Tap(), level.RunFor(0.25);
        gametest::LoseRun(level);
        // Read only after LoseRun returns, so the times below count from the offer and not from
        // the hit.
        openedAt = level.app().time();
    }
    double SinceOffer() { return level.app().time() - openedAt; }

    LevelFixture level{{.table = LevelFixture::QuietTable(30)}};
    double openedAt = 0;
};

TEST_F(ContinueOffer, CountsDownFiveSecondsOffersNoAfterTwoThenShowsTheLostResult) {
    auto over = level.game().LastPayload<game::OverArgs>("GameOverShowContinue");
    EXPECT_FALSE(Shown(kHud));
    EXPECT_TRUE(Shown("GameView/m_Continue"));
    // The share is cut to whole percent, not rounded: 0.129 would read "12% COMPLETED".
    EXPECT_EQ(TextAt(kOffer + "txtPro"), std::to_string(static_cast<int>(over->pro * 100)) + "% COMPLETED");
    EXPECT_EQ(TextAt(kOffer + "Ring/txtContinueTime"), "5");
    EXPECT_FALSE(Shown(kOffer + "btnNo"));

    std::vector<std::string> digits{"5"};
    double noShownAt = -1;
    auto& g = level.game();
    // Goes frame by frame until the result is sent; the 6 s limit ends the loop if it never comes.
    while (g.CountEvents("GameOverShowView") == 0 && SinceOffer() < 6) {
        level.app().Step();
        const std::string digit = TextAt(kOffer + "Ring/txtContinueTime");
        // Stores a digit only when it changes, so a skipped or repeated number would show up in
        // the list.
        if (digit != digits.back()) digits.push_back(digit);
        // The initial -1 means not seen yet, so only the first frame with the button sets the
        // time.
        if (noShownAt < 0 && Shown(kOffer + "btnNo")) noShownAt = SinceOffer();
    }
    EXPECT_EQ(digits, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(noShownAt, 2.0, 1.5 * kFrame);
    EXPECT_NEAR(SinceOffer(), 5.0, 1.5 * kFrame);
    // The same record goes from the offer on to the result; the pointers are compared.
    EXPECT_EQ(g.LastPayload<game::OverArgs>("GameOverShowView"), over);

    EXPECT_FALSE(Shown("GameView")) << "the in-game view hides for the result";
    EXPECT_TRUE(Shown("OverView/lose"));
    EXPECT_FALSE(Shown("OverView/win"));
    EXPECT_TRUE(Shown("OverView/btnReplay"));
    EXPECT_FALSE(Shown("OverView/btnNext"));
    EXPECT_EQ(gametest::Logins(g).back(), game::LoginType::LoseFristLevel);
    EXPECT_EQ(level.CountSound("ui_lose"), 1);
    EXPECT_EQ(g.LastPayload<game::LevelArgs>("PlayLevel")->levelType, 3);
}

TEST_F(ContinueOffer, NoLeadsToTheResultAtOnce) {
    // The button is hidden for the first 2 s, so a click before that would find nothing to press.
    level.RunFor(2.1);
    ASSERT_TRUE(Click(level, kOffer + "btnNo"));
    level.RunFor(0.1);
    EXPECT_EQ(level.game().CountEvents("GameOverShowView"), 1);
    EXPECT_TRUE(Shown("OverView/lose"));
    // This goes to about 5.2 s after the offer opened, past the point where a countdown still
    // running would send a second result.
    level.RunFor(3);
    EXPECT_EQ(level.game().CountEvents("GameOverShowView"), 1) << "the countdown ended with its offer";
}

TEST_F(ContinueOffer, AWatchedVideoRevivesTheClimberAndTheRunGoesOn) {
    auto& g = level.game();
    std::vector<float> scales;
    level.app().engine().clock().onTimeScaleChanged.push_back([&](float s) { scales.push_back(s); });
    // Marks the end of the events so far, so that the logins sent at the start of the level are
    // left out below.
    const size_t from = g.events().size();
    level.RunFor(1);
    ASSERT_TRUE(Click(level, kOffer + "btnYse"));
    level.RunFor(0.1);
    EXPECT_EQ(scales, (std::vector<float>{0, 1})) << "the game stood still while the video played";
    EXPECT_EQ(gametest::Logins(g, from), std::vector<game::LoginType>{game::LoginType::Selectcontinue});
    EXPECT_TRUE(level.climb().GetIsPlaying());
    // The count goes up only with a continue that was really taken; the late presses further down
    // leave it at 0.
    EXPECT_EQ(game::PlayerModel::Instance().UseContinue(), 1);
    EXPECT_EQ(level.CountSound("ui_continue"), 1);
    EXPECT_TRUE(Shown(kHud));
    EXPECT_FALSE(Shown("GameView/m_Continue"));
    auto got = g.LastPayload<game::PropArgs>("GetProp");
    auto used = g.LastPayload<game::PropArgs>("UseProp");
    EXPECT_EQ(got, used) << "one record for both reports";
    EXPECT_EQ(got->itemId, 4);
    EXPECT_EQ(got->sourceId, 6);
    EXPECT_EQ(got->quantity, 1);
    // By now about 7 s have passed since the offer opened, well beyond its 5 s.
    level.RunFor(6);
    EXPECT_EQ(g.CountEvents("GameOverShowView"), 0) << "the countdown stopped";

    // A later loss offers the continue again, with a countdown of its own.
    gametest::LoseRun(level);
    EXPECT_TRUE(Shown("GameView/m_Continue"));
    EXPECT_EQ(TextAt(kOffer + "Ring/txtContinueTime"), "5");
    // The button must be hidden again; if it kept its state from an earlier offer, it could be on
    // from the first frame.
    EXPECT_FALSE(Shown(kOffer + "btnNo"));
    level.RunFor(5.1);
    // The first offer sent no result, so the single event belongs to the second countdown.
    EXPECT_EQ(g.CountEvents("GameOverShowView"), 1);
}

// A press in the offer's last tenth of a second acts after the countdown has ended the offer.
class LatePress : public ContinueOffer, public ::testing::WithParamInterface<const char*> {};

TEST_P(LatePress, DoesNothingOnceTheResultIsOn) {
    auto& g = level.game();
    // Moves to 4.95 s after the opening, however long SetUp took. The offer is still up and takes
    // the click, but 0.05 s later the countdown is over, before the press has acted.
    level.RunFor(4.95 - SinceOffer());
    ASSERT_TRUE(Click(level, kOffer + GetParam()));
    level.RunFor(1);
    EXPECT_EQ(g.CountEvents("GameOverShowView"), 1);
    // The events are not cleared, so the start of the run counts too; a second end report would
    // make three.
    EXPECT_EQ(g.CountEvents("PlayLevel"), 2) << "one start, one end";
    EXPECT_EQ(gametest::CountNamed("Canvas", "OverView"), 1);
    EXPECT_FALSE(level.climb().GetIsPlaying()) << "no continue under the result";
    EXPECT_EQ(game::PlayerModel::Instance().UseContinue(), 0);
    // A video started by the late press would stop the clock, so the scale must still be 1.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LatePress, ::testing::Values("btnNo", "btnYse"));

} // namespace
