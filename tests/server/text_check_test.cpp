/*
 * Runs the three text checks over tables of accepted and refused strings: UTF-8 form, money
 * amounts and digit-only numbers. Each failure prints the case it came from.
 */
#include "server/text_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::server::TextCheck;

// The refused sequences sit at the edges of the encoding: C0 AF would decode to a plain slash, ED
// A0 80 to U+D800 and F4 90 80 80 to U+110000, one past the last code point.
TEST(TextCheck, Utf8AcceptsWellFormedTextOnly) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    } cases[] = {
        {"ASCII", "userId=u1&info={}", true},
        {"two, three and four bytes", "\xC3\xA9 \xE5\x90\x8D \xF0\x9F\x90\x92", true},
        {"empty", "", true},
        {"stray continuation byte", "a\x80", false},
        {"lead byte at the end", "a\xC3", false},
        {"lead byte before ASCII", "\xC3(", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
        {"0xFF", "\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCheck::Utf8(c.text), c.valid) << c.what;
}

// A comma may stand for the decimal point and an exponent is allowed, but digits are needed on
// both sides of the separator.
TEST(TextCheck, AmountIsANonNegativeDecimal) {
    for (const char* ok : {"0.99", "5", "0", "0,99", "1E+07", "1e-05", "12.5"})
        EXPECT_TRUE(TextCheck::Amount(ok)) << ok;
    for (const char* bad :
         {"-1", "-0.99", "abc", "", "1.", ".5", "0x10", "1e", "1e5e5", "inf", "nan", " 1", "1 "})
        EXPECT_FALSE(TextCheck::Amount(bad)) << bad;
}

// The largest signed 64-bit value has 19 digits and starts with 92, so eighteen nines fit and
// nineteen do not.
TEST(TextCheck, DigitsFitASixtyFourBitTimeStamp) {
    EXPECT_TRUE(TextCheck::Digits("1700000000"));
    EXPECT_TRUE(TextCheck::Digits(std::string(18, '9')));
    for (const std::string& bad :
         {std::string(19, '9'), std::string(""), std::string("-1"), std::string("1x")})
        EXPECT_FALSE(TextCheck::Digits(bad)) << bad;
}

} // namespace
