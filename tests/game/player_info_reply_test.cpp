// What the login makes of the game server's answer to the player-info read: a record (set right
// where the game cannot use its values), an unreadable record, the server's own "no record", and
// every other answer a failure that must not touch the player's data. And the upload hold: record
// uploads wait while the read is out, and an upload queued at any moment of the read is noticed.

#include "tests/game/support/game_app.h"

#include "game/net/net_work.h"
#include "game/net/player_info_reply.h"
#include "game/net/record_upload_hold.h"
#include "game/net/report_texts.h"

#include <gtest/gtest.h>

using game::PlayerInfoReply;
using Kind = game::PlayerInfoReply::Kind;

namespace {

// The info field is a string that itself holds JSON, so dump() escapes its quotes. The default
// user is the one the tests read as, which makes the record the player's own.
std::string Reply(const std::string& info, const std::string& user = "u1") {
    nlohmann::ordered_json j;
    j["status"] = 1;
    j["data"] = {{"user_id", user}, {"info", info}};
    return j.dump();
}

TEST(PlayerInfoReply, EachAnswerMeansWhatItSays) {
    gametest::GameApp game;
    // The rows mark two borders. An answer with status 1 whose shape does not fit is Unreadable,
    // even if a single key is wrong or extra; one without a usable status is a Failure. An empty
    // user is accepted, a different one is not, though its info would parse.
    struct Case {
        const char* what;
        std::string reply;
        Kind kind;
    } cases[] = {
        {"a record", Reply(R"({"BananaNum":5})"), Kind::Record},
        {"a record without a user", Reply(R"({"BananaNum":5})", ""), Kind::Record},
        {"no record", R"({"status":0,"errorcode":1006,"message":"no record for this user"})", Kind::NoRecord},
        {"no record, the code as text", R"({"status":0,"errorcode":"1006"})", Kind::NoRecord},
        {"a key of the wrong case", Reply(R"({"DeviceId":"d","BananaNum":5})"), Kind::Unreadable},
        {"info as an object", R"({"status":1,"data":{"user_id":"u1","info":{"BananaNum":5}}})",
         Kind::Unreadable},
        {"info that is no JSON", Reply("BananaNum=5"), Kind::Unreadable},
        {"a key the reply lacks", R"({"status":1,"data":{"user_id":"u1","info":"{}"},"extra":1})",
         Kind::Unreadable},
        {"a bad signature", R"({"status":0,"errorcode":1003,"message":"bad signature"})", Kind::Failure},
        {"a wrong clock", R"({"status":0,"errorcode":1004})", Kind::Failure},
        {"a server fault", R"({"status":0,"errorcode":1099})", Kind::Failure},
        {"status 0 without a code", R"({"status":0})", Kind::Failure},
        {"status 2", R"({"status":2,"data":{}})", Kind::Failure},
        {"ten characters", R"({"status":)", Kind::Failure},
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>", Kind::Failure},
        {"another player's record", Reply(R"({"BananaNum":5})", "u2"), Kind::Failure},
    };
    // Each row is read as player "u1", which is what turns the last row, a well-formed record of
    // "u2", into a failure.
    for (const Case& c : cases) {
        const PlayerInfoReply r = PlayerInfoReply::Read(c.reply, "u1");
        EXPECT_EQ(r.kind, c.kind) << c.what << ": " << r.detail;
        // The record is filled for Kind::Record and empty for the other kinds, so a caller has to
        // look at the kind before using it.
        EXPECT_EQ(r.record.has_value(), c.kind == Kind::Record) << c.what;
    }
}

TEST(PlayerInfoReply, ARecordKeepsItsValuesAndTheConstructionValuesOfMissingKeys) {
    gametest::GameApp game;
    const PlayerInfoReply r = PlayerInfoReply::Read(Reply(R"({"BananaNum":7,"StoneUseNum":2})"), "u1");
    ASSERT_EQ(r.kind, Kind::Record);
    EXPECT_EQ(r.record->BananaNum, 7);
    EXPECT_EQ(r.record->StoneUseNum, 2);
    // LifeNum is not in the reply: the 1 comes from the construction of the record, not from
    // zero-filling.
    EXPECT_EQ(r.record->LifeNum, 1);
    EXPECT_EQ(r.detail, "") << "nothing to set right";
}

// Values out of range do not make the record unreadable. Counters are raised to 0, from -1 as well
// as from the smallest int, and lives to 1, while the valid PotatoNum stays 3.
TEST(PlayerInfoReply, CountersBelowZeroAndFewerThanOneLifeAreSetRight) {
    gametest::GameApp game;
    const PlayerInfoReply r = PlayerInfoReply::Read(
        Reply(R"({"BananaNum":-1,"PotatoNum":3,"UseContinue":-2147483648,"LifeNum":0})"), "u1");
    ASSERT_EQ(r.kind, Kind::Record);
    EXPECT_EQ(r.record->BananaNum, 0);
    EXPECT_EQ(r.record->PotatoNum, 3);
    EXPECT_EQ(r.record->UseContinue, 0);
    EXPECT_EQ(r.record->LifeNum, 1);
    // The detail names the corrected keys and leaves out PotatoNum, which was fine as it came.
    EXPECT_EQ(r.detail, "BananaNum, UseContinue, LifeNum");
}

// --- the upload hold ---

std::string Upload(const std::string& user, const std::string& json) {
    // The body is built by the game's own report text function, so the hold has to find the JSON
    // inside it again: NewestRecord is expected to give back exactly what was passed here.
    return game::ReportTexts::UserInfo(user, json);
}

// Declaration order matters: the app is built before the network singleton is fetched, and the
// queue reference is bound through net. The tests write game::RecordUploadHold in full because the
// bare name means this fixture.
class RecordUploadHold : public ::testing::Test {
protected:
    gametest::GameApp game;
    game::NetWork& net = game::NetWork::Instance();
    game::ReportQueue& records = net.m_queues.m_ReportGameInfoData;
};

TEST_F(RecordUploadHold, NoUploadGoesWhileHeldAndTheQueueGoesOnAfterwards) {
    net.m_queues.Add(records, "u1", Upload("u1", R"({"BananaNum":1})"));
    {
        // The hold lasts as long as this object. Inside the block a queued upload is reported as
        // pending and yet is not due; leaving the block makes it due again.
        const game::RecordUploadHold hold(net, "u1");
        EXPECT_TRUE(hold.UploadPending());
        EXPECT_EQ(records.NextDue(0), nullptr);
    }
    EXPECT_NE(records.NextDue(0), nullptr) << "released with the hold";
}

TEST_F(RecordUploadHold, AnUploadConfirmedDuringTheReadStillCountsAndAnotherPlayersDoesNot) {
    net.m_queues.Add(records, "u2", Upload("u2", R"({"BananaNum":9})"));
    {
        const game::RecordUploadHold hold(net, "u1");
        EXPECT_FALSE(hold.UploadPending()) << "another player's upload";
        // Queued after the hold was taken, so the hold must notice later additions and not just
        // what it found at its start.
        net.m_queues.Add(records, "u1", Upload("u1", R"({"BananaNum":2})"));
        EXPECT_TRUE(hold.UploadPending()) << "queued during the read";
        EXPECT_EQ(hold.NewestRecord(), std::optional<std::string>(R"({"BananaNum":2})"));
    }
    net.m_queues.Add(records, "u1", Upload("u1", R"({"BananaNum":3})"));
    // At this point the queue is u2's record, then u1's 2 and 3. The numbers are read now because
    // confirmed reports leave the queue and the indexes shift.
    const int64_t second = records[1].seq, third = records[2].seq;
    const game::RecordUploadHold hold(net, "u1");
    // The replies are for the second and third report while the first stays, so a reply has to
    // find its report by number and not by taking the head.
    for (const int64_t seq : {second, third}) net.m_queues.OnReply(records, seq, R"({"status":1})", 0);
    ASSERT_EQ(records.size(), 1u) << "only the other player's is left";
    EXPECT_TRUE(hold.UploadPending()) << "confirmed while the read was out: the server may have read first";
    // No report of u1 is queued any longer, so the hold must have kept the text of the newest one
    // itself.
    EXPECT_EQ(hold.NewestRecord(), std::optional<std::string>(R"({"BananaNum":3})"));
}

} // namespace
