// Applying the server's copy of the player record to the models at login: memory only.

#include "tests/game/support/game_app.h"

#include "game/data/game_info_data.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using game::DateTime;
using game::GameInfoData;
using game::PlayerModel;
using game::UserModel;

namespace {

// Hands a filled GameInfoData to InitByNet of a model, then compares the model's getters with what
// Prefs holds. The first test shows the two drifting apart: BananaNum() gives 5 while the stored
// key still holds 1, until SetBananaNum(6) writes the key again. The parameterized suite does the
// same for the creation time, with the local clock fixed so that the fallback can be compared
// exactly.
TEST(InitByNet, CountersComeFromTheRecordButTheStoredValuesWaitForTheNextChange) {
    gametest::GameApp game;
    PlayerModel::Instance().SetBananaNum(1);
    GameInfoData record;
    record.BananaNum = 5;
    record.StoneNum = 4;
    record.LifeNum = 3;
    record.UseContinue = 2;
    record.PotatoGetNum = 7;
    PlayerModel::Instance().InitByNet(record);
    PlayerModel& p = PlayerModel::Instance();
    EXPECT_EQ(p.BananaNum(), 5);
    EXPECT_EQ(p.StoneNum(), 4);
    EXPECT_EQ(p.LifeNum(), 3);
    EXPECT_EQ(p.UseContinue(), 2);
    EXPECT_EQ(p.PotatoGetNum(), 7);
    EXPECT_EQ(engine::Prefs::GetInt("m_BananaNum"), 1) << "kept until BananaNum changes";
    EXPECT_FALSE(engine::Prefs::HasKey("m_StoneNum"));
    p.SetBananaNum(6);
    EXPECT_EQ(engine::Prefs::GetInt("m_BananaNum"), 6);
}

struct CreationCase {
    const char* text;
    // True if text is a date that must come back unchanged; false if the fixed local time is
    // expected instead.
    bool fromRecord;
};

class CreationTimes : public ::testing::TestWithParam<CreationCase> {};

TEST_P(CreationTimes, ReadFromTheRecordOrNowWhenItHasNone) {
    gametest::GameApp game;
    const DateTime now = *DateTime::Parse("2026-12-23 10:00:00");
    // Fixed before InitByNet, because an empty, blank or unreadable text takes the time at that
    // moment.
    game.SetLocalTime(now);
    GameInfoData record;
    record.SetCrateTime(GetParam().text);
    UserModel::Instance().InitByNet(record);
    const DateTime expected = GetParam().fromRecord ? *DateTime::Parse(GetParam().text) : now;
    EXPECT_EQ(UserModel::Instance().CrateTime().ToString(), expected.ToString());
}

INSTANTIATE_TEST_SUITE_P(Texts, CreationTimes,
                         ::testing::Values(CreationCase{"2025-03-04 05:06:07", true}, CreationCase{"", false},
                                           CreationCase{"   ", false},
                                           // A record from elsewhere: no crash, the current time.
                                           CreationCase{"last tuesday", false}));

} // namespace
