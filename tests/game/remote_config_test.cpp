// The remote configuration: each row read under its A/B key, then its plain key, then its default,
// with only whole numbers within the row's range taken.

#include "tests/game/support/game_app.h"

#include "game/sdk/remote_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using game::RemoteConfig;
using game::RemoteValues;

namespace {

// A remote configuration that holds `values` and answers the caller's default for any other key;
// it keeps the keys asked for, in order.
struct Remote {
    // A key that is present with an empty text is different from a missing one: it answers "" and
    // not the fallback.
    std::map<std::string, std::string> values;
    // Entries have the form "key=fallback", so a test can check the default passed along as well
    // as the order.
    std::vector<std::string> asked;
    RemoteConfig::Getter Getter() {
        // The function holds a pointer to this object, which therefore has to stay in place while
        // the function is in use.
        return [this](const std::string& key, const std::string& fallback) {
            asked.push_back(key + "=" + fallback);
            const auto it = values.find(key);
            return it != values.end() ? it->second : fallback;
        };
    }
};

TEST(RemoteConfig, WithoutAnyValueEveryRowHasItsDefaultAndBothKeysAreAskedInOrder) {
    gametest::GameApp game;
    Remote remote;
    const RemoteValues v = RemoteConfig::Read(remote.Getter());
    EXPECT_EQ((std::vector<int>{v.interstitial_cd, v.interstitial_reward_cd, v.game_hour,
                                v.interstitial_JuNum_before, v.show_interstitial_num_before,
                                v.interstitial_JuNum_later, v.show_interstitial_num_later, v.life_prop,
                                v.aGift, v.luckybox_A, v.luckybox_B, v.luckybox_C}),
              (std::vector<int>{10, 15, 24, 2, 1, 1, 1, 1, 50, 33, 33, 33}));
    // Twelve rows with two keys each. The A/B key is asked with -1, the mark for "no value", and
    // the plain key with the row's own default.
    ASSERT_EQ(remote.asked.size(), 24u);
    EXPECT_EQ(remote.asked[0], "abkey_interstitial_cd=-1");
    EXPECT_EQ(remote.asked[1], "interstitial_cd=10");
    EXPECT_EQ(remote.asked[22], "abkey_luckybox_C=-1");
    EXPECT_EQ(remote.asked[23], "luckybox_C=33");
    EXPECT_EQ(game.CountLogs("life_prop:"), 2) << "written after the A/B key and after the fallback";
}

TEST(RemoteConfig, ARowTakesItsAbValueElseItsPlainValueElseItsDefault) {
    const std::string ab = "abkey_interstitial_cd", plain = "interstitial_cd";
    struct Case {
        const char* what;
        std::map<std::string, std::string> values;
        int interstitial_cd;
        bool plainAsked;
        // A value of -1 under the A/B key falls back silently, as it means "not set"; under the
        // plain key it is refused and logged like other bad values.
        std::vector<std::string> logged; // the keys whose values were refused, in order
    } cases[] = {
        {"no values", {}, 10, true, {}},
        {"an A/B value", {{ab, "25"}, {plain, "12"}}, 25, false, {}},
        {"an A/B value of 0 is a value", {{ab, "0"}}, 0, false, {}},
        {"-1 under the A/B key falls back", {{ab, "-1"}, {plain, "12"}}, 12, true, {}},
        {"spaces and a sign", {{ab, " +7 "}}, 7, false, {}},
        {"the largest cooldown", {{ab, "86400"}}, 86400, false, {}},
        {"an A/B text", {{ab, "ten"}, {plain, "12"}}, 12, true, {ab}},
        {"an A/B fraction", {{ab, "1.5"}, {plain, "12"}}, 12, true, {ab}},
        {"an empty A/B value", {{ab, ""}, {plain, "12"}}, 12, true, {ab}},
        {"an A/B value out of range", {{ab, "86401"}, {plain, "12"}}, 12, true, {ab}},
        {"a negative A/B value", {{ab, "-5"}, {plain, "12"}}, 12, true, {ab}},
        {"ten digits", {{ab, "0000000010"}, {plain, "12"}}, 12, true, {ab}},
        {"a plain text", {{plain, "soon"}}, 10, true, {plain}},
        {"-1 under the plain key", {{plain, "-1"}}, 10, true, {plain}},
        {"both unusable", {{ab, "x"}, {plain, "1e3"}}, 10, true, {ab, plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::GameApp game;
        Remote remote{c.values};
        EXPECT_EQ(RemoteConfig::Read(remote.Getter()).interstitial_cd, c.interstitial_cd);
        // The count is compared with a bool, so it must be 1 or 0: the plain key is asked once
        // when the A/B key gave nothing usable, and otherwise not at all.
        EXPECT_EQ(std::count(remote.asked.begin(), remote.asked.end(), "interstitial_cd=10"), c.plainAsked);
        const std::string lead = "remote configuration: ";
        std::vector<std::string> logged;
        // Cuts the key out of the log line, between the lead and " =". With a lead of 22
        // characters, a key of 15 such as interstitial_cd ends where " =" is found, at 37.
        for (const gametest::LogLine& line : game.logs())
            if (line.text.rfind(lead, 0) == 0)
                logged.push_back(line.text.substr(lead.size(), line.text.find(" =") - lead.size()));
        EXPECT_EQ(logged, c.logged);
    }
}

TEST(RemoteConfig, EveryRowKeepsToItsRange) {
    gametest::GameApp game;
    for (const RemoteConfig::Row& row : RemoteConfig::Rows()) {
        SCOPED_TRACE(row.abKey);
        // Some rows are bounded by another row's value. Just one key is set in this test, so that
        // other value is its default, as a fresh RemoteValues holds it.
        const int highest = row.atMost ? RemoteValues{}.*row.atMost : row.highest;
        const int fallback = *RemoteConfig::ParseValue(row.defaultText);
        // Probes both ends of the range and one step outside each. For interstitial_cd, 86400 is
        // taken and 86401 gives the default 10.
        for (const auto& [value, taken] :
             {std::pair{row.lowest, true}, {highest, true}, {row.lowest - 1, false}, {highest + 1, false}}) {
            // The plain key is left out, so a refused A/B value leads straight to the row's
            // default.
            Remote remote{{{row.abKey, std::to_string(value)}}};
            EXPECT_EQ(RemoteConfig::Read(remote.Getter()).*row.value, taken ? value : fallback) << value;
        }
    }
}

TEST(RemoteConfig, ACycleShowsAtMostItsOwnLength) {
    gametest::GameApp game;
    Remote remote{{{"abkey_interstitial_JuNum_later", "3"},
                   {"abkey_show_interstitial_num_later", "2"},
                   {"abkey_interstitial_JuNum_before", "2"},
                   {"abkey_show_interstitial_num_before", "3"}}};
    const RemoteValues v = RemoteConfig::Read(remote.Getter());
    EXPECT_EQ(v.interstitial_JuNum_later, 3);
    // The limit is the cycle length just read and not its default: 2 shows would not fit the
    // default cycle of 1, but they fit the 3 set here. The cycle length therefore has to be read
    // before the number of shows.
    EXPECT_EQ(v.show_interstitial_num_later, 2);
    EXPECT_EQ(v.interstitial_JuNum_before, 2);
    EXPECT_EQ(v.show_interstitial_num_before, 1) << "three shows in a cycle of two: the default";
}

// Nine digits are the limit, which keeps the result inside an int; 1000000000 would still fit but
// has ten. -1 parses as a number here, since ranges are judged later. The last row is a digit
// outside ASCII, which is refused as well.
TEST(RemoteConfig, OnlyADecimalIntegerIsAValue) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"42", 42},
        {"-1", -1},
        {"+3", 3},
        {" 12\t", 12},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1000000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"3.0", std::nullopt},
        {"--1", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(RemoteConfig::ParseValue(text), value) << '"' << text << '"';
}

} // namespace
