#pragma once
// The contract with the platform SDK on the Java side: the operations that call it, the answers
// that come back, and the state between them. Every operation calls one method of the activity
// (java_methods.h) through the current channel; every answer arrives as a platform message to the
// object "sdkBridge", whose SDKBridge component hands it to the entry point of the same name here.
//
// All state is static and lives for the process: the callback slots (one per kind of answer),
// the initialisation status and the login that arrived before it was asked for. Calls are made on
// the main thread; answers are delivered on it, one at a time, so nothing here needs a lock.
//
// Only the SDK manager calls these operations (through the facade SDKBridge).

#include "game/sdk/basic_info.h"
#include "game/sdk/call_arguments.h"
#include "game/sdk/game_role_info.h"
#include "game/sdk/platform_def.h"
#include "game/sdk/sdk_callbacks.h"
#include "game/sdk/sdk_channel.h"
#include "game/sdk/sdk_event.h"

#include "engine/base/json.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
class Routine;
} // namespace engine

namespace game {

class AndroidSDKBridge {
    static void Touch();

public:
    // --- callback slots: each facade operation of a kind replaces its slot's content ---

    static inline SdkEvent<> onSdkReadyDelegate{&Touch};
    static inline SdkEvent<bool> initResultDelegate{&Touch};
    static inline SdkEvent<bool> logoutResultDelegate{&Touch};
    static inline SdkEvent<bool> fbShareResultDelegate{&Touch};
    /// Shares on any platform but "FB"; no operation fills it.
    static inline SdkEvent<bool> kkShareResultDelegate{&Touch};
    static inline SdkEvent<bool, const std::string&> payResultDelegate{&Touch};
    static inline SdkEvent<bool, const std::optional<std::vector<engine::Json>>&> queryResultDelegate{&Touch};
    static inline SdkEvent<bool> exitResultDelegate{&Touch};
    static inline SdkEvent<bool, const std::string&, const std::string&, const std::string&>
        loginResultDelegate{&Touch};
    static inline SdkEvent<const std::string&, int, bool> rewardeVideoAdCallbackDelegate{&Touch};
    static inline SdkEvent<const std::string&, int> interstitalAdCallbackDelegate{&Touch};
    static inline SdkEvent<const std::string&, int> bannerAdCallbackDelegate{&Touch};
    static inline SdkEvent<const std::string&, int, int, int, bool> offerwallAdCallbackDelegate{&Touch};
    static inline SdkEvent<> subsOrderUpdatedDelegate{&Touch};

    // --- state ---

    static constexpr int kInitIdle = 2;      ///< not started, or the result has been delivered
    static constexpr int kInitRunning = -1;  ///< "init" called, no answer yet
    static constexpr int kInitSucceeded = 0; ///< succeeded, not delivered yet
    static constexpr int kInitFailed = 1;    ///< failed, not delivered yet
    static inline int tempInitStatus = kInitIdle;
    /// Whether log lines are forwarded to the Java side (asked once, by InitBridge).
    static inline bool isEnableLog = false;
    /// User id of the last successful login answer.
    static inline std::string loginUserId;
    /// Token of the last successful login answer, kept until one login result has been delivered.
    static inline std::string loginUserToken;

    // --- the channel ---

    /// Puts `channel` under the bridge (the runner's --sdk, the JVM tests). Closed until InitBridge.
    static void UseChannel(std::unique_ptr<SdkChannel> channel);
    /// The channel in use: on Android the JNI channel, elsewhere none until one is put in place.
    static SdkChannel& Channel();
    /// Back to a first launch: empty slots, initial statuses, the default channel. Game state
    /// resets (SingletonRegistry::ResetAll) do this too.
    static void Reset();

    // --- operations (the facade's, with the payment named StartPay) ---

    /// Opens the channel, asks "isEnableLog", then runs OnGameReady; `onReady` waits for the
    /// answer SdkLife "onSdkReady".
    static void InitBridge(SDKLifeDelegate onReady);
    static void OnGameReady();
    static void InitSdk(SDKResultDelegate callback, bool mustInitSuccess);
    static void Login(SdkloginResultDelegate callback, PlatformDef platform);
    static void Logout(SDKResultDelegate callback);
    /// Shares on Facebook; an absent link or image path is sent as JSON null.
    static void ShareWithFb(const std::optional<std::string>& shareUrl,
                            const std::optional<std::string>& imgPath, SDKResultDelegate callback);
    static void RateUs();
    static void OpenMarketDetailPage();
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static int GetFlavors();
    static std::string GetSdkEnvironment();
    static void StartPay(const std::string& productCode, float amount, const std::string& currency,
                         const std::string& gameOrderId, const std::string& gameExt,
                         SDKPayResultDelegate callback);
    static void QueryHistoryOrders(SDKQueryResultDelegate callback);
    static void OnCreateRoleSuc(const GameRoleInfo& role);
    static void OnCreateRoleFail(const std::string& eCode, const std::string& msg);
    static void OnLoginServerSuc(const GameRoleInfo& role);
    static void OnLoginServerFail(const std::string& eCode, const std::string& msg);
    static void UpdateRoleInfo(const GameRoleInfo& role);
    static void SetUserProperty(const SdkProperties& properties);
    static void SensorsTrack(const std::string& eventId, const SdkProperties& properties);
    static void ShowExitDialog(SDKResultDelegate callback);
    static void CloseGame();
    /// Forwards a log line to the Java side when it asked for them (login tokens masked).
    static void VelorLog(const std::string& msg);
    static bool IsMobileContected();
    static bool IsNetworkContected();
    static bool IsAppInstalled(const std::string& packageName);
    static std::string GetBasicInfoJson();
    /// Nothing when the Java side has no basic information (or it is not a JSON object).
    static std::optional<BasicInfo> GetBasicInfo();
    static void ShowRewardedVideo(const std::string& placementName,
                                  SDKRewardedVideoAdCallbackDelegate callback);
    static void ShowInterstital(const std::string& placementName, SDKInterstitalAdCallbackDelegate callback);
    static void ShowOfferwall(const std::string& placementName, SDKOfferwallAdCallbackDelegate callback);
    /// At the top for position 0, at the bottom for any other.
    static void CreateBanner(const std::string& placementName, int position,
                             SDKBannerAdCallbackDelegate callback);
    static void DestroyBanner();
    /// The configured value of `key`, or `defaultVal` (also when the call fails).
    static std::string GetConfig(const std::string& key, const std::string& defaultVal);
    static void Mailto(const std::string& mailAdress, const std::string& subject, const std::string& content);
    static void ShowWebDialog(const std::string& url, const std::string& errorPage);
    static void ShowTermsOfService();
    static void ShowPrivacyPolicy();
    static void ShowToast(const std::string& msg);
    /// Whether the first verified subscription order of `productCode` is in effect.
    static bool IsSubscribed(const std::string& productCode);
    static void SetOnSubsOrderUpdatedDelegate(OnSubsOrderUpdatedDelegate callback);
    /// Calls `action` once, `delaySeconds` of game time from now, as a routine of `component`.
    static void DelayToInvoke(engine::Component* component, std::function<void()> action, float delaySeconds);

    // --- answers (entry points of the messages to "sdkBridge") ---

    static void SdkInitCallBack(const std::string& code);
    static void LoginCallBack(const std::string& json);
    static void LogoutCallBack(const std::string& code);
    static void ShareCallBack(const std::string& json);
    static void AdCallBack(const std::string& json);
    static void PayCallBack(const std::string& json);
    static void QueryOrderCallBack(const std::string& json);
    static void OnExitCallBack(const std::string& code);
    static void SdkLife(const std::string& name);
    static void OnSubsOrderUpdated(const std::string& json);
    /// Saves a screenshot under `fileName` (a plain file name) in the persistent data folder,
    /// then tells the Java side "finishCapture" with its path.
    static void CaptureScreenShots(const std::string& fileName);

private:
    /// Calls `method` when the channel is open and tells the monitor; returns what came back, or
    /// `fallback` (the call's default) when the call failed or the channel is not open (logged).
    /// `ran`: whether the Java method ran to its end.
    static SdkValue Invoke(const JavaMethod& method, std::initializer_list<SdkArg> args, SdkValue fallback,
                           bool* ran = nullptr);
    /// True when the Java method ran to its end.
    static bool CallVoid(const JavaMethod& method, std::initializer_list<SdkArg> args = {});
    static bool CallBool(const JavaMethod& method, std::initializer_list<SdkArg> args = {});
    static int CallInt(const JavaMethod& method, std::initializer_list<SdkArg> args = {});
    static std::string CallString(const JavaMethod& method, std::initializer_list<SdkArg> args = {},
                                  const std::string& fallback = "");
    static void DeliverInitResult();
    /// The log line every answer but three begins with: its name, `colon` and the argument.
    static void LogAnswer(const char* name, const char* colon, const std::string& argument);
    static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);

    static inline std::unique_ptr<SdkChannel> s_channel;
    static inline bool s_tracked = false;
};

} // namespace game
