// The persistent models: first launch, launches per day, stored values across restarts, values
// of the wrong kind, level progression, heroes and the interstitial pacing.

#include "tests/game/support/game_app.h"

#include "game/core/core_errors.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using engine::Prefs;
using game::DateTime;
using game::HeroModel;
using game::LevelModel;
using game::PlayerModel;
using game::UserModel;
using gametest::GameApp;

namespace {

// A level table of `sections` small sections.
std::string Table(int sections) {
    // Table(2) gives sections [1] and [2] with the Ids 1 and 2. LevelModel makes one level fewer
    // than there are sections, so a table for n levels needs n + 1 of them.
    std::string text;
    for (int i = 1; i <= sections; ++i)
        text += "[" + std::to_string(i) + "]\nId=\"" + std::to_string(i) +
                "\"\nHeight=15\nBird=0\nBranchData=\"5,3,1\"\n";
    return text;
}

TEST(Models, AFirstLaunchStartsFromTheDefaults) {
    GameApp game;
    // The clock must be set before the first UserModel::Instance(), because the model takes its
    // opening times and the day's launch count when it is made.
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 7, 10, 30, 15));
    const PlayerModel& player = PlayerModel::Instance();
    EXPECT_EQ(player.BananaNum(), 0);
    EXPECT_EQ(player.PotatoNum(), 0);
    EXPECT_EQ(player.StoneNum(), 0);
    EXPECT_EQ(player.LifeNum(), 1);
    EXPECT_EQ(player.UseContinue(), 0);

    const UserModel& user = UserModel::Instance();
    EXPECT_TRUE(user.IsFristPlayGame());
    EXPECT_EQ(user.OpenNum(), 1);
    EXPECT_EQ(user.ShowNotNetNum(), 0);
    EXPECT_EQ(user.GameTimes(), 0);
    EXPECT_EQ(user.CurrentOpenTime().ToString(), "2019-08-07 10:30:15");
    EXPECT_EQ(user.FristOpenTime().ToString(), "2019-08-07 10:30:15");
    EXPECT_EQ(user.CrateTime().ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(user.gameHour, 24);
    EXPECT_EQ(user.interstitial_JuNum_before, 2);

    LevelModel& levels = LevelModel::Instance();
    EXPECT_EQ(levels.LevelCount(), 30) << "the shipped table has 31 sections";
    EXPECT_EQ(levels.CurrentLevel().ID(), 1);
    EXPECT_EQ(levels.GetCurrentIndex(), 0);
    EXPECT_FALSE(levels.LevelList()[0].Locked());
    for (size_t i = 1; i < levels.LevelList().size(); ++i) {
        EXPECT_TRUE(levels.LevelList()[i].Locked()) << "level " << i + 1;
        EXPECT_FALSE(levels.LevelList()[i].Complete()) << "level " << i + 1;
    }
    EXPECT_EQ(Prefs::GetString("LEVEL_m_Locked1"), "false");

    const HeroModel& heroes = HeroModel::Instance();
    EXPECT_EQ(heroes.CurrentHero().ID(), 1);
    EXPECT_FALSE(heroes.HeroList()[0].Locked());
    EXPECT_TRUE(heroes.HeroList()[1].Locked());
    EXPECT_EQ(Prefs::GetString("HERO_m_Locked1"), "false");
}

TEST(Models, LaunchesAreCountedPerCalendarDay) {
    GameApp game;
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 7, 9, 0, 0));
    EXPECT_EQ(UserModel::Instance().OpenNum(), 1);
    EXPECT_EQ(Prefs::GetInt("2019-08-07"), 1);
    game.Restart();
    // One second before midnight still belongs to 7 August, so the count goes to 2; two seconds
    // later, on 8 August, it starts at 1 again. The date itself is the key, so days don't share a
    // count.
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 7, 23, 59, 59));
    EXPECT_EQ(UserModel::Instance().OpenNum(), 2);
    game.Restart();
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 8, 0, 0, 1));
    EXPECT_EQ(UserModel::Instance().OpenNum(), 1);
    EXPECT_EQ(Prefs::GetInt("2019-08-08"), 1);
    EXPECT_EQ(Prefs::GetInt("2019-08-07"), 2) << "earlier days' keys stay";
}

TEST(Models, EveryChangeIsStoredAndReadBackAfterARestart) {
    GameApp game;
    PlayerModel& player = PlayerModel::Instance();
    // Three stones added and one used leave 2 in hand, with 3 and 1 kept as separate totals.
    // Potatoes go the same way: 4 - 1 = 3.
    player.AddStone(3);
    player.UseStone();
    player.AddBanana(2);
    player.AddPotato(4);
    player.UsePotato();
    player.SetLifeNum(5);
    player.SetUseContinue(2);
    UserModel::Instance().SetShowNotNetNum(3);
    UserModel::Instance().SetIsFristPlayGame(false);
    UserModel::Instance().SetGameTimes(4);
    LevelModel::Instance().LevelList()[0].SetPlayTimes(2);
    HeroModel::Instance().HeroList()[1].SetLocked(false);

    game.Restart();
    // Fetched again because the models are made anew from the stored values after a restart; the
    // earlier reference belongs to the launch before.
    const PlayerModel& again = PlayerModel::Instance();
    EXPECT_EQ(again.StoneNum(), 2);
    EXPECT_EQ(again.StoneGetNum(), 3);
    EXPECT_EQ(again.StoneUseNum(), 1);
    EXPECT_EQ(again.BananaNum(), 2);
    EXPECT_EQ(again.BananaGetNum(), 2);
    EXPECT_EQ(again.BananaUseNum(), 0);
    EXPECT_EQ(again.PotatoNum(), 3);
    EXPECT_EQ(again.PotatoGetNum(), 4);
    EXPECT_EQ(again.PotatoUseNum(), 1);
    EXPECT_EQ(again.LifeNum(), 5);
    EXPECT_EQ(again.UseContinue(), 2);
    EXPECT_EQ(UserModel::Instance().ShowNotNetNum(), 3);
    EXPECT_FALSE(UserModel::Instance().IsFristPlayGame());
    EXPECT_EQ(UserModel::Instance().GameTimes(), 0) << "games are counted per process";
    EXPECT_EQ(LevelModel::Instance().LevelList()[0].PlayTimes(), 2);
    EXPECT_FALSE(HeroModel::Instance().HeroList()[1].Locked());
    EXPECT_EQ(HeroModel::Instance().CurrentHero().ID(), 1) << "the choice of hero is not stored";
    EXPECT_EQ(Prefs::GetString("HERO_m_Locked2"), "false");
    EXPECT_EQ(Prefs::GetInt("m_StoneNum"), 2);
}

TEST(Models, TheFirstOpenTimeIsWrittenOnceAndKeptByLaterLaunches) {
    GameApp game;
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 7, 10, 0, 0));
    // Called for its effect: making the model writes the first open time.
    UserModel::Instance();
    EXPECT_EQ(Prefs::GetString("UserModel_FristOpenTime"), "2019-08-07 10:00:00");
    game.Restart();
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 9, 12, 0, 0));
    EXPECT_EQ(UserModel::Instance().FristOpenTime().ToString(), "2019-08-07 10:00:00");
    EXPECT_EQ(UserModel::Instance().CurrentOpenTime().ToString(), "2019-08-09 12:00:00");
    EXPECT_EQ(Prefs::GetString("UserModel_FristOpenTime"), "2019-08-07 10:00:00");
}

// Stored values of the wrong kind give the default, a warning, and stay stored as they were.
TEST(Models, StoredValuesOfTheWrongKindGiveTheirDefaultsAndStayStored) {
    GameApp game;
    game.SetLocalTime(DateTime::FromLocal(2019, 8, 7, 10, 0, 0));
    Prefs::SetString("m_LifeNum", "three");
    // Text under a number key is not converted even when it reads as a number: the stone count
    // below is 0, not 7.
    Prefs::SetString("m_StoneNum", "7");
    Prefs::SetString("UserModelIsFristPlayGame", "yes");
    // The number 0 is not taken for false, so level 2 keeps its default and stays locked.
    Prefs::SetInt("LEVEL_m_Locked2", 0);
    Prefs::SetString("LEVEL_m_Complete1", "TRUE");
    Prefs::SetString("UserModel_FristOpenTime", "07/08/2019 10:00");
    Prefs::SetString("2019-08-07", "many");
    Prefs::SetInt("HERO_m_Locked2", 1);

    EXPECT_EQ(PlayerModel::Instance().LifeNum(), 1);
    EXPECT_EQ(PlayerModel::Instance().StoneNum(), 0);
    const UserModel& user = UserModel::Instance();
    EXPECT_TRUE(user.IsFristPlayGame());
    EXPECT_EQ(user.FristOpenTime().ToString(), "2019-08-07 10:00:00");
    EXPECT_EQ(user.OpenNum(), 1);
    EXPECT_TRUE(LevelModel::Instance().LevelList()[1].Locked());
    EXPECT_FALSE(LevelModel::Instance().LevelList()[0].Complete());
    EXPECT_TRUE(HeroModel::Instance().HeroList()[1].Locked());

    // The quotes are part of the searched text, so 'LEVEL_m_Locked2' does not also match a warning
    // about level 20. A key that was warned about twice would fail as well.
    for (const char* key : {"m_LifeNum", "m_StoneNum", "UserModelIsFristPlayGame", "LEVEL_m_Locked2",
                            "LEVEL_m_Complete1", "UserModel_FristOpenTime", "2019-08-07", "HERO_m_Locked2"})
        EXPECT_EQ(game.CountLogs(std::string("'") + key + "'"), 1) << key;
    EXPECT_EQ(Prefs::GetString("m_LifeNum"), "three");
    EXPECT_EQ(Prefs::GetString("UserModelIsFristPlayGame"), "yes");
    EXPECT_EQ(Prefs::GetString("UserModel_FristOpenTime"), "07/08/2019 10:00");
    EXPECT_EQ(Prefs::GetInt("LEVEL_m_Locked2", -1), 0);
    // The unreadable count is taken as 0 and this launch adds 1, which replaces the text.
    EXPECT_EQ(Prefs::GetInt("2019-08-07"), 1) << "the day's count is written by every launch";

    // Setting the value replaces the text by a number, which the next launch reads normally.
    PlayerModel::Instance().SetLifeNum(2);
    EXPECT_EQ(Prefs::GetInt("m_LifeNum"), 2);
    game.Restart();
    EXPECT_EQ(PlayerModel::Instance().LifeNum(), 2);
}

TEST(Models, PassLevelCompletesAndUnlocksTheNextWithoutMoving) {
    GameApp game;
    LevelModel& levels = LevelModel::Instance();
    levels.PassLevel();
    EXPECT_TRUE(levels.LevelList()[0].Complete());
    EXPECT_FALSE(levels.LevelList()[1].Locked());
    EXPECT_EQ(levels.CurrentLevel().ID(), 1);
    levels.GotoNextLevel();
    EXPECT_EQ(levels.CurrentLevel().ID(), 2);
    EXPECT_EQ(levels.GetCurrentIndex(), 1);
    levels.GotoNextLevel(); // moving on unlocks even without a pass
    EXPECT_EQ(levels.CurrentLevel().ID(), 3);
    EXPECT_FALSE(levels.LevelList()[2].Locked());
    EXPECT_FALSE(levels.LevelList()[1].Complete());

    game.Restart();
    EXPECT_EQ(LevelModel::Instance().CurrentLevel().ID(), 3) << "the last unlocked level is current";
    EXPECT_TRUE(LevelModel::Instance().LevelList()[0].Complete());
}

TEST(Models, TheLastLevelCompletesButNothingLiesBeyondIt) {
    GameApp game{{.privateAssets = true}};
    // The table must be written before the first LevelModel::Instance(), which reads it. Three
    // sections make levels 1 and 2.
    game.WriteLevelTable(Table(3));
    LevelModel& levels = LevelModel::Instance();
    ASSERT_EQ(levels.LevelCount(), 2);
    levels.GotoNextLevel();
    ASSERT_EQ(levels.CurrentLevel().ID(), 2);
    // Level 2 is the last one. Passing it marks it complete with no next level to unlock, and
    // GotoNextLevel then stays where it is and writes no key for a level 3.
    levels.PassLevel();
    EXPECT_TRUE(levels.CurrentLevel().Complete());
    levels.GotoNextLevel();
    EXPECT_EQ(levels.CurrentLevel().ID(), 2);
    EXPECT_FALSE(Prefs::HasKey("LEVEL_m_Locked3"));
}

TEST(Models, AnUnlockedLevelAfterALockedOneIsCurrent) {
    GameApp game;
    // Levels 2 to 4 stay locked, yet level 5 is current: the last unlocked level wins, whatever
    // gaps lie before it.
    Prefs::SetString("LEVEL_m_Locked5", "false");
    EXPECT_EQ(LevelModel::Instance().CurrentLevel().ID(), 5);
}

TEST(Models, ALevelTableWithoutAPlayableLevelIsAClearError) {
    GameApp game{{.privateAssets = true}};
    // One section makes no level at all, since the count of levels is one below the count of
    // sections.
    game.WriteLevelTable(Table(1));
    try {
        LevelModel::Instance();
        FAIL() << "a table of one section made levels";
    } catch (const game::DataTableError& e) {
        EXPECT_NE(std::string(e.what()).find("ClimbLevelData.txt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(LevelModel::HasInstance());
    EXPECT_EQ(game.CountLogs("LevelModel__1"), 1);
}

TEST(Models, HeroesAreChosenByPosition) {
    GameApp game;
    HeroModel& heroes = HeroModel::Instance();
    heroes.SelectedHero(1);
    EXPECT_EQ(heroes.CurrentHero().ID(), 2);
    // The two heroes sit at positions 0 and 1. Position 2 throws and leaves the choice unchanged,
    // so the hero with ID 2 stays current.
    EXPECT_THROW(heroes.SelectedHero(2), std::out_of_range);
    EXPECT_EQ(heroes.CurrentHero().ID(), 2);
}

// --- interstitial pacing ---

struct PacingCase {
    const char* what;
    // Chooses the window: below 24 hours the two "before" values apply, from 24 hours on the two
    // "later" ones.
    double hoursSinceFirstOpen;
    // A juNum value is the length of a cycle in games, a show value how many games at the start of
    // a cycle are due.
    int juNumBefore, showBefore, juNumLater, showLater;
    std::vector<bool> dueInGames; // games 1, 2, 3, ...
};

// The rows fit one rule: take the remainder of the game number by the cycle, count a remainder of
// 0 as the cycle itself, and an ad is due when the result is at most the number of shows. With
// cycle 3 and 2 shows, games 1 to 4 give 1, 2, 3, 1, so only game 3 is not due. With cycle -3 and
// 1 show, game 3 gives -3 and is due. A cycle of 0 leaves the game number itself: 1 and 2 are due,
// 3 is not.
const PacingCase kPacing[] = {
    {"defaults, early window", 0, 2, 1, 1, 1, {true, false, true, false, true}},
    {"defaults, just before the window ends", 23.99, 2, 1, 1, 1, {true, false, true, false}},
    {"defaults, after the window", 24, 2, 1, 1, 1, {true, true, true, true}},
    {"later cycle of three with two shows", 48, 2, 1, 3, 2, {true, true, false, true, true, false}},
    {"no shows per cycle", 0, 2, 0, 1, 1, {false, false, false, false}},
    {"a cycle of 0 compares the game count itself", 0, 0, 2, 1, 1, {true, true, false, false}},
    {"a negative cycle keeps the remainder's sign", 0, -3, 1, 1, 1, {true, false, true, true}},
};

TEST(Pacing, InterstitialsFollowTheCycleOfTheirWindow) {
    for (const PacingCase& c : kPacing) {
        SCOPED_TRACE(c.what);
        GameApp game;
        const DateTime first = DateTime::FromLocal(2019, 8, 7, 10, 0, 0);
        // Stored before the model is made; otherwise the model would take the current clock as the
        // first open time and every case would fall into the early window.
        Prefs::SetString("UserModel_FristOpenTime", first.ToString());
        // 24 hours give 86400 s, the first moment of the later window; 23.99 hours end about 36 s
        // earlier, still inside the first.
        game.SetLocalTime(first.AddSeconds(static_cast<long long>(c.hoursSinceFirstOpen * 3600)));
        UserModel& user = UserModel::Instance();
        user.interstitial_JuNum_before = c.juNumBefore;
        user.show_interstitial_num_before = c.showBefore;
        user.interstitial_JuNum_later = c.juNumLater;
        user.show_interstitial_num_later = c.showLater;
        game->RunFor(1.0); // both cooldowns (0 s) over
        for (size_t i = 0; i < c.dueInGames.size(); ++i) {
            user.SetGameTimes(static_cast<int>(i + 1));
            EXPECT_EQ(user.ShowInterstitialAd(), c.dueInGames[i]) << "game " << i + 1;
        }
    }
}

TEST(Pacing, NoInterstitialBeforeBothCooldownsHavePassed) {
    GameApp game;
    UserModel& user = UserModel::Instance();
    // Game 1 is due under the default cycle and the count stays at 1 throughout, so the cooldowns
    // alone decide below.
    user.SetGameTimes(1);
    // With cooldowns of 0 s and no time passed the answer is still no: the time passed must exceed
    // the cooldown, not just equal it.
    EXPECT_FALSE(user.ShowInterstitialAd()) << "no time has passed at the start";
    user.cd1 = 10;
    user.cd2 = 15;
    // 12 s are past cd1 of 10 but not past cd2 of 15; the next 4 s make 16, past both.
    game->RunFor(12.0);
    EXPECT_FALSE(user.ShowInterstitialAd()) << "cd2 of 15 s is not over";
    game->RunFor(4.0);
    EXPECT_TRUE(user.ShowInterstitialAd());

    // Restarts the cd2 count at 16 s on the test's clock. 10 s later it is still short of 15; 16 s
    // later it is over.
    user.SetVideoTime(); // a rewarded video ended now
    game->RunFor(10.0);
    EXPECT_FALSE(user.ShowInterstitialAd()) << "10 s after a video with cd2 15";
    game->RunFor(6.0);
    EXPECT_TRUE(user.ShowInterstitialAd());

    // Restarts the cd1 count at 32 s. At 41 s the video is 25 s back, past cd2, so cd1 alone
    // refuses the ad; at 43 s, 11 s have passed and it is due.
    user.SetInterstitialAdTimeSetCD();
    game->RunFor(9.0);
    EXPECT_FALSE(user.ShowInterstitialAd()) << "9 s after an interstitial with cd1 10";
    game->RunFor(2.0);
    EXPECT_TRUE(user.ShowInterstitialAd()) << "11 s after the interstitial, 27 s after the video";
}

} // namespace
