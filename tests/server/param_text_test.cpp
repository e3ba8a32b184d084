#include "server/param_text.h"

#include <gtest/gtest.h>

namespace {

using game::server::ParamText;

TEST(ParamText, ReadsTheExpectedKeysInOrderLettingValuesHoldSeparators) {
    const auto pairs = ParamText::Read("userId=a&b&info={\"x\":\"=&\"}", {"userId", "info"});
    ASSERT_TRUE(pairs);
    EXPECT_EQ(ParamText::Value(*pairs, "userId"), "a&b");
    EXPECT_EQ(ParamText::Value(*pairs, "info"), "{\"x\":\"=&\"}");
}

TEST(ParamText, RefusesOtherKeysOrders) {
    const std::vector<std::string> keys{"a", "b"};
    for (const char* text : {"b=1&a=2", "a=1", "a=1&c=2", "xa=1&b=2", ""})
        EXPECT_FALSE(ParamText::Read(text, keys)) << text;
    // A key given twice would otherwise hide in the value before it.
    for (const char* text : {"a=1&a=2&b=3", "a=1&b=2&b=3", "a=&a=1&b=2", "a=1&b=&b="})
        EXPECT_FALSE(ParamText::Read(text, keys)) << text;
    EXPECT_TRUE(ParamText::Read("a=&b=", keys));
}

} // namespace
