// Group commits: what arrives while a commit runs goes into the next one, which one of its own
// threads runs, and every thread of a group gets that group's outcome.

#include "server/group_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using game::server::GroupCommit;

void WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(condition());
}

TEST(GroupCommit, WhatArrivesDuringACommitGoesTogetherIntoTheNextAndSharesItsOutcome) {
    GroupCommit<int> groups;
    std::vector<std::vector<int>> committed; // commits run one at a time
    auto record = [&](const std::vector<int*>& group) {
        std::vector<int> values;
        for (const int* item : group) values.push_back(*item);
        std::sort(values.begin(), values.end());
        committed.push_back(values);
    };
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstRuns{false};
    int first = 1, second = 2, third = 3, fourth = 4;
    std::string firstError = "?", secondError = "?", thirdError = "?";

    std::thread a([&] {
        firstError = groups.Submit(first, [&](const std::vector<int*>& group) {
            record(group);
            firstRuns = true;
            released.wait();
        });
    });
    WaitFor([&] { return firstRuns.load(); });
    auto failing = [&](const std::vector<int*>& group) {
        record(group);
        throw std::runtime_error("disk full");
    };
    std::thread b([&] { secondError = groups.Submit(second, failing); });
    std::thread c([&] { thirdError = groups.Submit(third, failing); });
    WaitFor([&] { return groups.waiting() == 2; });
    release.set_value();
    a.join();
    b.join();
    c.join();

    EXPECT_EQ(committed, (std::vector<std::vector<int>>{{1}, {2, 3}}));
    EXPECT_EQ(firstError, "");
    EXPECT_EQ(secondError, "disk full");
    EXPECT_EQ(thirdError, "disk full");
    // A failed group leaves nothing behind for the next.
    EXPECT_EQ(groups.Submit(fourth, record), "");
    EXPECT_EQ(committed.back(), std::vector<int>{4});
    EXPECT_EQ(groups.waiting(), 0u);
}

} // namespace
