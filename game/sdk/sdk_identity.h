#pragma once
// The identity the network layer reports under, from the SDK's login and basic information. The
// device id and the unique id fall back to the engine's device identifier when the SDK gave no
// basic information or left the member empty; the A/B flag and the regions then keep the network
// layer's own values.

#include "game/sdk/basic_info.h"

#include <optional>
#include <string>

namespace game {

class NetWork;

void ApplySdkIdentity(NetWork& net, const std::string& userId, const std::optional<BasicInfo>& info);

} // namespace game
