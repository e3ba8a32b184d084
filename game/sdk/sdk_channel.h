#pragma once
// The narrow way between the SDK bridge and the Java side: open it, call a method of the table in
// java_methods.h with its arguments, get the result. Three implementations: JniChannel (the real
// Java side, on Android and in the JVM tests), StandInChannel (a scripted stand-in on the desktop
// and in the headless runner) and NoneChannel (no SDK). The contract's logic sits above, in
// AndroidSDKBridge, and behaves the same over each.
//
// Answers do not come back through the channel: the Java side posts them as platform messages to
// the object "sdkBridge" (engine/platform/platform_messages.h).

#include "game/sdk/java_methods.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace game {

/// The scene object every answer of the Java side is addressed to.
inline constexpr const char* kSdkBridgeObject = "sdkBridge";

/// One argument of a Java call, of the kind the method's descriptor names.
using SdkArg = std::variant<std::string, bool, int>;
/// What a Java call returned: nothing for a void method, else a value of the descriptor's kind.
using SdkValue = std::variant<std::monostate, bool, int, std::string>;

class SdkChannel {
public:
    virtual ~SdkChannel() = default;

    /// "jni", "standin" or "none".
    virtual std::string_view Kind() const = 0;
    /// Whether a Java side is there at all (false only for the channel of an absent SDK).
    virtual bool HasSdk() const { return true; }

    /// Opens the handles on the Java side (the activity every call goes to). False when there is
    /// none; the failure is logged. Opening an open channel does nothing.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;

    /// Calls `method` with `args` (of the kinds of its descriptor) on the open channel, on the main
    /// thread. Nothing when the call failed (the Java method is missing or threw) or a Java
    /// string came back null: the caller then uses the call's default.
    virtual std::optional<SdkValue> Call(const JavaMethod& method, std::span<const SdkArg> args) = 0;
};

} // namespace game
