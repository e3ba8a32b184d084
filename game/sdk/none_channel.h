#pragma once
// The channel of a build without the Java side (the desktop's default): it never opens, so every
// facade call returns its default; the SDK manager does not call the bridge at all then.

#include "game/sdk/sdk_channel.h"

namespace game {

class NoneChannel final : public SdkChannel {
public:
    std::string_view Kind() const override { return "none"; }
    bool HasSdk() const override { return false; }
    bool Open() override;
    bool IsOpen() const override { return false; }
    std::optional<SdkValue> Call(const JavaMethod&, std::span<const SdkArg>) override { return std::nullopt; }
};

} // namespace game
