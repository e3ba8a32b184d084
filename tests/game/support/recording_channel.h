#pragma once
// A channel under the SDK bridge for the game tests: it records every call as the Java stand-in
// of the JVM tests does, `startPay("p1", "0.99", "USD", "o1", "ext")`, and returns what the test
// set. Answers are given by the test, through the bridge's entry points or as platform messages.
//
//     RecordingChannel& java = RecordingChannel::Install();
//     java.results["getFlavors"] = 7;
//     EXPECT_EQ(game::SDKBridge::GetFlavors(), 7);
//     EXPECT_EQ(java.calls, (std::vector<std::string>{"getFlavors()"}));

#include "game/sdk/sdk_channel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gametest {

class RecordingChannel final : public game::SdkChannel {
public:
    std::vector<std::string> calls;
    /// What a method returns, by its Java name (the kind's default when not set).
    std::map<std::string, game::SdkValue> results;
    /// Methods whose call fails, as a missing or throwing Java method does.
    std::set<std::string> failing;
    /// Whether Open succeeds.
    bool opens = true;

    /// Puts a fresh channel under the bridge, opened unless `open` is false (InitBridge opens it
    /// then); the bridge owns it until the game state is dropped.
    static RecordingChannel& Install(bool open = true);

    /// The calls of one method, in order.
    std::vector<std::string> CallsOf(const std::string& method) const;

    std::string_view Kind() const override { return "recording"; }
    bool Open() override;
    bool IsOpen() const override { return m_open; }
    std::optional<game::SdkValue> Call(const game::JavaMethod& method,
                                       std::span<const game::SdkArg> args) override;

private:
    bool m_open = false;
};

} // namespace gametest
