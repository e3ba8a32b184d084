// The SDK manager's static services: adverts with their waiting protocol, analytics, pages,
// e-mail, sharing, the exit dialog and purchases. Without the SDK each does nothing or answers
// success at once.

#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/data/user_model.h"
#include "game/sdk/ad_request.h"
#include "game/sdk/missed_orders.h"
#include "game/sdk/payments.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_log.h"
#include "game/sdk/sdk_mgr.h"
#include "game/sdk/sdk_settings.h"

#include "engine/res/resources.h"
#include "engine/ui/screen_capture.h"

namespace game {

namespace {

void ShowWait(int value) {
    Dispatcher::Instance().Notify(EventName::ShowOrHideWait, Dispatcher::Param::Of(value));
}

// Gives callers usable settings even when the configuration cannot be read or parsed: the
// exception ends here as a warning, and the built-in values apply, such as 60 seconds for adverts
// and no feedback address. The defaults are static because a reference to them is returned.
const SdkSettings& Settings() {
    static const SdkSettings defaults;
    try {
        return SdkSettings::Current();
    } catch (const std::exception& e) {
        // The programs check the settings when they start; a file changed since is reported here.
        SdkLog::Warn(std::string("SDKMgr: ") + e.what() + "; the defaults hold");
        return defaults;
    }
}

} // namespace

double SDKMgr::AdTimeoutSeconds() {
    return Settings().adTimeoutSeconds;
}

// --- adverts ---

void SDKMgr::ShowRewardedVideo(const std::string& placementName, VideoCallback callback) {
    AdRequest& request = AdRequest::Video();
    if (request.Busy()) {
        SdkLog::Warn("SDKMgr: a rewarded video \"" + placementName + "\" is refused while \"" +
                     request.placement() + "\" waits");
        // The refused caller is answered at once and directly, not through OnReward, which would
        // take the request that is still waiting and hide its wait display.
        if (callback) callback(placementName, kAdNotAvailable, false);
        return;
    }
    ShowWait(1);
    // A silent SDK is answered as one without a video would be.
    const uint64_t id = request.Open(
        placementName, std::move(callback), AdTimeoutSeconds(),
        [](uint64_t timedOut, const std::string& p) { OnReward(timedOut, p, kAdNotAvailable, false); });
    // Going through OnReward rather than calling the callback here also closes the request, hides
    // the wait display again and sends VideoComplete, just as a real answer would.
    if (IsSdkAbsent()) {
        OnReward(id, placementName, kAdShown, true);
        return;
    }
    // The lambda holds just the id, not the callback, which was moved into the request. An answer
    // that comes after the timeout therefore has no callback of its own to run twice.
    SDKBridge::ShowRewardedVideo(placementName, [id](const std::string& placement, int code, bool rewarded) {
        OnReward(id, placement, code, rewarded);
    });
}

void SDKMgr::OnReward(uint64_t request, const std::string& placementName, int callbackType, bool rewarded) {
    // The optional and the function inside it mean different things. No value means this answer is
    // not accepted for the open request, so nothing below may happen; a value holding an empty
    // function means the request was taken but its caller gave no callback.
    const std::optional<AdRequest::Answer> caller =
        AdRequest::Video().Take(request, placementName, callbackType);
    if (!caller) return;
    ShowWait(0);
    // The timeout reports kAdNotAvailable as well, so a silent SDK leads to this toast too.
    if (callbackType == kAdNotAvailable) ShowToast("video unavailable");
    if (callbackType == kAdShown) {
        UserModel::Instance().SetVideoTime();
        SdkLog::Line("SetVideoTime");
        // The event carries 1 when the reward was earned and 2 when the video was shown without
        // one, so a listener must look at the value and not take the event itself as a reward.
        Dispatcher::Instance().Notify(EventName::VideoComplete, Dispatcher::Param::Of(rewarded ? 1 : 2));
    }
    // The caller runs last, after the request is taken and the wait display is hidden, so it finds
    // the state settled.
    if (*caller) (*caller)(placementName, callbackType, rewarded);
}

// Follows the same steps as ShowRewardedVideo, but on the separate interstitial request, so a
// waiting video does not block an interstitial here.
void SDKMgr::ShowInterstital(const std::string& placementName, AdCallback callback) {
    AdRequest& request = AdRequest::Interstitial();
    if (request.Busy()) {
        SdkLog::Warn("SDKMgr: an interstitial \"" + placementName + "\" is refused while \"" +
                     request.placement() + "\" waits");
        if (callback) callback(placementName, kAdNotAvailable);
        return;
    }
    ShowWait(1);
    // The request stores the three-argument answer form, so the two-argument callback is wrapped
    // and the reward flag dropped. With no callback the answer must stay empty: a lambda around an
    // empty function would count as set, and calling it would throw std::bad_function_call.
    AdRequest::Answer answer;
    if (callback)
        answer = [callback = std::move(callback)](const std::string& p, int code, bool) {
            callback(p, code);
        };
    const uint64_t id = request.Open(
        placementName, std::move(answer), AdTimeoutSeconds(),
        [](uint64_t timedOut, const std::string& p) { OnInterstitalReward(timedOut, p, kAdNotAvailable); });
    if (IsSdkAbsent()) {
        OnInterstitalReward(id, placementName, kAdShown);
        return;
    }
    SDKBridge::ShowInterstital(placementName, [id](const std::string& placement, int code) {
        OnInterstitalReward(id, placement, code);
    });
}

// Counterpart of OnReward for interstitials: an answer that Take does not accept is dropped before
// it touches the wait display or the cooldown. Only a shown advert sets the cooldown; an
// unavailable one gives no toast here.
void SDKMgr::OnInterstitalReward(uint64_t request, const std::string& placementName, int callbackType) {
    const std::optional<AdRequest::Answer> caller =
        AdRequest::Interstitial().Take(request, placementName, callbackType);
    if (!caller) return;
    ShowWait(0);
    if (callbackType == kAdShown) {
        UserModel::Instance().SetInterstitialAdTimeSetCD();
        SdkLog::Line("SetNextAdTimeSetCD");
    }
    if (*caller) (*caller)(placementName, callbackType, false);
}

void SDKMgr::ShowBanner(const std::string& placementName, int position, AdCallback callback) {
    if (IsSdkAbsent()) return;
    SdkLog::Line("CreateBanner : " + std::to_string(position));
    SDKBridge::CreateBanner(placementName, position, std::move(callback));
}

void SDKMgr::DestroyBanner() {
    if (!IsSdkAbsent()) SDKBridge::DestroyBanner();
}

void SDKMgr::ShowOfferwall(const std::string& placementName, SDKOfferwallAdCallbackDelegate callback) {
    if (!IsSdkAbsent()) SDKBridge::ShowOfferwall(placementName, std::move(callback));
}

// --- services ---

void SDKMgr::ShowToast(const std::string& str) {
    if (!IsSdkAbsent()) SDKBridge::ShowToast(str);
}

void SDKMgr::TrackEvent(const std::string& eventName, const std::string& eventToken) {
    if (!IsSdkAbsent()) SDKBridge::TrackEvent(eventName, eventToken);
}

void SDKMgr::SensorsTrack(const std::string& eventId, const SdkProperties& properties) {
    if (!IsSdkAbsent()) SDKBridge::SensorsTrack(eventId, properties);
}

// Properties are passed as text, so level 12 is sent as "12".
void SDKMgr::SensorsTrackLevelID(const std::string& adName, int levelid) {
    SensorsTrack("10003", {{"adName", adName}, {"levelId", std::to_string(levelid)}});
}

void SDKMgr::Mailto(const std::string& maileName, const std::string& maileDes) {
    if (IsSdkAbsent()) return;
    const std::string& address = Settings().feedbackEmail;
    // An empty address means that the configuration names none or could not be used, as Settings()
    // then returns the defaults. The mail is dropped with a warning rather than opened without a
    // recipient.
    if (address.empty()) {
        SdkLog::Warn("SDKMgr: no [sdk] feedback_email is configured; the feedback e-mail is not offered");
        return;
    }
    SDKBridge::Mailto(address, maileName, maileDes);
}

void SDKMgr::OpenMarketDetailPage() {
    if (!IsSdkAbsent()) SDKBridge::OpenMarketDetailPage();
}

void SDKMgr::ShowTermsOfService() {
    if (!IsSdkAbsent()) SDKBridge::ShowTermsOfService();
}

void SDKMgr::ShowPrivacyPolicy() {
    if (!IsSdkAbsent()) SDKBridge::ShowPrivacyPolicy();
}

void SDKMgr::ShowWebDialog(const std::string& url, const std::string&) {
    if (!IsSdkAbsent()) SDKBridge::ShowWebDialog(url, "");
}

void SDKMgr::SharePicWithFb(SDKResultDelegate callback) {
    if (IsSdkAbsent()) return;
    constexpr const char* kImage = "fbShareImage.png";
    engine::ScreenCapture::CaptureScreenshot(kImage);
    // Must name the same file as the capture above, which is given only the bare image name.
    const std::string path = engine::Application::persistentDataPath().string() + "/" + kImage;
    // The share starts half a second after the capture is asked for, not in the same call. The
    // path and the callback are held by value because this method has returned by then.
    SDKBridge::DelayToInvoke(
        Instacne,
        [path, callback = std::move(callback)] { SDKBridge::ShareWithFb(std::nullopt, path, callback); },
        0.5f);
}

void SDKMgr::ShareUrlWithFb(const std::string& url, SDKResultDelegate callback) {
    if (!IsSdkAbsent()) SDKBridge::ShareWithFb(url, std::nullopt, std::move(callback));
}

void SDKMgr::ShowExitDialog() {
    if (IsSdkAbsent()) {
        SendLogin(LoginType::CloseGame);
        return;
    }
    // Runs before the bridge is asked to close the game. Without an SDK, CloseGame is sent
    // directly above, whether or not this is the first play.
    SaveData();
    SDKBridge::CloseGame();
}

void SDKMgr::SaveData() {
    if (UserModel::Instance().IsFristPlayGame()) SendLogin(LoginType::CloseGame);
}

// --- purchases ---

void SDKMgr::Pay(const std::string& productCode, float amount, PayCallback PayCallBack) {
    // Without an SDK a purchase succeeds at once and reports the product code it was asked for;
    // the amount is not looked at and Payments is not involved.
    if (IsSdkAbsent()) {
        if (PayCallBack) PayCallBack(true, productCode);
        return;
    }
    Payments::Pay(productCode, amount, std::move(PayCallBack));
}

void SDKMgr::SaveMissOrder(const std::string& productCode, const std::string& order_id,
                           const std::string& amount) {
    MissedOrders::Add({productCode, order_id, amount});
}

std::optional<Verification> SDKMgr::GetMissOrder() {
    return MissedOrders::Read();
}

void SDKMgr::SubsidyOrder() {
    Payments::SubsidyOrder();
}

bool SDKMgr::IsSubscribed(const std::string& productCode) {
    // The test for a missing SDK comes first, so the bridge is not asked then and the product
    // counts as not subscribed.
    return !IsSdkAbsent() && SDKBridge::IsSubscribed(productCode);
}

} // namespace game
