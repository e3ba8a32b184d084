#pragma once
// The desktop's stand-in for the Java side: it plays the SDK from a script (standin_script.h).
// Calls return what the script says at once; answers are posted as platform messages to
// "sdkBridge" after the script's delay of real time, so that they arrive on a later frame, and
// also while the game's time scale is 0, as a real SDK's do.

#include "game/sdk/sdk_channel.h"
#include "game/sdk/standin_script.h"

#include <memory>

namespace game {

class StandInChannel final : public SdkChannel {
public:
    explicit StandInChannel(StandInScript script);

    std::string_view Kind() const override { return "standin"; }
    bool Open() override;
    bool IsOpen() const override { return m_open; }
    std::optional<SdkValue> Call(const JavaMethod& method, std::span<const SdkArg> args) override;

    const StandInScript& script() const { return m_script; }

private:
    void Answer(const StandInAnswer& when, const char* entryPoint, std::string argument);
    void AnswerAdvert(int adType, const std::string& placement, int callbackType, bool rewarded);
    std::string NextToken();

    StandInScript m_script;
    bool m_open = false;
    uint64_t m_logins = 0;
    /// Answers still on their way hold this weakly: none is posted once the channel is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace game
