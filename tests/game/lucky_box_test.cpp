// The lucky box at the end of a run in which the climber collected it: a small reward at once,
// more for a rewarded video (shown in the claim view), and the way on to the result or the
// continue offer.

#include "tests/game/support/page_support.h"

#include "game/core/event_args.h"
#include "game/data/player_model.h"
#include "game/ui/lucky_box_reward.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

#include <filesystem>

using gametest::kActive;
using gametest::LevelFixture;
using gametest::Shown;
using gametest::TextAt;

namespace {

// Plays a run with the box collected, lets it end, presses the buttons of the box and checks the
// counters, the events sent and the view that follows. Open brings each parameterized test to the
// open box and then marks the position in the event log, so that PropsGot returns only what the
// buttons caused. The thresholds in each Outcome row replace chance with a known result. The later
// suites reuse this fixture with a single row for a lost run and for two competing clicks.
const std::string kBox = "GameView/LuckyBox/Panel/";

struct Outcome {
    const char* name;
    // The roll is compared with a first and then with b: up to a gives outcome 1, up to b outcome
    // 2, anything higher outcome 3. For a roll from 0 to 99, a = 99 therefore forces 1, the pair
    // -1 and 99 forces 2, and -1 twice forces 3.
    float a, b; // the remote thresholds that force this outcome
    int boxItem;
    int bananas, stones; // owned once the box has opened
    const char* num;     // txtLuckyBoxNum, txtLuckyBoxRewardNum
    const char* rewardNum;
    const char* picture;
    // The total after the video, not an addition to the first reward: one banana with "x3" ends at
    // 3, two with "x2" at 4, one stone with "x2" at 2.
    int videoBananas, videoStones; // owned after the video (and one potato)
    int mainItem, mainQuantity;    // "GetProp" of the main reward after the video
    int videoGift;
    // What "GetProp" and "LogGetGift" report if the player declines; the quantity is the small
    // reward itself, without the multiplier.
    int declinedQuantity, declinedGift;
};

const Outcome kOutcomes[] = {
    {"OneBanana", 99, 99, 1, 1, 0, "+1", "x3", "icon_banana", 3, 0, 2, 3, 4, 1, 7},
    {"TwoBananas", -1, 99, 2, 2, 0, "+2", "x2", "icon_banana", 4, 0, 2, 4, 5, 2, 8},
    {"OneStone", -1, -1, 3, 0, 1, "+1", "x2", "icon_stone", 0, 2, 1, 2, 6, 1, 9},
};

// A game with the lucky box (the third of the process), collected, then won or lost.
class LuckyBox : public ::testing::TestWithParam<Outcome> {
protected:
    // The thresholds and the collision must come while the run is still going, because the box
    // opens at its end. A lost run needs a place of death before TryPlayerDie, and its box comes
    // later, so the event is awaited.
    void Open(bool win) {
        level.RunUntilPlaying();
        game::GameManager::Instance().SetLuckyBox(GetParam().a, GetParam().b, 34);
        level.climb().CollideLuckBox();
        if (win) {
            gametest::WinRun(level);
        } else {
            level.climb().SetPlayerDiePos(level.climber()->transform().position());
            ASSERT_TRUE(level.climb().TryPlayerDie(1));
            ASSERT_TRUE(level.app().RunUntil([&] { return g().CountEvents("GameOverShowLuckyBox") > 0; }, 3));
        }
        // Events up to the opening of the box are left out of PropsGot from here on.
        from = g().events().size();
    }
    gametest::GameApp& g() { return level.game(); }
    std::vector<std::shared_ptr<game::PropArgs>> PropsGot() {
        std::vector<std::shared_ptr<game::PropArgs>> out;
        for (size_t i = from; i < g().events().size(); ++i)
            if (g().events()[i].name == "GetProp")
                out.push_back(game::PayloadCast<game::PropArgs>(g().events()[i].payload, "GetProp"));
        return out;
    }

    // Two games are already counted, which makes this one the third.
    LevelFixture level{{.table = LevelFixture::QuietTable(20), .gameTimes = 2}};
    size_t from = 0;
};

TEST_P(LuckyBox, OpensWithASmallRewardAndAVideoThatMultipliesIt) {
    const Outcome& o = GetParam();
    Open(true);
    // The run is won, yet its result has to wait until the player is done with the box.
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 0) << "the box comes before the result";
    EXPECT_TRUE(Shown("GameView/LuckyBox"));
    EXPECT_FALSE(Shown("GameView/m_Game"));
    EXPECT_EQ(level.game().CountEvents("GameOverShowLuckyBox"), 1);
    auto& player = game::PlayerModel::Instance();
    EXPECT_EQ(player.BananaNum(), o.bananas);
    EXPECT_EQ(player.StoneNum(), o.stones);
    EXPECT_EQ(TextAt(kBox + "Slot0/txtLuckyBoxNum"), o.num);
    EXPECT_EQ(TextAt(kBox + "Slot1/txtLuckyBoxRewardNum"), o.rewardNum);
    for (const char* slot : {"Slot0/imgSprite0", "Slot1/imgSprite1"})
        EXPECT_EQ(gametest::PageObject(kBox + slot).GetComponent<engine::Image>()->sprite.texture->name(),
                  o.picture);

    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnGetLuckyBox"));
    EXPECT_EQ(player.BananaNum(), o.videoBananas);
    EXPECT_EQ(player.StoneNum(), o.videoStones);
    EXPECT_EQ(player.PotatoNum(), 1);
    // The click sends two props, the main reward first and the potato second. Both carry source 2,
    // while a declined box reports source 1.
    const auto got = PropsGot();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->itemId, o.mainItem);
    EXPECT_EQ(got[0]->itemType, o.mainItem);
    EXPECT_EQ(got[0]->quantity, o.mainQuantity);
    EXPECT_EQ(got[1]->itemId, 3) << "and a potato";
    for (const auto& p : got) EXPECT_EQ(p->sourceId, 2);
    EXPECT_EQ(g().LastPayload<game::LogGetGiftArgs>("LogGetGift")->giftType, o.videoGift);
    ASSERT_TRUE(Shown("ClaimView"));
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 0) << "the claim view holds the result back";

    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + "ClaimView/Panel/btnClaim"));
    // Time for the click to take effect. Only now may the result appear, and exactly once.
    level.RunFor(0.2);
    EXPECT_FALSE(Shown("ClaimView"));
    EXPECT_EQ(g().CountEvents("UpdatePropNum"), 1);
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 1);
    EXPECT_TRUE(Shown("OverView/win"));
}

TEST_P(LuckyBox, NoThanksKeepsTheSmallRewardAndLeadsToTheResult) {
    const Outcome& o = GetParam();
    Open(true);
    // Hidden at first, so the player sees the video offer alone for a while.
    EXPECT_FALSE(Shown(kBox + "btnNoThank"));
    level.RunFor(2.5);
    ASSERT_TRUE(Shown(kBox + "btnNoThank")) << "offered 2.5 s after the box opened";
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnNoThank"));
    level.RunFor(0.2);
    const auto got = PropsGot();
    // The counters were already raised when the box opened, but the prop is reported only by this
    // click, so it falls after the mark set in Open.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->sourceId, 1);
    EXPECT_EQ(got[0]->quantity, o.declinedQuantity);
    EXPECT_EQ(g().LastPayload<game::LogGetGiftArgs>("LogGetGift")->giftType, o.declinedGift);
    EXPECT_EQ(game::PlayerModel::Instance().PotatoNum(), 0);
    EXPECT_FALSE(Shown("GameView/LuckyBox"));
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LuckyBox, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own, so that it can be instantiated with one row; a TEST_P on LuckyBox itself
// would run for every outcome.
class LuckyBoxOfALostRun : public LuckyBox {};

TEST_P(LuckyBoxOfALostRun, LeadsToTheContinueOffer) {
    Open(false);
    level.RunFor(2.5);
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnNoThank"));
    level.RunFor(0.2);
    EXPECT_EQ(g().CountEvents("GameOverShowContinue"), 1);
    EXPECT_TRUE(Shown("GameView/m_Continue"));
    // The continue offer comes first, so no result may be announced yet.
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 0);
}

INSTANTIATE_TEST_SUITE_P(OneOutcome, LuckyBoxOfALostRun, ::testing::Values(kOutcomes[0]),
                         [](const auto& info) { return std::string(info.param.name); });

// "No thanks" acts after its click animation, the video at once: the first to act wins.
class LuckyBoxRace : public LuckyBox {};

TEST_P(LuckyBoxRace, TheVideoAnsweredDuringTheNoThanksAnimationIsTheOnlyOutcome) {
    Open(true);
    level.RunFor(2.5);
    // No frame runs between the two clicks, so the animation of the first is still pending when
    // the video grants its reward. Once it ends it must neither log a second gift nor move on to
    // the result behind the open claim view.
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnNoThank"));
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnGetLuckyBox"));
    level.RunFor(0.2);
    EXPECT_EQ(g().CountEvents("LogGetGift"), 1);
    EXPECT_EQ(g().LastPayload<game::LogGetGiftArgs>("LogGetGift")->giftType, GetParam().videoGift);
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 0) << "the claim view is open";
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + "ClaimView/Panel/btnClaim"));
    level.RunFor(0.2);
    EXPECT_EQ(g().CountEvents("GameOverShowView"), 1);
}

INSTANTIATE_TEST_SUITE_P(OneOutcome, LuckyBoxRace, ::testing::Values(kOutcomes[2]),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LuckyBoxWithoutItsClaimPage, TheRunGoesOnAtOnce) {
    LevelFixture level({.table = LevelFixture::QuietTable(20), .gameTimes = 2});
    // Removed before the box asks for the page. With no claim button to wait for, the result must
    // follow straight from the video click.
    std::filesystem::remove(level.game().assetsDir() / "Resources/UI/ClaimView.json");
    level.RunUntilPlaying();
    level.climb().CollideLuckBox();
    gametest::WinRun(level);
    ASSERT_TRUE(engine::ClickUI(level.app(), kActive + kBox + "btnGetLuckyBox"));
    EXPECT_EQ(level.game().CountLogs("Resources no ui:ClaimView"), 1);
    EXPECT_EQ(level.game().CountEvents("GameOverShowView"), 1);
    EXPECT_EQ(game::PlayerModel::Instance().PotatoNum(), 1) << "the reward is granted all the same";
}

// A roll equal to a threshold still belongs to the lower outcome: 33 against 33 gives 1, and 34
// moves on to the second threshold. Outcome 0 doesn't exist, so it has no reward.
TEST(LuckyBoxRoll, ComparesWithEachThresholdItself) {
    EXPECT_EQ(game::RollLuckyBox(33, 33, 33), 1);
    EXPECT_EQ(game::RollLuckyBox(34, 33, 33), 3) << "B = 33 leaves no room for outcome 2";
    EXPECT_EQ(game::RollLuckyBox(34, 33, 66), 2);
    EXPECT_EQ(game::RollLuckyBox(67, 33, 66), 3);
    EXPECT_EQ(game::LuckyBoxRewardFor(0), nullptr);
}

} // namespace
