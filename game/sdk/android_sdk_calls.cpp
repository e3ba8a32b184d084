// The bridge's plain operations: each stores its callback (if it has one), writes its log line and
// calls its Java method.

#include "game/sdk/android_sdk_bridge.h"

#include "game/sdk/answer_json.h"

namespace game {

void AndroidSDKBridge::Logout(SDKResultDelegate callback) {
    // The slot is filled before the Java call, so an answer finds its callback however soon it
    // comes; the other operations here that take a callback and call Java keep the same order.
    // CallVoid's result is not used: when the channel is closed or the call fails, the callback is
    // not called from here and stays in its slot.
    logoutResultDelegate.Set(std::move(callback));
    VelorLog("Logout");
    CallVoid(Java("logout"));
}

void AndroidSDKBridge::ShareWithFb(const std::optional<std::string>& shareUrl,
                                   const std::optional<std::string>& imgPath, SDKResultDelegate callback) {
    fbShareResultDelegate.Set(std::move(callback));
    VelorLog("ShareWithFb");
    // Java's "share" gets a single argument, so link and image path are packed together by
    // FbShare.
    CallVoid(Java("share"), {call_arguments::FbShare(shareUrl, imgPath)});
}

void AndroidSDKBridge::RateUs() {
    VelorLog("RateUs");
    CallVoid(Java("rateUs"));
}

void AndroidSDKBridge::OpenMarketDetailPage() {
    VelorLog("OpenMarketDetailPage");
    CallVoid(Java("openMarketDetailPage"));
}

void AndroidSDKBridge::TrackEvent(const std::string& eventName, const std::string& eventToken) {
    VelorLog("TrackEvent");
    CallVoid(Java("trackEvent"), {eventName, eventToken});
}

int AndroidSDKBridge::GetFlavors() {
    VelorLog("GetFlavors");
    // A failed call, a closed channel or a result that is not an int gives 0, which the caller
    // cannot tell from a 0 sent by Java.
    return CallInt(Java("getFlavors"));
}

std::string AndroidSDKBridge::GetSdkEnvironment() {
    VelorLog("GetSdkEnvironment");
    return CallString(Java("getSdkEnvironment"));
}

void AndroidSDKBridge::StartPay(const std::string& productCode, float amount, const std::string& currency,
                                const std::string& gameOrderId, const std::string& gameExt,
                                SDKPayResultDelegate callback) {
    payResultDelegate.Set(std::move(callback));
    VelorLog("StartPay");
    // The order must follow the Java signature. CheckArguments compares only the number and kinds
    // of the arguments, so swapping two strings, such as currency and gameOrderId, would pass
    // unnoticed.
    CallVoid(Java("startPay"), {productCode, call_arguments::Amount(amount), currency, gameOrderId, gameExt});
}

void AndroidSDKBridge::QueryHistoryOrders(SDKQueryResultDelegate callback) {
    queryResultDelegate.Set(std::move(callback));
    VelorLog("QueryHistoryOrders");
    CallVoid(Java("queryHistoryOrders"));
}

void AndroidSDKBridge::OnCreateRoleSuc(const GameRoleInfo& role) {
    VelorLog("OnCreateRoleSuc");
    CallVoid(Java("onCreateRoleSuc"), {role.ToJson()});
}

void AndroidSDKBridge::OnCreateRoleFail(const std::string& eCode, const std::string& msg) {
    VelorLog("OnCreateRoleFail");
    CallVoid(Java("onCreateRoleFail"), {eCode, msg});
}

void AndroidSDKBridge::OnLoginServerSuc(const GameRoleInfo& role) {
    VelorLog("OnLoginServerSuc");
    CallVoid(Java("onLoginServerSuc"), {role.ToJson()});
}

void AndroidSDKBridge::OnLoginServerFail(const std::string& eCode, const std::string& msg) {
    VelorLog("OnLoginServerFail");
    CallVoid(Java("onLoginServerFail"), {eCode, msg});
}

void AndroidSDKBridge::UpdateRoleInfo(const GameRoleInfo& role) {
    VelorLog("UpdateRoleInfo");
    CallVoid(Java("updateRoleInfo"), {role.ToJson()});
}

void AndroidSDKBridge::SetUserProperty(const SdkProperties& properties) {
    // Writes no log line, unlike SensorsTrack below.
    CallVoid(Java("setUserProperty"), {call_arguments::Properties(properties)});
}

void AndroidSDKBridge::SensorsTrack(const std::string& eventId, const SdkProperties& properties) {
    VelorLog("SensorsTrack");
    CallVoid(Java("sensorsTrack"), {call_arguments::SensorsEvent(eventId, properties)});
}

void AndroidSDKBridge::ShowExitDialog(SDKResultDelegate callback) {
    exitResultDelegate.Set(std::move(callback));
    VelorLog("ShowExitDialog");
    CallVoid(Java("showExitDialog"));
}

void AndroidSDKBridge::CloseGame() {
    VelorLog("CloseGame");
    CallVoid(Java("closeGame"));
}

bool AndroidSDKBridge::IsMobileContected() {
    VelorLog("IsMobileContected");
    return CallBool(Java("isMobileContected"));
}

bool AndroidSDKBridge::IsNetworkContected() {
    VelorLog("IsNetworkContected");
    // The string is the key the Java method is looked up by, and its spelling differs from this
    // method's and from "isMobileContected" above; aligning them would change which method is
    // asked for. False also stands for a call that failed.
    return CallBool(Java("isNetworkConnected"));
}

bool AndroidSDKBridge::IsAppInstalled(const std::string& packageName) {
    VelorLog("IsAppInstalled");
    return CallBool(Java("isAppInstalled"), {packageName});
}

std::string AndroidSDKBridge::GetBasicInfoJson() {
    // The line names GetBasicInfo, which logs nothing itself, so either entry point leaves one and
    // the same line.
    VelorLog("GetBasicInfo");
    return CallString(Java("getBasicInfo"));
}

std::optional<BasicInfo> AndroidSDKBridge::GetBasicInfo() {
    return BasicInfo::Parse(GetBasicInfoJson());
}

void AndroidSDKBridge::ShowRewardedVideo(const std::string& placementName,
                                         SDKRewardedVideoAdCallbackDelegate callback) {
    // One slot serves every placement: showing a second one replaces the callback given for the
    // first, even if that has not been answered yet.
    rewardeVideoAdCallbackDelegate.Set(std::move(callback));
    VelorLog("ShowRewardedVideo");
    CallVoid(Java("showRewardedVideo"), {placementName});
}

void AndroidSDKBridge::ShowInterstital(const std::string& placementName,
                                       SDKInterstitalAdCallbackDelegate callback) {
    interstitalAdCallbackDelegate.Set(std::move(callback));
    VelorLog("ShowInterstital");
    CallVoid(Java("showInterstitial"), {placementName});
}

void AndroidSDKBridge::ShowOfferwall(const std::string& placementName,
                                     SDKOfferwallAdCallbackDelegate callback) {
    offerwallAdCallbackDelegate.Set(std::move(callback));
    VelorLog("ShowOfferwall");
    CallVoid(Java("showOfferwall"), {placementName});
}

void AndroidSDKBridge::CreateBanner(const std::string& placementName, int position,
                                    SDKBannerAdCallbackDelegate callback) {
    // Android's gravity constants: TOP and BOTTOM.
    constexpr int kTop = 48, kBottom = 80;
    bannerAdCallbackDelegate.Set(std::move(callback));
    VelorLog("CreateBanner");
    // Java receives a gravity, not the position: 0 sends 48, while 1 or -1 sends 80.
    CallVoid(Java("createBanner"), {placementName, position == 0 ? kTop : kBottom});
}

void AndroidSDKBridge::DestroyBanner() {
    VelorLog("DestroyBanner");
    // The banner's callback slot is not cleared here; it keeps its content until the next
    // CreateBanner or a Reset.
    CallVoid(Java("destroyBanner"));
}

std::string AndroidSDKBridge::GetConfig(const std::string& key, const std::string& defaultVal) {
    VelorLog("GetConfig");
    // The default is passed twice: once to Java as an argument, and once as the fallback for a
    // call that fails or never crosses. An empty string returned by Java is a valid result and
    // does not become defaultVal.
    return CallString(Java("getConfig"), {key, defaultVal}, defaultVal);
}

void AndroidSDKBridge::Mailto(const std::string& mailAdress, const std::string& subject,
                              const std::string& content) {
    // Only the name is logged; address, subject and content stay out of the line.
    VelorLog("Mailto");
    CallVoid(Java("mailto"), {mailAdress, subject, content});
}

void AndroidSDKBridge::ShowWebDialog(const std::string& url, const std::string& errorPage) {
    VelorLog("url:" + url + " errorPage:" + errorPage);
    CallVoid(Java("showWebDialog"), {url, errorPage});
}

void AndroidSDKBridge::ShowTermsOfService() {
    VelorLog("ShowTermsOfService");
    CallVoid(Java("showTermsOfService"));
}

void AndroidSDKBridge::ShowPrivacyPolicy() {
    VelorLog("ShowPrivacyPolicy");
    CallVoid(Java("showPrivacyPolicy"));
}

void AndroidSDKBridge::ShowToast(const std::string& msg) {
    VelorLog("ShowToast");
    CallVoid(Java("showToast"), {msg});
}

// Asks Java for the orders on each call and keeps nothing between calls. Failure of any kind, from
// a closed channel to unreadable text, reads as not subscribed.
bool AndroidSDKBridge::IsSubscribed(const std::string& productCode) {
    const std::string text = CallString(Java("getVerifiedSubsOrders"));
    if (answer_json::IsBlank(text)) return false;
    VelorLog("ordersJson:" + text);
    // With exceptions switched off, malformed text yields a discarded value, which is no array and
    // so ends in the return below.
    const engine::Json orders = engine::Json::parse(text, nullptr, false);
    if (!orders.is_array()) return false;
    // The count is of all array entries, including those the loop skips.
    VelorLog("IsSubscribed->count:" + std::to_string(orders.size()));
    for (const engine::Json& order : orders) {
        // Text gives "" for an absent member, so without the Has test an entry lacking
        // "productCode" would match an empty productCode.
        if (!order.is_object() || !answer_json::Has(order, "productCode")) continue;
        if (answer_json::Text(order, "productCode") != productCode) continue;
        const auto effect = order.find("isEffect");
        // The first matching order decides and later ones are not looked at: with two orders of
        // the same product, the first false and the second true, the result is false. Only a JSON
        // true counts; 1 or "true" does not.
        return effect != order.end() && effect->is_boolean() && effect->get<bool>();
    }
    return false;
}

void AndroidSDKBridge::SetOnSubsOrderUpdatedDelegate(OnSubsOrderUpdatedDelegate callback) {
    // Only stores the callback; nothing is sent to Java.
    subsOrderUpdatedDelegate.Set(std::move(callback));
}

} // namespace game
