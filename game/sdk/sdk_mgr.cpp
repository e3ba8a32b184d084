#include "game/sdk/sdk_mgr.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/data/user_model.h"
#include "game/net/logw.h"

#include "engine/object/game_object.h"

#include <memory>

namespace game {

SDKMgr* SDKMgr::Instacne = nullptr;
bool SDKMgr::noSdk = false;
bool SDKMgr::test = false;

namespace {
void SendLogin(LoginType type) {
    auto login = std::make_shared<LoginArgs>();
    login->loginType = type;
    Dispatcher::Instance().Notify(EventName::LOGIN, login);
}

void ShowWait(int value) {
    Dispatcher::Instance().Notify(EventName::ShowOrHideWait, Dispatcher::Param::Of(value));
}
} // namespace

bool SDKMgr::IsSdkAbsent() {
    // The platform channel is not built yet: every build runs without the SDK.
    return true;
}

void SDKMgr::Awake() {
    Instacne = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SDKMgr::OnDestroy() {
    if (Instacne == this) Instacne = nullptr;
}

// --- adverts ---

void SDKMgr::ShowRewardedVideo(const std::string& placementName, VideoCallback callback) {
    ShowWait(1);
    OnVideoCallBack = std::move(callback);
    if (IsSdkAbsent()) OnReward(placementName, kAdShown, true);
}

void SDKMgr::OnReward(const std::string& placementName, int callbackType, bool rewarded) {
    ShowWait(0);
    if (callbackType == kAdNotAvailable) ShowToast("video unavailable");
    if (callbackType == kAdShown) {
        UserModel::Instance().SetVideoTime();
        Logw::Log("SetVideoTime");
        Dispatcher::Instance().Notify(EventName::VideoComplete, Dispatcher::Param::Of(rewarded ? 1 : 2));
    }
    if (OnVideoCallBack) OnVideoCallBack(placementName, callbackType, rewarded);
}

void SDKMgr::ShowInterstital(const std::string& placementName, AdCallback callback) {
    ShowWait(1);
    OnInterstitalCallBack = std::move(callback);
    if (IsSdkAbsent()) OnInterstitalReward(placementName, kAdShown);
}

void SDKMgr::OnInterstitalReward(const std::string& placementName, int callbackType) {
    ShowWait(0);
    if (callbackType == kAdShown) {
        UserModel::Instance().SetInterstitialAdTimeSetCD();
        Logw::Log("SetNextAdTimeSetCD");
    }
    if (OnInterstitalCallBack) OnInterstitalCallBack(placementName, callbackType);
}

void SDKMgr::ShowBanner(const std::string&, int, AdCallback) {}
void SDKMgr::DestroyBanner() {}

// --- services ---

void SDKMgr::ShowToast(const std::string&) {}
void SDKMgr::TrackEvent(const std::string&, const std::string&) {}
void SDKMgr::OpenMarketDetailPage() {}
void SDKMgr::ShowTermsOfService() {}
void SDKMgr::ShowPrivacyPolicy() {}

void SDKMgr::ShowExitDialog() {
    if (IsSdkAbsent()) {
        SendLogin(LoginType::CloseGame);
        return;
    }
    SaveData();
}

void SDKMgr::SaveData() {
    if (UserModel::Instance().IsFristPlayGame()) SendLogin(LoginType::CloseGame);
}

} // namespace game
