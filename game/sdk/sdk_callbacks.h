#pragma once
// The kinds of answer the SDK bridge hands to the game, one callback type each. A text the answer
// does not carry ("none") is an empty text.

#include "game/sdk/sdk_event.h"

#include "engine/base/json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

using SDKLifeDelegate = std::function<void()>;
using SDKResultDelegate = std::function<void(bool result)>;
using SDKPayResultDelegate = std::function<void(bool result, const std::string& gameExt)>;
/// The order history: nothing when the query failed.
using SDKQueryResultDelegate =
    std::function<void(bool result, const std::optional<std::vector<engine::Json>>& orders)>;
using SDKRewardedVideoAdCallbackDelegate =
    std::function<void(const std::string& placementName, int callbackType, bool rewarded)>;
using SDKInterstitalAdCallbackDelegate =
    std::function<void(const std::string& placementName, int callbackType)>;
using SDKBannerAdCallbackDelegate = std::function<void(const std::string& placementName, int callbackType)>;
using SDKOfferwallAdCallbackDelegate =
    std::function<void(const std::string& placementName, int callbackType, int credits, int totalCredits,
                       bool totalCreditsFlag)>;
using SdkloginResultDelegate = std::function<void(bool result, const std::string& userId,
                                                  const std::string& token, const std::string& desc)>;
using OnSubsOrderUpdatedDelegate = std::function<void()>;

/// Advert answer codes (the `callbackType` of an advert answer).
inline constexpr int kAdNotAvailable = 2;
inline constexpr int kAdShown = 3;

} // namespace game
