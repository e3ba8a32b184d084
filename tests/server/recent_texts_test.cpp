// The memory of the day's queued reports: found by their text within the window, and holding
// nothing older once it forgets, so that it stays the size of one day's reports however long the
// server runs.

#include "server/recent_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::server::RecentTexts;

constexpr int64_t kDay = 24 * 60 * 60;
constexpr int64_t kNow = 1'700'000'000;

TEST(RecentTexts, FindsATextByEndpointUserAndTextWithinTheWindow) {
    RecentTexts texts;
    texts.Add(RecentTexts::Key("loginStepLog", "u1", "step=1"), {1, kNow - kDay - 1});
    texts.Add(RecentTexts::Key("loginStepLog", "u1", "step=1"), {2, kNow - kDay});
    texts.Add(RecentTexts::Key("loginStepLog", "u1", "step=2"), {3, kNow});
    EXPECT_EQ(texts.Rows(RecentTexts::Key("loginStepLog", "u1", "step=1"), kNow - kDay),
              std::vector<int64_t>{2});
    EXPECT_EQ(texts.Rows(RecentTexts::Key("loginStepLog", "u1", "step=2"), kNow - kDay),
              std::vector<int64_t>{3});
    for (const auto& other : {
             RecentTexts::Key("checkpointLog", "u1", "step=1"),
             RecentTexts::Key("loginStepLog", "u2", "step=1"),
         })
        EXPECT_TRUE(texts.Rows(other, kNow - kDay).empty());
}

TEST(RecentTexts, ForgettingKeepsOnlyTheWindow) {
    RecentTexts texts;
    // Three days of reports, one an hour.
    for (int64_t hour = 0; hour < 72; ++hour)
        texts.Add(RecentTexts::Key("loginStepLog", "u1", "step=" + std::to_string(hour)),
                  {hour + 1, kNow - 3 * kDay + hour * 3600});
    texts.ForgetBefore(kNow - kDay);
    EXPECT_EQ(texts.size(), 24u);
    EXPECT_TRUE(texts.Rows(RecentTexts::Key("loginStepLog", "u1", "step=47"), 0).empty());
    EXPECT_EQ(texts.Rows(RecentTexts::Key("loginStepLog", "u1", "step=48"), 0), std::vector<int64_t>{49});
}

} // namespace
