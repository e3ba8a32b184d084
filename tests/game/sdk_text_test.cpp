// Text on its way to and from Java: UTF-8 and UTF-16 with every broken piece as U+FFFD, the
// login token masked in log texts, and amounts written the same in every locale.

#include "game/sdk/call_arguments.h"
#include "game/sdk/login_token_mask.h"
#include "game/sdk/utf16.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(SdkText, WellFormedTextCrossesToUtf16AndBackUnchanged) {
    for (const std::string text : {std::string(""), std::string("plain"), std::string("中文 é ß"),
                                   std::string("😀 and 𝄞"), std::string(R"({"k":"a\"b\n\u00e9"})"),
                                   std::string("nul\0inside", 10), std::string("\xF4\x8F\xBF\xBF")}) {
        EXPECT_EQ(game::Utf16ToUtf8(game::Utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(game::Utf8ToUtf16("😀"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(game::Utf8ToUtf16("中"), std::u16string(u"\x4E2D"));
}

TEST(SdkText, EveryIllFormedPieceBecomesOneReplacementCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "a" + kFffd + "b"}, // a byte that begins nothing
        {"a\xC0\xAF"
         "b",
         "a" + kFffd + kFffd + "b"}, // an overlong form
        {"a\xE2\x82", "a" + kFffd},  // cut off at the end
        {"a\xE2\x82"
         "b",
         "a" + kFffd + "b"},                                 // cut off before a letter
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},             // an encoded surrogate
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd}, // above U+10FFFF
        {"\x80", kFffd},                                     // a lone continuation byte
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(game::SanitizeUtf8(in), out) << in;
        EXPECT_EQ(game::Utf16ToUtf8(game::Utf8ToUtf16(in)), out) << in;
    }
    EXPECT_EQ(game::Utf16ToUtf8(u"x\xD800y"), "x" + kFffd + "y");
    EXPECT_EQ(game::Utf16ToUtf8(u"x\xDC00"), "x" + kFffd);
    EXPECT_EQ(game::Utf16ToUtf8(u"\xDE00\xD83D"), kFffd + kFffd);
}

TEST(SdkText, TheLoginTokenIsMaskedWhereverItStands) {
    game::LoginTokenMask::Forget();
    const std::pair<const char*, const char*> cases[] = {
        {R"({"statusCode":"0","token":"abc"})", R"({"statusCode":"0","token":"***"})"},
        {R"({"token" : "a\"b,c", "userId":"u"})", R"({"token" : "***", "userId":"u"})"},
        {R"({"token":12345,"x":1})", R"({"token":"***","x":1})"},
        {R"({"token":null})", R"({"token":"***"})"},
        {R"(cut off {"token":"abc)", R"(cut off {"token":"***")"},
        {R"({"a":{"token":"1"},"b":[{"token":"2"}]})", R"({"a":{"token":"***"},"b":[{"token":"***"}]})"},
        {R"({"kind":"token","accessToken":"x"})", R"({"kind":"token","accessToken":"x"})"},
        {"no json at all", "no json at all"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(game::LoginTokenMask::Apply(in), out) << in;

    game::LoginTokenMask::Remember("tok-42");
    game::LoginTokenMask::Remember("ab"); // too short to mask as a value
    EXPECT_EQ(game::LoginTokenMask::Apply("sid=tok-42&x=tok-42 ab"), "sid=***&x=*** ab");
    game::LoginTokenMask::Forget();
    EXPECT_EQ(game::LoginTokenMask::Apply("tok-42"), "tok-42");
}

TEST(SdkText, AnAmountHasSevenSignificantDigitsAndAPointInEveryLocale) {
    const std::pair<float, const char*> cases[] = {
        {0.99f, "0.99"},     {4.99f, "4.99"},         {10.0f, "10"}, {0.1f, "0.1"},
        {1234.5f, "1234.5"}, {99999.99f, "99999.99"}, {0.0f, "0"},   {1e10f, "1e+10"},
    };
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Locales whose decimal separator is a comma, where the machine has them.
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        for (const auto& [amount, text] : cases)
            EXPECT_EQ(game::call_arguments::Amount(amount), text) << locale;
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

} // namespace
