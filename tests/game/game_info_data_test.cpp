// The player record: its JSON both ways, its construction and SaveData values, and the strict
// reading of the record and of the player-info reply.

#include "tests/game/support/game_app.h"

#include "game/data/game_info_data.h"
#include "game/data/json_mapper.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/root.h"
#include "game/data/user_model.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using game::GameInfoData;
using game::JsonMapError;
using gametest::GameApp;

namespace {

// Checks the player record from three sides: as the text it writes, as a snapshot of the game's
// models, and as input that has to be refused when malformed. The record tests create a GameApp
// first, because a new record takes its times from that clock and sizes its level arrays from
// LevelModel. Data goes from the models through SaveData into the record, on to text through
// ToJson and back through FromJson. The reply test needs no GameApp, since Root is built from its
// text alone.
TEST(GameInfoData, AFreshRecordSerialisesItsSixteenMembersInOrder) {
    GameApp game;
    game.SetLocalTime(game::DateTime::FromLocal(2019, 8, 7, 10, 30, 15));
    const GameInfoData gid;
    const int levels = game::LevelModel::Instance().LevelCount();
    const std::string zeros = [&] {
        std::string s;
        for (int i = 0; i < levels; ++i) s += (i ? ",0" : "0");
        return s;
    }();
    EXPECT_EQ(gid.ToJson(),
              "{\"DeviceID\":\"" + gid.DeviceID() +
                  "\",\"CrateTime\":\"2019-08-07 10:30:15\",\"LastOpenTime\":\"2019-08-07 10:30:15\","
                  "\"BananaNum\":0,\"PotatoNum\":0,\"StoneNum\":0,\"BananaGetNum\":0,\"PotatoGetNum\":0,"
                  "\"StoneGetNum\":0,\"BananaUseNum\":0,\"PotatoUseNum\":0,\"StoneUseNum\":0,"
                  "\"UseContinue\":0,\"LifeNum\":1,\"levelLocked\":[" +
                  zeros + "],\"levelComplete\":[" + zeros + "]}");
    // The expected text takes the id from the record itself, so an empty id would match there;
    // this check rules that out.
    EXPECT_FALSE(gid.DeviceID().empty());
}

TEST(GameInfoData, SaveDataCopiesTheModelsWithTheTwoOppositeLevelCodings) {
    GameApp game;
    game::PlayerModel& player = game::PlayerModel::Instance();
    // Adding 5 raises both the owned and the got count; using one lowers only the owned count and
    // raises the used one, which gives 4, 5 and 1 below.
    player.AddBanana(5);
    player.UseBanana();
    player.SetLifeNum(3);
    player.SetUseContinue(2);
    game::LevelModel& levels = game::LevelModel::Instance();
    levels.PassLevel(); // level 1 complete, level 2 unlocked
    game::UserModel::Instance().SetCrateTime(game::DateTime::FromLocal(2020, 1, 2, 3, 4, 5));

    GameInfoData gid;
    gid.SaveData();
    EXPECT_EQ(gid.BananaNum, 4);
    EXPECT_EQ(gid.BananaGetNum, 5);
    EXPECT_EQ(gid.BananaUseNum, 1);
    EXPECT_EQ(gid.LifeNum, 3);
    EXPECT_EQ(gid.UseContinue, 2);
    EXPECT_EQ(gid.CrateTime(), "2020-01-02 03:04:05");
    // ASSERT stops the test here, because the next checks index the first three entries of both
    // arrays.
    ASSERT_GE(gid.levelLocked.size(), 3u);
    // In levelLocked a 1 stands for an unlocked level, so levels 1 and 2 are open and 3 is not.
    EXPECT_EQ((std::vector<int>{gid.levelLocked[0], gid.levelLocked[1], gid.levelLocked[2]}),
              (std::vector<int>{1, 1, 0}));
    // In levelComplete the coding is reversed: 0 stands for a completed level, so only level 1
    // counts as done.
    EXPECT_EQ((std::vector<int>{gid.levelComplete[0], gid.levelComplete[1], gid.levelComplete[2]}),
              (std::vector<int>{0, 1, 1}));

    // And back: the text reads into an equal record.
    const GameInfoData back = GameInfoData::FromJson(gid.ToJson());
    // Comparing the two texts covers the serialised members without an equality operator on the
    // record.
    EXPECT_EQ(back.ToJson(), gid.ToJson());
}

TEST(GameInfoData, MissingKeysKeepTheirConstructionValues) {
    GameApp game;
    const GameInfoData gid = GameInfoData::FromJson(R"({"BananaNum":7,"levelLocked":[1]})");
    EXPECT_EQ(gid.BananaNum, 7);
    EXPECT_EQ(gid.LifeNum, 1);
    EXPECT_EQ(gid.StoneNum, 0);
    EXPECT_EQ(gid.levelLocked, (std::vector<int32_t>{1})); // an array replaces whatever its length
    // The key is absent, so the array keeps the length it got at construction, one entry per level
    // of the model.
    EXPECT_EQ(gid.levelComplete.size(), static_cast<size_t>(game::LevelModel::Instance().LevelCount()));
}

TEST(GameInfoData, RejectsTextThatIsNotARecord) {
    GameApp game;
    // The cases cover a key that differs only in case, wrong types, a fraction, 2^32 as a value
    // too large for 32 bits, null, and a bad array element named with its index. The number 1e999
    // overflows a double, so it fails as invalid JSON and not as a fault of LifeNum.
    struct Case {
        const char* text;
        const char* named; // the message names what is at fault
    } cases[] = {
        {R"({"DeviceId":"x"})", "DeviceId"},
        {R"({"BananaNum":"7"})", "BananaNum"},
        {R"({"BananaNum":7.5})", "BananaNum"},
        {R"({"BananaNum":4294967296})", "BananaNum"},
        {R"({"LifeNum":null})", "LifeNum"},
        {R"({"CrateTime":{}})", "CrateTime"},
        {R"({"levelLocked":[1,"0"]})", "levelLocked[1]"},
        {R"({"levelComplete":3})", "levelComplete"},
        {R"([1,2])", "not an object"},
        {R"({"BananaNum":7)", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"LifeNum":1e999})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            GameInfoData::FromJson(c.text);
            // ADD_FAILURE is not fatal, so the remaining cases still run; an exception of another
            // type would pass the catch and fail the test.
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonMapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(Root, ReadsThePlayerInfoReplyStrictly) {
    const game::Root root =
        game::Root::FromJson(R"({"status":1,"data":{"user_id":"u1","info":"{\"BananaNum\":5}"}})");
    EXPECT_EQ(root.status(), 1);
    EXPECT_EQ(root.data().user_id(), "u1");
    // The info member is a string that itself holds JSON text. Reading removes one level of
    // escaping and leaves the inner text unparsed; writing puts the escapes back.
    EXPECT_EQ(root.data().info(), R"({"BananaNum":5})");
    EXPECT_EQ(root.ToJson(), R"({"status":1,"data":{"user_id":"u1","info":"{\"BananaNum\":5}"}})");

    // Refused here are info given as an object, unknown keys at both levels, a status in quotes,
    // data as an array and a number that overflows.
    for (const char* bad :
         {R"({"status":1,"data":{"user_id":"u1","info":{"BananaNum":5}}})",
          R"({"status":1,"data":{"user_id":"u1","extra":1}})", R"({"status":1,"errorcode":3})",
          R"({"status":"1"})", R"({"status":1,"data":[]})", R"({"status":1e999})"})
        EXPECT_THROW(game::Root::FromJson(bad), JsonMapError) << bad;
}

} // namespace
