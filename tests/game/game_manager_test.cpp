// The game manager: lives, props, the lucky box, the start of the game scene and the result event.

#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/world/game_manager.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using game::Dispatcher;
using game::GameManager;
using game::PlayerModel;
using gametest::GameApp;

namespace {

// Calls the game manager directly and reads the outcome from the player model, the stored
// preferences, the log and the recorded events. A GameApp is created before the singletons are
// used; it records what is sent, for EventNames and LastPayload to read and ClearRecords to empty.
// Lives, props and results are driven by case tables, with a new GameApp per case where counts
// have to start afresh. The scene load is the one outcome that needs a frame to pass.
TEST(GameManager, StartsWithItsInitialValues) {
    GameApp game;
    const GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.showAded);
    EXPECT_EQ(gm.showA, 0);
    EXPECT_EQ(gm.b_Gift, 50);
    EXPECT_EQ(gm.c_Gift, 50);
    EXPECT_EQ(gm.luckyboxA, 33);
    EXPECT_EQ(gm.luckyboxB, 33);
    EXPECT_EQ(gm.luckyboxC, 34);
    EXPECT_EQ(gm.stopUpTime, -100);
    EXPECT_EQ(gm.HeroF + gm.XinxinF + gm.playOnceTimer, 0);
    EXPECT_EQ(gm.GetCurrentLevelID(), 1);
    EXPECT_EQ(gm.GetCurrentHeroID(), 1);
    EXPECT_EQ(gm.CurrentLife(), 1);
}

// The number sent and the number kept differ once the game is over. With 2 lives before, 1 is sent
// and 1 is kept; with 1 before, 0 is sent but 1 is kept, so the stored count does not fall below
// one.
struct DieCase {
    int livesBefore;
    int livesSent;
    int livesAfter;
    bool over;
};

TEST(GameManager, IsDieTakesALifeAndEndsTheGameOnTheLast) {
    const DieCase cases[] = {{3, 2, 2, false}, {2, 1, 1, false}, {1, 0, 1, true}, {0, -1, 1, true}};
    for (const DieCase& c : cases) {
        SCOPED_TRACE("lives before: " + std::to_string(c.livesBefore));
        // A new app per case keeps the event list and the log counts from adding up over the loop.
        GameApp game;
        PlayerModel::Instance().SetLifeNum(c.livesBefore);
        EXPECT_EQ(GameManager::Instance().IsDie(), c.over);
        // The order is part of the check, and ASSERT guards the payload that is dereferenced next.
        ASSERT_EQ(game.EventNames(), (std::vector<std::string>{"UpdateLife", "Report"}));
        EXPECT_EQ(game.LastPayload<Dispatcher::Param>("UpdateLife")->intValue, c.livesSent);
        EXPECT_EQ(PlayerModel::Instance().LifeNum(), c.livesAfter);
        // The new count is already in the preferences when IsDie returns, with no separate save
        // call.
        EXPECT_EQ(engine::Prefs::GetInt("m_LifeNum"), c.livesAfter);
        EXPECT_EQ(game.CountLogs(c.over ? "IsDie:True" : "IsDie:False"), 1);
    }
}

// Pointers to members let one test body run for all three props: use is the manager's call, while
// owned, used and add work on the player model.
struct PropCase {
    const char* name;
    bool (GameManager::*use)();
    int (PlayerModel::*owned)() const;
    int (PlayerModel::*used)() const;
    void (PlayerModel::*add)(int);
    const char* debugLine;
    game::LoginType loginType;
    // Expected as both the id and the type of the item in the prop report.
    int item;
};

// The item numbers do not follow the order of the table: banana is 2, potato 3 and stone 1.
const PropCase kProps[] = {
    {"banana", &GameManager::UseBanana, &PlayerModel::BananaNum, &PlayerModel::BananaUseNum,
     &PlayerModel::AddBanana, "使用香蕉", game::LoginType::UseBanana, 2},
    {"potato", &GameManager::UsePotato, &PlayerModel::PotatoNum, &PlayerModel::PotatoUseNum,
     &PlayerModel::AddPotato, "使用番薯", game::LoginType::UseProto, 3},
    {"stone", &GameManager::UseStone, &PlayerModel::StoneNum, &PlayerModel::StoneUseNum,
     &PlayerModel::AddStone, "使用石头", game::LoginType::UseStone, 1},
};

TEST(GameManager, UsingAPropSpendsItAndReportsIt) {
    for (const PropCase& c : kProps) {
        SCOPED_TRACE(c.name);
        GameApp game;
        PlayerModel& player = PlayerModel::Instance();
        (player.*c.add)(2);
        // Moving off the starting level shows that the report takes its checkpoint from the level
        // model: it has to say 2, not 1.
        game::LevelModel::Instance().GotoNextLevel(); // level 2
        // Leaves only what the use itself sends for the comparison of event names.
        game.ClearRecords();

        EXPECT_TRUE((GameManager::Instance().*c.use)());
        // Two were added and one was spent, so one is left and one is counted as used.
        EXPECT_EQ((player.*c.owned)(), 1);
        EXPECT_EQ((player.*c.used)(), 1);
        ASSERT_EQ(game.EventNames(), (std::vector<std::string>{"Report", "LOGIN", "UseProp"}));
        EXPECT_EQ(game.LastPayload<game::LoginArgs>("LOGIN")->loginType, c.loginType);
        const auto prop = game.LastPayload<game::PropArgs>("UseProp");
        EXPECT_EQ(prop->checkpointId, 2);
        EXPECT_EQ(prop->itemId, c.item);
        EXPECT_EQ(prop->itemType, c.item);
        EXPECT_EQ(prop->sourceId, 6);
        EXPECT_EQ(prop->quantity, 1);
        EXPECT_EQ(game.CountLogs(c.debugLine), 1);
    }
}

TEST(GameManager, APropThatIsNotOwnedIsNotUsed) {
    for (const PropCase& c : kProps) {
        SCOPED_TRACE(c.name);
        GameApp game;
        PlayerModel& player = PlayerModel::Instance();
        // First with a count of zero; the next call has a count of -1, so a mere test for a
        // nonzero count would not be enough.
        EXPECT_FALSE((GameManager::Instance().*c.use)());
        (player.*c.add)(-1); // a count below zero, as a foreign record may bring
        EXPECT_FALSE((GameManager::Instance().*c.use)());
        EXPECT_EQ((player.*c.owned)(), -1);
        EXPECT_EQ((player.*c.used)(), 0);
        // A refused use is silent: no report, login or prop event goes out for either attempt.
        EXPECT_TRUE(game.events().empty());
    }
}

struct OverCase {
    bool isWin;
    bool luckyBox;
    const char* event;
};

// The lucky box flag outranks the result: with it set, a win and a loss send the same event. Only
// without it does isWin choose between the result view and the continue offer.
TEST(GameManager, GameOverSendsTheLuckyBoxFirstThenWinOrContinue) {
    const OverCase cases[] = {{true, false, "GameOverShowView"},
                              {false, false, "GameOverShowContinue"},
                              {true, true, "GameOverShowLuckyBox"},
                              {false, true, "GameOverShowLuckyBox"}};
    GameApp game;
    for (const OverCase& c : cases) {
        // All four cases share one app, so the records are emptied to leave a single event per
        // case.
        game.ClearRecords();
        auto over = std::make_shared<game::OverArgs>();
        over->isWin = c.isWin;
        over->luckyBox = c.luckyBox;
        GameManager::Instance().GameOver(over);
        ASSERT_EQ(game.EventNames(), (std::vector<std::string>{c.event}));
        // Pointers are compared, not contents: receivers get the caller's own OverArgs, so a
        // change made through one reference shows through the others.
        EXPECT_EQ(game.events()[0].payload.get(), over.get()) << "the very record is sent";
    }
}

TEST(GameManager, EveryThirdGameOfTheProcessCarriesALuckyBox) {
    GameApp game;
    game::UserModel& user = game::UserModel::Instance();
    // Nine games cover three full rounds: the answer is true for 3, 6 and 9 and false for the
    // rest.
    for (int games = 1; games <= 9; ++games) {
        user.SetGameTimes(games);
        EXPECT_EQ(GameManager::Instance().SpawnLuckyBox(), games % 3 == 0) << "game " << games;
    }
}

TEST(GameManager, RemoteConfigurationSetsGiftsAndLuckyBoxThresholds) {
    GameApp game;
    GameManager& gm = GameManager::Instance();
    gm.SetGift(1, 20, 30);
    // The three values go to A, B and C in the order given. These add up to 100, as the initial
    // 33, 33 and 34 do.
    gm.SetLuckyBox(10, 40, 50);
    EXPECT_EQ(gm.showA, 1);
    EXPECT_EQ(gm.b_Gift, 20);
    EXPECT_EQ(gm.c_Gift, 30);
    EXPECT_EQ(gm.luckyboxA, 10);
    EXPECT_EQ(gm.luckyboxB, 40);
    EXPECT_EQ(gm.luckyboxC, 50);
}

TEST(GameManager, LoadGameAsksForTheGameScene) {
    GameApp game{{.privateAssets = true}};
    // A scene with a single named object is enough: finding that object later shows that this file
    // was loaded.
    game.WriteAsset("Scenes/GameScene.json", R"({"objects": [{"name": "ClimbWorld"}]})");
    GameManager::Instance().LoadGame();
    EXPECT_EQ(game->Find("ClimbWorld"), nullptr) << "the load takes effect in the next frame";
    // One frame carries out the requested load, after which both the active scene's name and its
    // object are in place.
    game->Step();
    EXPECT_EQ(game.engine().scenes().activeScene(), "GameScene");
    EXPECT_NE(game->Find("ClimbWorld"), nullptr);
}

} // namespace
