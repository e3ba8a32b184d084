#pragma once
// What the desktop stand-in SDK answers, read from a JSON script (docs/sdk.md):
//
//     {"delay": 0.5, "login": "fail", "rewardedVideo": {"reward_continue": "unavailable"},
//      "config": {"abkey_interstitial_cd": "20"}}
//
// Every member is optional; a script of "{}" is a Java side that says yes to everything after
// `delay` seconds of real time. An answer is a word, or {"answer": word, "delay": seconds}.

#include "engine/base/json.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A script that cannot be used; the message names the file and the member.
class StandInScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One kind of answer: what it says ("ok", "silent", …) and after how many real seconds.
struct StandInAnswer {
    std::string answer;
    double delay = -1; ///< negative: the script's delay
};

struct StandInScript {
    /// Seconds of real time before an answer that names no delay of its own.
    double delay = 0.2;
    /// What "isEnableLog" returns: whether the bridge forwards its log lines ("velorLog").
    bool enableLog = false;

    StandInAnswer ready{"ok"};        ///< ok, silent: SdkLife "onSdkReady" after "onGameReady"
    StandInAnswer init{"ok"};         ///< ok, fail, silent
    StandInAnswer login{"ok"};        ///< ok (a generated token), fail, empty, silent
    StandInAnswer logout{"ok"};       ///< ok, fail, silent
    StandInAnswer share{"ok"};        ///< ok, fail, silent
    StandInAnswer pay{"ok"};          ///< ok, fail, cancel, silent
    StandInAnswer queryOrders{"ok"};  ///< ok (the list `orders`), fail, silent
    StandInAnswer exitDialog{"exit"}; ///< exit, stay, silent
    /// Rewarded videos by placement ("*": every other): rewarded, notRewarded, unavailable, silent.
    std::map<std::string, StandInAnswer> rewardedVideo{{"*", {"rewarded"}}};
    /// Interstitials by placement ("*": every other): shown, unavailable, silent.
    std::map<std::string, StandInAnswer> interstitial{{"*", {"shown"}}};

    std::string userId = "standin-user";
    /// Remote configuration: "getConfig" answers these, and the caller's default for the rest.
    std::map<std::string, std::string> config;
    /// What "getBasicInfo" returns; nothing: no basic information (an empty text).
    std::optional<engine::Json> basicInfo = DefaultBasicInfo();
    std::vector<std::string> installedPackages;
    engine::Json orders = engine::Json::array();        ///< the order history
    engine::Json subscriptions = engine::Json::array(); ///< "getVerifiedSubsOrders"
    int flavors = 0;
    std::string sdkEnvironment = "standin";
    bool mobileConnected = false;
    bool networkConnected = true;

    /// The delay of `a`: its own, else the script's.
    double DelayOf(const StandInAnswer& a) const { return a.delay >= 0 ? a.delay : delay; }
    /// The answer for `placement` in a map by placement.
    static const StandInAnswer& ForPlacement(const std::map<std::string, StandInAnswer>& answers,
                                             const std::string& placement);

    static engine::Json DefaultBasicInfo();
    /// Reads a script; throws StandInScriptError naming `source` and the member at fault.
    static StandInScript Parse(std::string_view text, const std::string& source);
    static StandInScript Load(const std::filesystem::path& file);
};

} // namespace game
