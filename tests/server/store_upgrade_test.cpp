// A database written by the server of version 2, as that server left it when killed (its last
// commits still in the write-ahead log), opened by today's store: every row kept, and what it
// remembered still recognised as repeats.

#include "server_fixture.h"

#include "server/server_store.h"
#include "server/signature.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::server::ServerStore;
using namespace servertest;

// Report times here are in seconds. One old report is put two of these back, so that its text sent
// again at kNow counts as new, while one an hour old still counts as a repeat.
constexpr int64_t kDay = 24 * 60 * 60;

// The tables as version 2 made them: the first server's, then the steps to versions 1 and 2.
const char* kVersion2Tables = R"sql(
CREATE TABLE reports (id INTEGER PRIMARY KEY, endpoint TEXT NOT NULL, user_id TEXT NOT NULL,
  client_time INTEGER NOT NULL, received_at INTEGER NOT NULL, data TEXT NOT NULL, params TEXT NOT NULL);
CREATE TABLE players (user_id TEXT PRIMARY KEY, info TEXT NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE orders (order_id TEXT PRIMARY KEY, account_id TEXT NOT NULL, item_id TEXT NOT NULL,
  money TEXT NOT NULL, created_at INTEGER NOT NULL, confirmed_at INTEGER NOT NULL DEFAULT 0);
ALTER TABLE reports ADD COLUMN data_md5 TEXT NOT NULL DEFAULT '';
CREATE INDEX reports_by_text ON reports (endpoint, user_id, data_md5, received_at);
CREATE TABLE signed_requests (sign TEXT NOT NULL, time INTEGER NOT NULL, path TEXT NOT NULL,
  reply TEXT NOT NULL, PRIMARY KEY (sign, time)) WITHOUT ROWID;
ALTER TABLE orders ADD COLUMN paid_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN checks INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 2;
)sql";

// Serves twice: as the data_md5 column of a version 2 row, and as a stand-alone signature for each
// report's request.
std::string Md5(const std::string& text) {
    return game::server::Signature::Md5Hex(text);
}

// The answer remembered for order-sign. The repeated order below brings a different answer, so
// getting this one back shows that it came from the table.
const std::string kOrderAnswer = R"({"status":1,"data":{"orderId":"o1"}})";

// The request's sign depends on the data alone and its time on receivedAt. The same data made with
// another receivedAt therefore has a different (sign, time) key, and only its text can tie it to
// the old row.
ServerStore::Report MakeReport(const std::string& endpoint, const std::string& user, const std::string& data,
                               int64_t receivedAt) {
    ServerStore::Report r;
    r.endpoint = endpoint;
    r.userId = user;
    // Kept five seconds apart from receivedAt, so that the row comparison would notice the two
    // columns being swapped.
    r.clientTime = receivedAt - 5;
    r.receivedAt = receivedAt;
    r.data = data;
    r.params = R"({"userId":")" + user + R"("})";
    r.request = {Md5(data), receivedAt, "/Api/GeneralClientServer/" + endpoint, R"({"status":1})"};
    return r;
}

// What version 2 had stored, oldest first.
const std::vector<ServerStore::Report>& OldReports() {
    // Built on the first call and shared from then on: the same list is written to the old
    // database and later compared with what the store reads back.
    static const std::vector<ServerStore::Report> reports = [] {
        std::vector<ServerStore::Report> r = {
            MakeReport("loginStepLog", "u1", "userId=u1&deviceTime=1&step=1", kNow - 2 * kDay),
            MakeReport("loginStepLog", "u1", "userId=u1&deviceTime=2&step=2", kNow - 3600),
            MakeReport("checkpointLog", "u2", "userId=u2&checkpointId=3&startTime=9", kNow - 60),
            MakeReport("giftLog", "u1", "userId=u1&giftId=4", kNow - 30),
        };
        // An INTEGER PRIMARY KEY left out of the insert numbers the rows of an empty table 1, 2,
        // 3, 4, so the report at index 0 has id 1.
        for (size_t i = 0; i < r.size(); ++i) r[i].id = static_cast<int64_t>(i) + 1;
        return r;
    }();
    return reports;
}

// ASSERT_EQ leaves only this function: after a failure the test is marked failed, but the caller
// goes on with its next statement.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Binds all the texts first and then all the numbers, counting from 1. A statement passed here
// must number its placeholders that way, whatever the order of the table's columns; in the reports
// insert ?1 to ?5 are texts, ?6 and ?7 times.
void Insert(sqlite3* db, const char* sql, const std::vector<std::string>& texts,
            const std::vector<int64_t>& numbers) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    int i = 1;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and -1 has it read up to the
    // terminating null.
    for (const std::string& t : texts) sqlite3_bind_text(s, i++, t.c_str(), -1, SQLITE_TRANSIENT);
    for (int64_t n : numbers) sqlite3_bind_int64(s, i++, n);
    // EXPECT and not ASSERT, so that a refused row still reaches the finalize below; an
    // unfinalized statement would keep sqlite3_close from closing the database.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(s);
}

// Everything written as version 2 wrote it: each report with its text's MD5, and every signed
// request that changed something remembered with its answer.
void WriteVersion2(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // In WAL mode commits go to the -wal file first. No transaction is opened here, so each insert
    // below is a commit of its own.
    Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Exec(db, kVersion2Tables);
    for (const ServerStore::Report& r : OldReports()) {
        Insert(db,
               "INSERT INTO reports (endpoint, user_id, data, params, data_md5, client_time, received_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
               {r.endpoint, r.userId, r.data, r.params, Md5(r.data)}, {r.clientTime, r.receivedAt});
        // Texts come first for Insert, so time is the last column named here although it is the
        // second in the table.
        Insert(db, "INSERT INTO signed_requests (sign, path, reply, time) VALUES (?1, ?2, ?3, ?4)",
               {r.request.sign, r.request.path, r.request.answer}, {r.request.time});
    }
    Exec(db, "INSERT INTO players VALUES ('u1', '{\"BananaNum\":7}', " + std::to_string(kNow - 20) + ")");
    Insert(db, "INSERT INTO signed_requests (sign, path, reply, time) VALUES (?1, ?2, ?3, ?4)",
           {"upload-sign", "/Api/GeneralClientServer/playerInfoReport", R"({"status":1})"}, {kNow - 20});
    // confirmed_at is left to its default of 0, while paid_at and checks get values other than
    // their defaults, so losing either in the upgrade would show.
    Exec(db, "INSERT INTO orders (order_id, account_id, item_id, money, created_at, paid_at, checks) "
             "VALUES ('o1', 'u1', 'gold_1', '0.99', " +
                 std::to_string(kNow - 10) + ", " + std::to_string(kNow - 5) + ", 2)");
    Insert(db, "INSERT INTO signed_requests (sign, path, reply, time) VALUES (?1, ?2, ?3, ?4)",
           {"order-sign", "/Pay/order", kOrderAnswer}, {kNow - 10});
    // Killed: the last commits stay in the write-ahead log, unchecked into the database.
    int unused = 0;
    // Closing the last connection normally copies the log into the database and deletes it. This
    // switch prevents that and has to be set before the close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &unused);
    sqlite3_close(db);
}

// Gives the first column of the first row, or -1 when the statement does not compile or yields no
// row. The tests expect 0 or more, so a failed query cannot pass for a result.
int64_t Number(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return -1;
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

// Each test starts from a freshly written version 2 database and opens the store itself, so the
// upgrade happens inside the test.
class StoreUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        WriteVersion2(m_file);
        // Without a log left behind, the tests would no longer cover commits that exist only
        // there.
        ASSERT_TRUE(std::filesystem::exists(m_file.string() + "-wal"));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The process id and test name keep tests running at the same time out of each other's
    // folders. The name is available because gtest builds the fixture while its test is current.
    const std::filesystem::path m_dir = std::filesystem::temp_directory_path() /
                                        ("pc-store-upgrade-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Initialised from m_dir, so it must stay declared after it.
    const std::filesystem::path m_file = m_dir / "server.db";
    // giftLog is not in this set; its repeat below is recognised from an identical signed request,
    // not from a text sent at another time.
    const ServerStore::Names m_queued = {"loginStepLog", "checkpointLog"};
};

TEST_F(StoreUpgradeTest, KeepsEveryRowAndDropsTheTextIndex) {
    {
        // The inner block closes the store before the file is opened directly, so the checks after
        // it read what the store left on disk.
        ServerStore store(m_file, m_queued);
        const std::vector<ServerStore::Report> reports = store.Reports();
        ASSERT_EQ(reports.size(), OldReports().size());
        for (size_t i = 0; i < reports.size(); ++i) {
            const ServerStore::Report& was = OldReports()[i];
            EXPECT_EQ(reports[i].id, was.id);
            EXPECT_EQ(reports[i].endpoint, was.endpoint);
            EXPECT_EQ(reports[i].userId, was.userId);
            EXPECT_EQ(reports[i].clientTime, was.clientTime);
            EXPECT_EQ(reports[i].receivedAt, was.receivedAt);
            EXPECT_EQ(reports[i].data, was.data);
            EXPECT_EQ(reports[i].params, was.params);
        }
        EXPECT_EQ(store.PlayerInfo("u1"), R"({"BananaNum":7})");
        const auto order = store.FindOrder("o1");
        ASSERT_TRUE(order);
        EXPECT_EQ(order->itemId, "gold_1");
        EXPECT_EQ(order->money, "0.99");
        EXPECT_EQ(order->paidAt, kNow - 5);
        EXPECT_EQ(order->checks, 2);
        EXPECT_EQ(order->confirmedAt, 0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(Number(db, "PRAGMA user_version"), 3);
    EXPECT_EQ(Number(db, "SELECT count(*) FROM pragma_table_info('reports') WHERE name = 'data_md5'"), 0);
    EXPECT_EQ(Number(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'reports_by_text'"), 0);
    // Four requests from the reports, one from the player upload and one from the order.
    EXPECT_EQ(Number(db, "SELECT count(*) FROM signed_requests"), 6);
    sqlite3_close(db);
}

TEST_F(StoreUpgradeTest, WhatVersion2StoredIsStillARepeat) {
    using Outcome = ServerStore::Outcome;
    // The reports made with kNow carry a time that no version 2 request has, so a Repeat among
    // them has to come from the text. old[3] goes in unchanged, with its old sign and time.
    const auto& old = OldReports();
    const struct {
        const char* what;
        ServerStore::Report report;
        Outcome outcome;
    } cases[] = {
        {"a queued report sent again an hour later", MakeReport("loginStepLog", "u1", old[1].data, kNow),
         Outcome::Repeat},
        {"a queued report of another endpoint", MakeReport("checkpointLog", "u2", old[2].data, kNow),
         Outcome::Repeat},
        {"the same text from another user", MakeReport("checkpointLog", "u1", old[2].data, kNow),
         Outcome::Stored},
        {"a queued report last seen two days ago", MakeReport("loginStepLog", "u1", old[0].data, kNow),
         Outcome::Stored},
        {"the same signed request of a one-shot report", old[3], Outcome::Repeat},
    };
    ServerStore store(m_file, m_queued);
    // One store takes the cases in turn, so their order counts. The third has the same sign, time
    // and text as the second and differs only in its user, yet must be stored.
    for (const auto& c : cases) EXPECT_EQ(store.AddReport(c.report), c.outcome) << c.what;
    // Two of the five cases are expected as Stored: 4 old rows become 6.
    EXPECT_EQ(store.Reports().size(), old.size() + 2);

    // Same sign and time as the remembered upload but with other player info: the 7 bananas must
    // stay and the 1 must not be written.
    const ServerStore::SignedRequest upload{"upload-sign", kNow - 20,
                                            "/Api/GeneralClientServer/playerInfoReport", R"({"status":1})"};
    EXPECT_EQ(store.PutPlayerInfo(upload, "u1", R"({"BananaNum":1})", kNow), Outcome::Repeat);
    EXPECT_EQ(store.PlayerInfo("u1"), R"({"BananaNum":7})");
    const ServerStore::SignedRequest order{"order-sign", kNow - 10, "/Pay/order",
                                           R"({"status":1,"data":{}})"};
    // The repeat names a new order, o2, yet gets the answer for o1 back and adds no row.
    EXPECT_EQ(store.AddOrder(order, {"o2", "u1", "gold_1", "0.99"}), kOrderAnswer);
    EXPECT_EQ(store.Orders().size(), 1u);
}

// The first store does the upgrade and closes; the second opens a file already upgraded. The
// hour-old text must then be found from what the first one left on disk, not from anything kept in
// memory.
TEST_F(StoreUpgradeTest, ARepeatIsStillFoundAfterTheNextRestart) {
    const ServerStore::Report again = MakeReport("loginStepLog", "u1", OldReports()[1].data, kNow);
    { ServerStore first(m_file, m_queued); }
    ServerStore second(m_file, m_queued);
    EXPECT_EQ(second.AddReport(again), ServerStore::Outcome::Repeat);
    EXPECT_EQ(second.Reports().size(), OldReports().size());
}

} // namespace
