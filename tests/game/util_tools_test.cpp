// UtilTools: digests, texts of numbers and durations, and the reply status test.

#include "game/data/date_time.h"
#include "game/net/util_tools.h"

#include <gtest/gtest.h>

#include <chrono>

using game::UtilTools;

namespace {

TEST(UtilTools, Md5IsUppercaseHexOfTheUtf8BytesAndNullForBlankText) {
    EXPECT_EQ(UtilTools::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(UtilTools::Md5("\xE4\xBD\xA0\xE5\xA5\xBD"), "7ECA689F0D3389D9DEA66AE112E5CFD7");
    // Blank text gives an empty string instead of a digest, though MD5 is defined for empty input.
    for (const char* blank : {"", "   ", "\t\n"}) EXPECT_EQ(UtilTools::Md5(blank), "") << '"' << blank << '"';
    EXPECT_EQ(UtilTools::Md5ToLower(UtilTools::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // Does more than lower: the case of each letter is swapped, so b becomes B, and the hyphen is
    // dropped.
    EXPECT_EQ(UtilTools::Md5ToLower("A1-b"), "a1B");
}

TEST(UtilTools, IsNullOrEmptyTrimsWhiteSpace) {
    EXPECT_TRUE(UtilTools::IsNullOrEmpty(""));
    EXPECT_TRUE(UtilTools::IsNullOrEmpty("   "));
    EXPECT_FALSE(UtilTools::IsNullOrEmpty(" a "));
}

TEST(UtilTools, GetIndexGivesOneCharacterOrError) {
    EXPECT_EQ(UtilTools::GetIndex("abc", 2), "c");
    EXPECT_EQ(UtilTools::GetIndex("abc", 3), "ERROR");
    EXPECT_EQ(UtilTools::GetIndex("abc", 5), "ERROR");
    EXPECT_EQ(UtilTools::GetIndex("abc", -1), "ERROR");
    // Index 10 is where the status digit falls in a compact reply, as the text before it fills
    // places 0 to 9. One extra space, two lines below, puts the colon there.
    EXPECT_EQ(UtilTools::GetIndex(R"({"status":1,"data":{}})", 10), "1");
    EXPECT_EQ(UtilTools::GetIndex(R"({"status":0,"errorcode":5})", 10), "0");
    EXPECT_EQ(UtilTools::GetIndex(R"({ "status":1})", 10), ":");
    EXPECT_EQ(UtilTools::GetIndex("0123456789", 10), "ERROR"); // ten characters: no status
    // Counts characters, not bytes: index 1 is the whole second three-byte character.
    EXPECT_EQ(UtilTools::GetIndex("\xE4\xBD\xA0\xE5\xA5\xBD", 1), "\xE5\xA5\xBD");
}

TEST(UtilTools, BaoliuLiangWeiCutsToTwoDecimals) {
    // Digits are cut towards zero, not rounded, and closing zeros are dropped. 0.29f lies just
    // under 0.29, so plainly cutting the float would give 0.28.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{12.349f, "12.34"}, {3.5f, "3.5"},      {4.0f, "4"},    {0.29f, "0.29"},
                 {0.0f, "0"},        {-1.239f, "-1.23"}, {-0.001f, "0"}, {123456.78f, "123456.78"}};
    for (const Case& c : cases) EXPECT_EQ(UtilTools::BaoliuLiangWei(c.value), c.text) << c.value;
}

TEST(UtilTools, ToMinSecMSWritesMinutesSecondsAndMilliseconds) {
    // Rounds to whole milliseconds before splitting: 59.9996 s becomes 60000 ms and carries into
    // the minute. Minutes run past 59, as there is no hours field.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{75.5f, "01'15\"500"}, {0.0f, "00'00\"000"},    {3600.0f, "60'00\"000"},
                 {9.25f, "00'09\"250"}, {0.9999f, "00'01\"000"}, {59.9996f, "01'00\"000"}};
    for (const Case& c : cases) EXPECT_EQ(UtilTools::ToMinSecMS(c.seconds), c.text) << c.seconds;
}

TEST(UtilTools, TimestampIsUnixSecondsAndDatesAreYearMonthDay) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The clock may pass a second between the two readings, hence the tolerance of 1.
    EXPECT_LE(std::abs(UtilTools::GetTimestamp() - now), 1);
    EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(game::DateTime::FromLocal(2019, 8, 7, 23, 59, 59)), "2019-08-07");
}

} // namespace
