/*
 * Checks how FormText splits a URL's query into decoded fields and refuses escapes that are cut
 * short or not hexadecimal.
 */
#include "server/form_text.h"

#include <gtest/gtest.h>

namespace {

using game::server::FormText;

TEST(FormText, DecodesPlusAsSpaceAndPercentEscapesAsBytes) {
    // A key without "=", such as flag, still counts as a field, hence four.
    const auto fields = FormText::Query("/Api/x?g=10&data=a+b%2Bc%3d%26%7b%E4%BD%A0&empty=&flag");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 4u);
    EXPECT_EQ(FormText::Value(*fields, "data"), "a b+c=&{\xE4\xBD\xA0");
    EXPECT_EQ(FormText::Value(*fields, "empty"), "");
    EXPECT_EQ(FormText::Count(*fields, "flag"), 1u);
}

TEST(FormText, RefusesBrokenEscapes) {
    for (const char* text : {"a=%", "a=%4", "a=%zz", "%G1=1"}) EXPECT_FALSE(FormText::Decode(text)) << text;
    EXPECT_TRUE(FormText::Query("/no-query")->empty());
}

} // namespace
