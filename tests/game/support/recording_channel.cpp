/*
 * Stands in for the Java side: each call is written down as text and then answered from what the
 * test has set, or with a default for the method's result type.
 */
#include "tests/game/support/recording_channel.h"

#include "tests/game/support/sdk_calls.h"

#include "game/sdk/android_sdk_bridge.h"

namespace gametest {

RecordingChannel& RecordingChannel::Install(bool open) {
    auto channel = std::make_unique<RecordingChannel>();
    // The reference is taken before the move empties the pointer; the channel itself stays at the
    // same address.
    RecordingChannel& ref = *channel;
    game::AndroidSDKBridge::UseChannel(std::move(channel));
    if (open) ref.Open();
    return ref;
}

// The "(" keeps "startPay" from matching a call of "startPayment".
std::vector<std::string> RecordingChannel::CallsOf(const std::string& method) const {
    std::vector<std::string> of;
    for (const std::string& c : calls)
        if (c.rfind(method + "(", 0) == 0) of.push_back(c);
    return of;
}

bool RecordingChannel::Open() {
    m_open = opens;
    return m_open;
}

std::optional<game::SdkValue> RecordingChannel::Call(const game::JavaMethod& method,
                                                     std::span<const game::SdkArg> args) {
    // Recorded before the outcome is chosen, so failing calls are listed too. `failing` wins over
    // `results`, and no value means failure, unlike the empty value of a Void method.
    calls.push_back(SdkCallText(method.name, args));
    if (failing.count(std::string(method.name))) return std::nullopt;
    if (const auto it = results.find(std::string(method.name)); it != results.end()) return it->second;
    switch (method.Result()) {
    case game::JavaType::Void:
        return game::SdkValue{};
    case game::JavaType::Boolean:
        return game::SdkValue{false};
    case game::JavaType::Int:
        return game::SdkValue{0};
    case game::JavaType::String:
        return game::SdkValue{std::string()};
    }
    return std::nullopt;
}

} // namespace gametest
