#pragma once
// The SDK bridge's scene component and the facade of the platform SDK. Its static operations are
// AndroidSDKBridge's (inherited unchanged, with the payment named Pay here); its instance methods
// are the entry points of the Java side's answers, which arrive as platform messages to this
// component's object. When it starts it renames its object "sdkBridge", the address of every
// answer, and starts the crash-reporting check.
//
//     SDKBridge::InitBridge([] { SDKBridge::InitSdk(OnInitCallBack, true); });
//
// Only the SDK manager calls the facade.

#include "game/sdk/android_sdk_bridge.h"

#include "engine/object/component.h"

#include <string>

namespace game {

class SDKBridge final : public engine::Component, public AndroidSDKBridge {
public:
    /// The object name every answer from the Java side is addressed to.
    static constexpr const char* kObjectName = kSdkBridgeObject;

    static void Pay(const std::string& productCode, float amount, const std::string& currency,
                    const std::string& gameOrderId, const std::string& gameExt,
                    SDKPayResultDelegate callback) {
        StartPay(productCode, amount, currency, gameOrderId, gameExt, std::move(callback));
    }

    // Entry points of the answers, by the names the Java side sends.
    void SdkInitCallBack(const std::string& code) { AndroidSDKBridge::SdkInitCallBack(code); }
    void LoginCallBack(const std::string& json) { AndroidSDKBridge::LoginCallBack(json); }
    void LogoutCallBack(const std::string& code) { AndroidSDKBridge::LogoutCallBack(code); }
    void ShareCallBack(const std::string& json) { AndroidSDKBridge::ShareCallBack(json); }
    void AdCallBack(const std::string& json) { AndroidSDKBridge::AdCallBack(json); }
    void PayCallBack(const std::string& json) { AndroidSDKBridge::PayCallBack(json); }
    void QueryOrderCallBack(const std::string& json) { AndroidSDKBridge::QueryOrderCallBack(json); }
    void OnExitCallBack(const std::string& code) { AndroidSDKBridge::OnExitCallBack(code); }
    void SdkLife(const std::string& name) { AndroidSDKBridge::SdkLife(name); }
    void OnSubsOrderUpdated(const std::string& json) { AndroidSDKBridge::OnSubsOrderUpdated(json); }
    void CaptureScreenShots(const std::string& fileName) { AndroidSDKBridge::CaptureScreenShots(fileName); }

    void Start() override;
    bool OnPlatformMessage(const std::string& method, const std::string& argument) override;
};

} // namespace game
