/*
 * Plays the SDK's Java side from a script. Call matches the method's name: queries return a
 * scripted value at once, while requests go through Answer, which puts a platform message on the
 * SdkTimeline after the script's delay. The message text is built when the call is made, not when
 * it is delivered. The login counter is the only script-independent state that shapes an answer.
 */
#include "game/sdk/standin_channel.h"

#include "game/sdk/call_arguments.h"
#include "game/sdk/sdk_callbacks.h"
#include "game/sdk/sdk_timeline.h"

#include "engine/base/log.h"
#include "engine/platform/platform_messages.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace game {

namespace {

// Lets Call read arguments by position without checks of its own: a missing argument or one that
// is not text reads as empty. The empty string is static because a reference is returned.
const std::string& Text(std::span<const SdkArg> args, size_t i) {
    static const std::string none;
    return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i])
                                                                           : none;
}

// A status code of the Java side: "0" is success.
const char* Status(bool ok) {
    return ok ? "0" : "1";
}

} // namespace

StandInChannel::StandInChannel(StandInScript script) : m_script(std::move(script)) {}

bool StandInChannel::Open() {
    m_open = true;
    return true;
}

// The entry point is kept as a bare pointer until the message is posted, so it must be a string
// literal or live as long as one. With the time at 12.0 and a delay of 0.5, the message is due at
// 12.5.
void StandInChannel::Answer(const StandInAnswer& when, const char* entryPoint, std::string argument) {
    // Nothing is scheduled, so the requester hears nothing; this is how a script exercises the
    // timeout of an advert.
    if (when.answer == "silent") return;
    SdkTimeline& timeline = SdkTimeline::Current();
    // The lambda belongs to the timeline and can outlast this channel, so it holds no pointer to
    // the channel, only the weak mark and its own copy of the text.
    timeline.AtRealTime(timeline.now() + m_script.DelayOf(when),
                        [alive = std::weak_ptr<bool>(m_alive), entryPoint, argument = std::move(argument)] {
                            if (alive.lock())
                                engine::PlatformMessages::Post(kSdkBridgeObject, entryPoint, argument);
                        });
}

// The type 1 is a rewarded video and 2 an interstitial. It selects the script table that gives the
// delay, and only type 1 carries "rewarded", as 1 or 0 rather than true or false.
void StandInChannel::AnswerAdvert(int adType, const std::string& placement, int callbackType, bool rewarded) {
    engine::Json answer = {{"adType", adType}, {"placementName", placement}, {"callbackType", callbackType}};
    if (adType == 1) answer["rewarded"] = rewarded ? 1 : 0;
    const auto& byPlacement = adType == 1 ? m_script.rewardedVideo : m_script.interstitial;
    Answer(StandInScript::ForPlacement(byPlacement, placement), "AdCallBack",
           call_arguments::JsonText(answer));
}

// The seed is the hash of the user id plus the login count: the first login adds 1, the second 2,
// and a new channel starts over. The text takes 8 + 16 + 8 = 32 characters, which fits the buffer
// with its closing zero.
std::string StandInChannel::NextToken() {
    // Deterministic, so that runs repeat; different for every login.
    std::mt19937_64 bits(std::hash<std::string>{}(m_script.userId) + ++m_logins);
    char token[40];
    std::snprintf(token, sizeof token, "standin-%016llx%08llx", static_cast<unsigned long long>(bits()),
                  static_cast<unsigned long long>(bits() & 0xffffffffu));
    return token;
}

std::optional<SdkValue> StandInChannel::Call(const JavaMethod& method, std::span<const SdkArg> args) {
    using call_arguments::JsonText;
    const StandInScript& s = m_script;
    const std::string_view name = method.name;

    if (name == "isEnableLog") return SdkValue{s.enableLog};
    if (name == "getFlavors") return SdkValue{s.flavors};
    if (name == "getSdkEnvironment") return SdkValue{s.sdkEnvironment};
    if (name == "isMobileContected") return SdkValue{s.mobileConnected};
    if (name == "isNetworkConnected") return SdkValue{s.networkConnected};
    if (name == "isAppInstalled") {
        const auto& installed = s.installedPackages;
        return SdkValue{std::find(installed.begin(), installed.end(), Text(args, 0)) != installed.end()};
    }
    if (name == "getBasicInfo") return SdkValue{s.basicInfo ? JsonText(*s.basicInfo) : std::string()};
    if (name == "getConfig") {
        const auto it = s.config.find(Text(args, 0));
        // An unknown key returns the caller's second argument, which serves as the default value.
        return SdkValue{it != s.config.end() ? it->second : Text(args, 1)};
    }
    if (name == "getVerifiedSubsOrders") return SdkValue{JsonText(s.subscriptions)};

    if (name == "onGameReady") {
        Answer(s.ready, "SdkLife", "onSdkReady");
    } else if (name == "init") {
        Answer(s.init, "SdkInitCallBack", Status(s.init.answer == "ok"));
    } else if (name == "login") {
        // Only "ok" succeeds; other words give the refusal, except that "empty" delivers an empty
        // text, and "silent" is dropped in Answer. NextToken runs only in the "ok" branch, so
        // refused logins do not use up a number.
        const std::string& a = s.login.answer;
        engine::Json answer =
            a == "ok" ? engine::Json{{"statusCode", "0"},
                                     {"userId", s.userId},
                                     {"token", NextToken()},
                                     {"desc", ""}}
                      : engine::Json{{"statusCode", "1"}, {"desc", "the stand-in SDK refused the login"}};
        Answer(s.login, "LoginCallBack", a == "empty" ? std::string() : JsonText(answer));
    } else if (name == "logout") {
        Answer(s.logout, "LogoutCallBack", Status(s.logout.answer == "ok"));
    } else if (name == "share") {
        // Parsing is told not to throw: malformed text gives a discarded value that is not an
        // object, and the platform then falls back to "FB".
        const engine::Json asked = engine::Json::parse(Text(args, 0), nullptr, false);
        const std::string platform =
            asked.is_object() && asked.contains("sharePlatform") && asked["sharePlatform"].is_string()
                ? asked["sharePlatform"].get<std::string>()
                : "FB";
        Answer(s.share, "ShareCallBack",
               JsonText({{"statusCode", Status(s.share.answer == "ok")}, {"platform", platform}}));
    } else if (name == "startPay") {
        // Success is "0" and cancelling is "2"; a word other than "ok" and "cancel" counts as
        // failure, "1". The product, order and extra texts are echoed from the call so that the
        // game can match the answer to its purchase.
        const char* code = s.pay.answer == "ok" ? "0" : s.pay.answer == "cancel" ? "2" : "1";
        Answer(s.pay, "PayCallBack",
               JsonText({{"statusCode", code},
                         {"productCode", Text(args, 0)},
                         {"gameOrderId", Text(args, 3)},
                         {"gameExtra", Text(args, 4)}}));
    } else if (name == "queryHistoryOrders") {
        Answer(s.queryOrders, "QueryOrderCallBack", s.queryOrders.answer == "ok" ? JsonText(s.orders) : "");
    } else if (name == "showExitDialog") {
        // The word for success is "exit" here, not "ok": it yields "0", and other words yield "1".
        Answer(s.exitDialog, "OnExitCallBack", Status(s.exitDialog.answer == "exit"));
    } else if (name == "showRewardedVideo") {
        // Only "unavailable" means that no video was shown, and only "rewarded" grants the reward.
        // Another word, silence aside, plays a video that was shown but earned nothing.
        const std::string& a = StandInScript::ForPlacement(s.rewardedVideo, Text(args, 0)).answer;
        AnswerAdvert(1, Text(args, 0), a == "unavailable" ? kAdNotAvailable : kAdShown, a == "rewarded");
    } else if (name == "showInterstitial") {
        const std::string& a = StandInScript::ForPlacement(s.interstitial, Text(args, 0)).answer;
        AnswerAdvert(2, Text(args, 0), a == "unavailable" ? kAdNotAvailable : kAdShown, false);
    }
    // Every other method (analytics, pages, toasts, log lines, banners) only records the call.
    return method.Result() == JavaType::Void ? std::optional<SdkValue>(SdkValue{}) : std::nullopt;
}

} // namespace game
