#pragma once
// What the game asked of the Java side, whichever channel answered: every call the bridge made,
// as `method` or `method(args)` (texts quoted, login tokens masked), in order.
//
//     SdkCalls calls;
//     … the game runs …
//     EXPECT_EQ(calls.Of("trackEvent"), std::vector<std::string>{R"(trackEvent("effective_registration",
//     "pc1reg"))"});

#include "game/sdk/sdk_channel.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gametest {

/// A call as the tests write it: startPay("p1", "0.99", "USD", "o1", "ext"), init(true).
std::string SdkCallText(std::string_view method, std::span<const game::SdkArg> args);

class SdkCalls {
public:
    SdkCalls();
    ~SdkCalls();
    SdkCalls(const SdkCalls&) = delete;
    SdkCalls& operator=(const SdkCalls&) = delete;

    /// Every call, with its arguments.
    std::vector<std::string> all;
    /// The calls' method names only.
    std::vector<std::string> Names() const;
    /// The calls of one method, with their arguments.
    std::vector<std::string> Of(const std::string& method) const;
    int Count(const std::string& method) const { return static_cast<int>(Of(method).size()); }
    void Clear() { all.clear(); }

private:
    int m_listener = 0;
};

} // namespace gametest
