#pragma once
// Who is told about the SDK traffic: every call that crosses the channel and every answer that is
// delivered to the bridge. The headless runner's trace listens here. Login tokens are masked
// before any listener sees the text.

#include "game/sdk/sdk_channel.h"

#include <functional>
#include <span>
#include <string_view>

namespace game {

class SdkMonitor {
public:
    /// A call, its arguments and what the facade returned (nothing for a void method).
    using CallListener =
        std::function<void(const JavaMethod& method, std::span<const SdkArg> args, const SdkValue& result)>;
    /// A delivered answer: its entry point ("LoginCallBack") and argument.
    using AnswerListener = std::function<void(std::string_view entryPoint, std::string_view argument)>;

    static int AddCallListener(CallListener listener);
    static int AddAnswerListener(AnswerListener listener);
    static void Remove(int id);

    // Told by the bridge.
    static void NotifyCall(const JavaMethod& method, std::span<const SdkArg> args, const SdkValue& result);
    static void NotifyAnswer(std::string_view entryPoint, std::string_view argument);
};

} // namespace game
