// The report queues and their table, without a server: what a reply does to a queued report (a
// confirmation removes it, a refusal for good sets it aside, anything else spaces the next try),
// the cap of the table, and what comes back after a restart.

#include "game/net/report_queues.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using game::QueuedReport;
using game::ReportQueue;
using game::ReportQueues;
using game::ReportQueueStore;

namespace {

constexpr const char* kOk = R"({"status":1})";
constexpr const char* kBadParameters = R"({"status":0,"errorcode":1005,"message":"no"})";
// Also a refusal with a code, but not one for good: the report stays at the head and is tried
// again, unlike after kBadParameters.
constexpr const char* kBadSignature = R"({"status":0,"errorcode":1003})";
// Read as a failed try: it confirms nothing, so the report stays queued.
constexpr const char* kGetFailure = "000000000000000000000000000";

class ReportQueuesTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time from sharing a
    // database file.
    ReportQueuesTest()
        : m_file(std::filesystem::temp_directory_path() /
                 ("pc-queues-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")) {
        // A file left by an earlier run under the same name would bring its old reports into this
        // test.
        Remove();
        m_log = engine::Log::AddListener(
            [this](engine::LogLevel, std::string_view text) { m_logs.emplace_back(text); });
    }
    ~ReportQueuesTest() override {
        // The listener writes to m_logs through this object, so it has to go before the members
        // are destroyed.
        engine::Log::RemoveListener(m_log);
        Remove();
    }
    void Remove() {
        // SQLite may keep "-wal" and "-shm" files beside the database, and they have to go with
        // it. Removing a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(m_file.string() + suffix);
    }
    std::vector<std::string> Data(const ReportQueue& q) const {
        std::vector<std::string> out;
        for (const QueuedReport& r : q) out.push_back(r.data);
        return out;
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    int Logged(const std::string& needle) const {
        int n = 0;
        for (const std::string& l : m_logs) n += l.find(needle) != std::string::npos;
        return n;
    }
    // Sends the head of `q` and answers it with `reply` at `now`.
    void Answer(ReportQueues& queues, ReportQueue& q, const std::string& reply, double now) {
        // Asking for the head at this time also checks that it is due. The assertion below ends
        // just this helper and not the calling test, though the test is still marked as failed.
        const QueuedReport* head = q.NextDue(now);
        ASSERT_NE(head, nullptr);
        // Set by hand, as there is no sender here. OnReply has to clear it again, or the next
        // NextDue would give nothing.
        q.inFlight = true;
        queues.OnReply(q, head->seq, reply, now);
    }

    std::filesystem::path m_file;
    int m_log = 0;
    std::vector<std::string> m_logs;
};

TEST_F(ReportQueuesTest, AConfirmedReportGoesAndTheRestComeBackAfterARestartAsTheyWereMade) {
    {
        // The block destroys these queues before the file is opened again, which plays the part of
        // a restart.
        ReportQueues queues;
        queues.Open(m_file);
        queues.Add(queues.m_ReportLoginArgs, "player-7", "step=1&userId=player-7");
        queues.Add(queues.m_ReportLoginArgs, "player-7", "step=2&userId=player-7");
        queues.Add(queues.m_ReportLevelLog, "player-7", "checkpointId=3&userId=player-7");
        Answer(queues, queues.m_ReportLoginArgs, kOk, 0);
    }
    ReportQueues again;
    again.Open(m_file);
    EXPECT_EQ(Data(again.m_ReportLoginArgs), std::vector<std::string>{"step=2&userId=player-7"});
    EXPECT_EQ(again.m_ReportLoginArgs.front().userId, "player-7");
    EXPECT_EQ(Data(again.m_ReportLevelLog), std::vector<std::string>{"checkpointId=3&userId=player-7"});
    EXPECT_TRUE(again.m_ReportGameInfoData.empty());
}

TEST_F(ReportQueuesTest, ARefusalForGoodSetsTheReportAsideOnceAndTheNextOneIsDueAtOnce) {
    ReportQueues queues;
    queues.Open(m_file);
    queues.Add(queues.m_ReportGameInfoData, "", "userId=&info={}");
    queues.Add(queues.m_ReportGameInfoData, "p1", "userId=p1&info={}");
    Answer(queues, queues.m_ReportGameInfoData, kBadParameters, 5.0);
    EXPECT_EQ(Data(queues.m_ReportGameInfoData), std::vector<std::string>{"userId=p1&info={}"});
    // Asked at the very time of the refusal: unlike a failure, it puts no wait before the next
    // report.
    EXPECT_NE(queues.m_ReportGameInfoData.NextDue(5.0), nullptr);
    EXPECT_EQ(Logged("set aside"), 1);

    const auto refused = queues.store()->LoadRefused();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].report.data, "userId=&info={}");
    EXPECT_EQ(refused[0].report.queue, "m_ReportGameInfoData");
    // The server's answer is kept beside the report, so the reason for the refusal can be looked
    // up later.
    EXPECT_EQ(refused[0].reply, kBadParameters);
    // And it does not come back after a restart.
    ReportQueues again;
    // The first queues are still open here, so the removal must already be in the file and cannot
    // be left until they close.
    again.Open(m_file);
    EXPECT_EQ(Data(again.m_ReportGameInfoData), std::vector<std::string>{"userId=p1&info={}"});
}

TEST_F(ReportQueuesTest, FailuresKeepTheHeadAndSpaceTheNextTryUntilASuccess) {
    ReportQueues queues;
    queues.Open(m_file);
    queues.Add(queues.m_ReportLoginArgs, "u", "step=1");
    ReportQueue& q = queues.m_ReportLoginArgs;
    // A failure at t: the next try at t + 1, then + 2, + 4 …
    struct Step {
        double at;
        const char* reply;
        // The time of the failure plus the current interval: 0+1, 1+2, 3+4 and 7+8 give 1, 3, 7
        // and 15. Each step starts when the one before allows it, and the kind of failure makes no
        // difference.
        double notBefore;
    } steps[] = {{0, kGetFailure, 1}, {1, kBadSignature, 3}, {3, "(no JSON)", 7}, {7, kGetFailure, 15}};
    for (const Step& s : steps) {
        Answer(queues, q, s.reply, s.at);
        EXPECT_EQ(q.NextDue(s.notBefore - 0.01), nullptr) << s.at;
        EXPECT_NE(q.NextDue(s.notBefore), nullptr) << s.at;
    }
    EXPECT_EQ(Data(q), std::vector<std::string>{"step=1"});
    // In flight, nothing else goes.
    q.inFlight = true;
    // Time 100 is far beyond the wait that ended at 15, so the null here comes from the flag
    // alone.
    EXPECT_EQ(q.NextDue(100), nullptr);
    q.inFlight = false;
    queues.Add(queues.m_ReportLoginArgs, "u", "step=2");
    Answer(queues, q, kOk, 15);
    // A success: the next one goes at once, and a failure waits a second again.
    Answer(queues, q, kGetFailure, 15);
    // The earlier failures had brought the interval to 16 seconds. The success in between sets it
    // back to one, so a failure at 15 is due again at 16 and not at 31.
    EXPECT_EQ(q.NextDue(15.99), nullptr);
    EXPECT_NE(q.NextDue(16), nullptr);
}

TEST(RetrySpacing, DoublesFromASecondToAMinuteAndStartsAgainAfterASuccess) {
    game::RetrySpacing spacing;
    std::vector<double> waits;
    for (int i = 0; i < 9; ++i) {
        waits.push_back(spacing.interval());
        spacing.Failed(0);
    }
    // After 32 the doubling would give 64, which is cut to 60 and stays there.
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    spacing.Succeeded();
    EXPECT_EQ(spacing.interval(), 1);
    // The last failure had put the next try a minute away; a success clears that wait as well as
    // the interval.
    EXPECT_TRUE(spacing.Due(0));
}

TEST_F(ReportQueuesTest, AFullTableDropsSupersededRecordsThenTheOldestOneShotReportsNeverTheLatestRecord) {
    ReportQueues queues;
    // Set before anything is queued. The limit counts the reports of the three queues together,
    // not of one queue.
    queues.maxQueued = 4;
    queues.Open(m_file);
    queues.Add(queues.m_ReportGameInfoData, "a", "record a1");
    queues.Add(queues.m_ReportLoginArgs, "a", "login 1");
    queues.Add(queues.m_ReportLevelLog, "a", "level 1");
    queues.Add(queues.m_ReportGameInfoData, "b", "record b1");
    queues.Add(queues.m_ReportGameInfoData, "a", "record a2"); // a1 is superseded
    EXPECT_EQ(Data(queues.m_ReportGameInfoData), (std::vector<std::string>{"record b1", "record a2"}));
    // The fifth report. No record is superseded now, so the oldest one-shot goes, by age across
    // the queues: "login 1" was added before "level 1".
    queues.Add(queues.m_ReportLoginArgs, "a", "login 2"); // the oldest one-shot report goes
    EXPECT_EQ(Data(queues.m_ReportLoginArgs), std::vector<std::string>{"login 2"});
    EXPECT_EQ(Data(queues.m_ReportLevelLog), std::vector<std::string>{"level 1"});
    // Makes room by dropping "level 1", and the next record by dropping "login 2", which leaves
    // four records.
    queues.Add(queues.m_ReportGameInfoData, "c", "record c1");
    queues.Add(queues.m_ReportGameInfoData, "d", "record d1");
    // Only the latest records of four players are left, and they all stay.
    EXPECT_EQ(Data(queues.m_ReportGameInfoData),
              (std::vector<std::string>{"record b1", "record a2", "record c1", "record d1"}));
    EXPECT_TRUE(queues.m_ReportLoginArgs.empty());
    EXPECT_TRUE(queues.m_ReportLevelLog.empty());
    queues.Add(queues.m_ReportGameInfoData, "e", "record e1");
    // Five reports against a limit of four: each is the latest record of its player, so nothing
    // may be dropped and the limit gives way.
    EXPECT_EQ(queues.size(), 5u);

    // The table holds exactly what the queues hold.
    std::vector<std::string> stored;
    // Load returns the rows in the order they were added, and what was dropped from memory must be
    // gone from here too.
    for (const auto& row : queues.store()->Load()) stored.push_back(row.data);
    EXPECT_EQ(stored,
              (std::vector<std::string>{"record b1", "record a2", "record c1", "record d1", "record e1"}));
}

TEST_F(ReportQueuesTest, TheHeadInFlightIsNeverDroppedForRoom) {
    ReportQueues queues;
    queues.maxQueued = 2;
    queues.Open(m_file);
    queues.Add(queues.m_ReportLoginArgs, "a", "login 1");
    // "login 1" is the oldest and would be the first to go, but its reply is still to come. Room
    // for "login 3" is made by dropping "login 2".
    queues.m_ReportLoginArgs.inFlight = true;
    queues.Add(queues.m_ReportLoginArgs, "a", "login 2");
    queues.Add(queues.m_ReportLoginArgs, "a", "login 3");
    EXPECT_EQ(Data(queues.m_ReportLoginArgs), (std::vector<std::string>{"login 1", "login 3"}));
}

TEST_F(ReportQueuesTest, ForeignRowsAreDroppedAndAnEarlierBuildsTableIsLeftAlone) {
    {
        // Rows are written through the store directly, because Add takes one of the known queues
        // and could not make a row for a foreign one. The block closes the store before the file
        // is opened below.
        ReportQueueStore store(m_file);
        store.Append("m_ReportLoginArgs", "u", "step=1");
        store.Append("someOtherQueue", "u", "x=1");
        store.Append("m_ReportLevelLog", "u", "");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE net_report_queue (id INTEGER PRIMARY KEY, queue TEXT, body TEXT);"
                           "INSERT INTO net_report_queue (queue, body) VALUES ('m_ReportLoginArgs', '{}');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ReportQueues queues;
    queues.Open(m_file);
    EXPECT_EQ(Data(queues.m_ReportLoginArgs), std::vector<std::string>{"step=1"});
    EXPECT_TRUE(queues.m_ReportLevelLog.empty());
    // The two rows are the one of an unknown queue and the one with an empty body.
    EXPECT_EQ(Logged("dropping unreadable queued report"), 2);
    EXPECT_EQ(Logged("earlier build"), 1);
    // The dropped rows are deleted from the table, not merely skipped, so they will not be
    // reported at the next start. The row in the other table is counted and stays.
    EXPECT_EQ(queues.store()->Load().size(), 1u);
    EXPECT_EQ(queues.store()->OlderFormatRows(), 1);
}

TEST_F(ReportQueuesTest, WithoutATableReportsAreKeptInMemory) {
    ReportQueues queues;
    // SQLite does not create missing folders, so opening fails and the queues have to work without
    // a store.
    queues.Open("/nonexistent-folder/prefs.db");
    EXPECT_EQ(queues.store(), nullptr);
    EXPECT_EQ(Logged("kept in memory only"), 1);
    queues.Add(queues.m_ReportLoginArgs, "u", "step=1");
    queues.Add(queues.m_ReportLoginArgs, "u", "step=2");
    // With no table to set the report aside in, a refusal for good must still take it out of the
    // queue, or it would block "step=2".
    Answer(queues, queues.m_ReportLoginArgs, kBadParameters, 0);
    EXPECT_EQ(Data(queues.m_ReportLoginArgs), std::vector<std::string>{"step=2"});
    Answer(queues, queues.m_ReportLoginArgs, kOk, 0);
    EXPECT_TRUE(queues.m_ReportLoginArgs.empty());
}

} // namespace
