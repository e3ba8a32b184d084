// The store under load: reports from many threads each stored once however their repeats
// interleave, across a restart too; a write-ahead log copied into the database while reports keep
// coming; and a report the database refuses answered as a fault and stored when sent again.

#include "server_fixture.h"

#include "server/server_store.h"
#include "server/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using game::server::ServerStore;
using namespace servertest;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static ServerStore::Report LoginStep(const std::string& user, int step) {
        ServerStore::Report r;
        r.endpoint = "loginStepLog";
        r.userId = user;
        r.clientTime = kNow;
        r.receivedAt = kNow;
        r.data = "version=0.1.0&devOs=1&abTest=abtest&userId=" + user +
                 "&uuid=test&devVer=Debian 12&device=test&mobile=13800000000&deviceTime=1700000000&"
                 "batch=1&step=" +
                 std::to_string(step) + "&outTime=0";
        r.params = "{}";
        return r;
    }

    const std::filesystem::path m_dir = std::filesystem::temp_directory_path() /
                                        ("pc-store-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::filesystem::path m_db = m_dir / "server.db";
};

TEST_F(StoreTest, ReportsFromManyThreadsAreStoredOnceHoweverTheirRepeatsInterleave) {
    constexpr int kThreads = 8, kSteps = 200;
    constexpr int kTexts = kThreads / 2 * kSteps;
    std::atomic<int> stored{0}, repeats{0};
    {
        ServerStore store(m_db, {"loginStepLog"});
        // Threads 2k and 2k + 1 send the same user's steps: every text arrives twice at once.
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int step = 0; step < kSteps; ++step)
                    ++(store.AddReport(LoginStep("u" + std::to_string(t / 2), step)) ==
                               ServerStore::Outcome::Stored
                           ? stored
                           : repeats);
            });
        for (std::thread& t : threads) t.join();
    }
    EXPECT_EQ(stored, kTexts);
    EXPECT_EQ(repeats, kTexts);

    ServerStore reopened(m_db, {"loginStepLog"});
    std::set<std::string> texts;
    for (const ServerStore::Report& r : reopened.Reports()) texts.insert(r.data);
    EXPECT_EQ(texts.size(), static_cast<size_t>(kTexts));
    EXPECT_EQ(reopened.Reports().size(), static_cast<size_t>(kTexts));
    // Found again after the restart, from the table.
    int repeatsAfterRestart = 0;
    for (int user = 0; user < kThreads / 2; ++user)
        for (int step = 0; step < kSteps; ++step)
            repeatsAfterRestart += reopened.AddReport(LoginStep("u" + std::to_string(user), step)) ==
                                   ServerStore::Outcome::Repeat;
    EXPECT_EQ(repeatsAfterRestart, kTexts);
}

TEST_F(StoreTest, TheWriteAheadLogIsCopiedIntoTheDatabaseWhileReportsKeepComing) {
    // One report a commit, at least one page each: eight times the log's threshold.
    constexpr int kReports = 8 * game::server::WalCheckpointer::kThresholdFrames;
    constexpr uintmax_t kFrameBytes = 4096 + 24;
    ServerStore store(m_db, {"loginStepLog"});
    for (int step = 0; step < kReports; ++step) store.AddReport(LoginStep("u1", step));
    // Never copied, the log would hold every commit; copied as it grows, it starts afresh each time
    // and stays near its threshold.
    EXPECT_LT(std::filesystem::file_size(m_db.string() + "-wal"),
              3 * game::server::WalCheckpointer::kThresholdFrames * kFrameBytes);
    EXPECT_GT(std::filesystem::file_size(m_db), 1'000'000u);
    EXPECT_EQ(store.Reports().size(), static_cast<size_t>(kReports));
}

TEST_F(ServerTest, AReportTheDatabaseRefusesIsAServerFaultAndStoredWhenSentAgain) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "server.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON reports "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string target = kLoginStepPath + SignedQuery(kLoginStep);
    EXPECT_EQ(Code(Get(target)), 1099);
    EXPECT_TRUE(m_server->store().Reports().empty());

    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(Get(target), R"({"status":1})");
    EXPECT_EQ(m_server->store().Reports().size(), 1u);
}

} // namespace
