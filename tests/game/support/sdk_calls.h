#pragma once
// What the game asked of the Java side, whichever channel answered: every call the bridge made,
// as `method` or `method(args)` (texts quoted, login tokens masked), in order.
//
//     SdkCalls calls;
//     … the game runs …
//     EXPECT_EQ(calls.Of("trackEvent"), std::vector<std::string>{R"(trackEvent("effective_registration",
//     "pc1reg"))"});

#include <string>
#include <vector>

namespace gametest {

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
