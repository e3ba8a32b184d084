/*
 * Feeds parameter texts to ParamText, which splits them by a list of expected keys, and checks
 * which texts it takes. Because values may hold separators, a repeated key could pass for part of
 * a value, and HoldsKey is tested on just that.
 */
#include "server/param_text.h"

#include <gtest/gtest.h>

namespace {

using game::server::ParamText;

TEST(ParamText, ReadsTheExpectedKeysInOrderLettingValuesHoldSeparators) {
    // The first value ends at "&info=", the next expected key, so the lone & in "a&b" stays in it.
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
    // Empty values are allowed; only the keys and their order count.
    EXPECT_TRUE(ParamText::Read("a=&b=", keys));
}

TEST(ParamText, FindsAKeyThatAValueHolds) {
    const std::vector<std::string> keys{"step", "userId"};
    const ParamText::KeySet keySet(keys.begin(), keys.end());
    // A key counts only between & and =: "&step=" holds one, "step=1" and "x&steps=1" do not.
    const std::pair<const char*, bool> cases[] = {
        {"9&step=1", true},     {"&step=", true},
        {"a&b&userId=2", true}, {"a&b", false},
        {"x&step", false},      {"x&steps=1", false},
        {"x&ste=1", false},     {"step=1", false},
        {"a=&step", false},     {"{\"x\":\"&userId=\"}", true},
    };
    for (const auto& [value, holds] : cases) {
        EXPECT_EQ(ParamText::HoldsKey(value, keys), holds) << value;
        EXPECT_EQ(ParamText::HoldsKey(value, keySet), holds) << value;
    }
}

} // namespace
