// A repeat changes nothing and is answered as the first request was: the same signed request again
// (a client that lost the answer, or a replay), and a queued report that the game sends again
// after it lost the answer (same user, same parameter text, within a day).

#include "server_fixture.h"

#include "server/signature.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <string>

namespace {

using namespace servertest;
using Json = nlohmann::json;

const std::string kLevelStart = "version=0.1.0&abTest=abtest&devOs=1&userId=u1&mode=1&checkpointId=3&state=1&"
                                "startTime=1699999990&endTime=0&useTime=0&attr=&attr1=1";
const std::string kPropGot =
    "version=0.1.0&abTest=abtest&devOs=1&userId=u1&checkpointId=3&itemId=1&itemType=1&"
    "sourceId=2&quantity=1";
constexpr const char* kLevelPath = "/Api/GeneralClientServer/checkpointLog";
constexpr const char* kPropPath = "/Api/GeneralClientServer/itemGetLog";
constexpr const char* kRecordPath = "/Api/GeneralClientServer/playerInfoReport";
constexpr int64_t kDay = 24 * 60 * 60;

TEST_F(ServerTest, StoresTheSameSignedRequestOnceAndAnswersEachSuccess) {
    for (const char* path : {kLevelPath, kPropPath}) {
        const std::string data = path == kLevelPath ? kLevelStart : kPropGot;
        const std::string target = path + SignedQuery(data);
        EXPECT_EQ(Get(target), R"({"status":1})") << path;
        EXPECT_EQ(Get(target), R"({"status":1})") << path;
    }
    EXPECT_EQ(m_server->store().Reports("checkpointLog").size(), 1u);
    EXPECT_EQ(m_server->store().Reports("itemGetLog").size(), 1u);
}

TEST_F(ServerTest, AReplayedOlderRecordUploadDoesNotReplaceTheNewerOne) {
    const std::string older = kRecordPath + SignedQuery("userId=u1&info={\"BananaNum\":1}", kNow - 60);
    EXPECT_EQ(Get(older), R"({"status":1})");
    EXPECT_EQ(Get(kRecordPath + SignedQuery("userId=u1&info={\"BananaNum\":2}")), R"({"status":1})");
    EXPECT_EQ(Get(older), R"({"status":1})");
    const Json j = Json::parse(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u1")));
    EXPECT_EQ(j["data"]["info"], R"({"BananaNum":2})");
}

TEST_F(ServerTest, ARepeatedOrderRequestGetsTheSameOrder) {
    const std::string target =
        "/Pay/order" + SignedQuery("devOS=1&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=0.99");
    const std::string first = Get(target);
    ASSERT_EQ(first.substr(0, 11), R"({"status":1)") << first;
    EXPECT_EQ(Get(target), first);
}

TEST_F(ServerTest, AQueuedReportSentAgainIsStoredOnceWithinADay) {
    // The game lost the answer and sends the same report again later: a new time stamp and
    // signature over the same parameter text.
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart)), R"({"status":1})");
    m_now += 90;
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart, m_now)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports("checkpointLog").size(), 1u);

    // Another player's same text is news, and so is the same text a day later.
    const std::string other = "version=0.1.0&abTest=abtest&devOs=1&userId=u2&mode=1&checkpointId=3&state=1&"
                              "startTime=1699999990&endTime=0&useTime=0&attr=&attr1=1";
    EXPECT_EQ(Get(kLevelPath + SignedQuery(other, m_now)), R"({"status":1})");
    m_now += kDay;
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart, m_now)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports("checkpointLog").size(), 3u);
}

TEST_F(ServerTest, TwoEqualReportsSentOnceEachAreBothStored) {
    // A prop received twice in one level is two events: these reports are never sent again.
    EXPECT_EQ(Get(kPropPath + SignedQuery(kPropGot)), R"({"status":1})");
    m_now += 5;
    EXPECT_EQ(Get(kPropPath + SignedQuery(kPropGot, m_now)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports("itemGetLog").size(), 2u);
}

TEST_F(ServerTest, RecognisesRepeatsAfterARestart) {
    const std::string target = kPropPath + SignedQuery(kPropGot);
    EXPECT_EQ(Get(target), R"({"status":1})");
    StartServer({});
    EXPECT_EQ(Get(target), R"({"status":1})");
    m_now += 30;
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart)), R"({"status":1})");
    StartServer({});
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart, m_now)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports().size(), 2u);
}

TEST_F(ServerTest, RecognisesAQueuedReportStoredBeforeTheUpdateThatDroppedTheTextIndex) {
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart)), R"({"status":1})");
    m_server.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "server.db").c_str(), &db), SQLITE_OK);
    // What version 2 had: each text's MD5, and an index on them that cost a write every commit.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "ALTER TABLE reports ADD COLUMN data_md5 TEXT NOT NULL DEFAULT ''; "
                     "CREATE INDEX reports_by_text ON reports (endpoint, user_id, data_md5, received_at); "
                     "PRAGMA user_version = 2;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    StartServer({});
    m_now += 90;
    EXPECT_EQ(Get(kLevelPath + SignedQuery(kLevelStart, m_now)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports("checkpointLog").size(), 1u);
}

TEST_F(ServerTest, OpensADatabaseOfTheFirstServerAndKeepsItsContent) {
    m_server.reset();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "server.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(
            db,
            "CREATE TABLE reports (id INTEGER PRIMARY KEY, endpoint TEXT NOT NULL, user_id TEXT NOT NULL,"
            " client_time INTEGER NOT NULL, received_at INTEGER NOT NULL, data TEXT NOT NULL,"
            " params TEXT NOT NULL);"
            "CREATE TABLE players (user_id TEXT PRIMARY KEY, info TEXT NOT NULL, updated_at INTEGER NOT "
            "NULL);"
            "INSERT INTO reports (endpoint, user_id, client_time, received_at, data, params)"
            " VALUES ('giftLog', 'u1', 1, 1, 'x', '{}');"
            "INSERT INTO players VALUES ('u1', '{\"BananaNum\":4}', 1);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    StartServer({});
    EXPECT_EQ(m_server->store().Reports("giftLog").size(), 1u);
    const Json j = Json::parse(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u1")));
    EXPECT_EQ(j["data"]["info"], R"({"BananaNum":4})");
    EXPECT_EQ(Get(kPropPath + SignedQuery(kPropGot)), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports().size(), 2u);
}

} // namespace
