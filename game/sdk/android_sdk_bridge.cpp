// The bridge's state, its channel, the way every call crosses it, and the two operations with an
// algorithm of their own: initialisation and login. The plain operations are in
// android_sdk_calls.cpp, the answers in android_sdk_answers.cpp.

#include "game/sdk/android_sdk_bridge.h"

#include "game/core/singleton.h"
#include "game/sdk/answer_json.h"
#include "game/sdk/crash_reporting.h"
#include "game/sdk/default_sdk_channel.h"
#include "game/sdk/login_token_mask.h"
#include "game/sdk/sdk_monitor.h"

#include "engine/base/log.h"
#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <stdexcept>
#include <utility>

namespace game {

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The arguments must be of the kinds the descriptor names: a mismatch is a fault of the caller.
void CheckArguments(const JavaMethod& method, std::initializer_list<SdkArg> args) {
    const std::vector<JavaType> want = method.Parameters();
    bool same = want.size() == args.size();
    for (size_t i = 0; same && i < want.size(); ++i) {
        const SdkArg& a = args.begin()[i];
        same = (want[i] == JavaType::String && std::holds_alternative<std::string>(a)) ||
               (want[i] == JavaType::Boolean && std::holds_alternative<bool>(a)) ||
               (want[i] == JavaType::Int && std::holds_alternative<int>(a));
    }
    if (!same)
        throw std::logic_error("SDK bridge: the arguments of " + std::string(method.name) + " do not match " +
                               std::string(method.descriptor));
}

} // namespace

// --- state and channel ---

void AndroidSDKBridge::Touch() {
    if (s_tracked) return;
    s_tracked = true;
    SingletonRegistry::Track(&AndroidSDKBridge::Reset);
}

void AndroidSDKBridge::UseChannel(std::unique_ptr<SdkChannel> channel) {
    Touch();
    s_channel = std::move(channel);
}

SdkChannel& AndroidSDKBridge::Channel() {
    if (!s_channel) {
        Touch();
        s_channel = MakeDefaultSdkChannel();
    }
    return *s_channel;
}

void AndroidSDKBridge::Reset() {
    s_tracked = true; // emptying the slots below must not ask for another reset
    onSdkReadyDelegate.Clear();
    initResultDelegate.Clear();
    logoutResultDelegate.Clear();
    fbShareResultDelegate.Clear();
    kkShareResultDelegate.Clear();
    payResultDelegate.Clear();
    queryResultDelegate.Clear();
    exitResultDelegate.Clear();
    loginResultDelegate.Clear();
    rewardeVideoAdCallbackDelegate.Clear();
    interstitalAdCallbackDelegate.Clear();
    bannerAdCallbackDelegate.Clear();
    offerwallAdCallbackDelegate.Clear();
    subsOrderUpdatedDelegate.Clear();
    tempInitStatus = kInitIdle;
    isEnableLog = false;
    loginUserId.clear();
    loginUserToken.clear();
    LoginTokenMask::Forget();
    s_channel.reset();
    s_tracked = false;
}

SdkValue AndroidSDKBridge::Invoke(const JavaMethod& method, std::initializer_list<SdkArg> args,
                                  SdkValue fallback, bool* ran) {
    CheckArguments(method, args);
    if (ran) *ran = false;
    SdkChannel& channel = Channel();
    if (!channel.IsOpen()) {
        engine::Log::Warn(
            "SDK bridge: {} before the SDK channel is open (InitBridge); it returns its default",
            method.name);
        return fallback;
    }
    const std::span<const SdkArg> list(args.begin(), args.size());
    const std::optional<SdkValue> result = channel.Call(method, list);
    const bool usable = result && result->index() == fallback.index();
    if (ran) *ran = result.has_value();
    SdkValue value = usable ? *result : std::move(fallback);
    SdkMonitor::NotifyCall(method, list, value);
    return value;
}

bool AndroidSDKBridge::CallVoid(const JavaMethod& method, std::initializer_list<SdkArg> args) {
    bool ran = false;
    Invoke(method, args, SdkValue{}, &ran);
    return ran;
}

bool AndroidSDKBridge::CallBool(const JavaMethod& method, std::initializer_list<SdkArg> args) {
    return std::get<bool>(Invoke(method, args, SdkValue{false}));
}

int AndroidSDKBridge::CallInt(const JavaMethod& method, std::initializer_list<SdkArg> args) {
    return std::get<int>(Invoke(method, args, SdkValue{0}));
}

std::string AndroidSDKBridge::CallString(const JavaMethod& method, std::initializer_list<SdkArg> args,
                                         const std::string& fallback) {
    return std::get<std::string>(Invoke(method, args, SdkValue{fallback}));
}

void AndroidSDKBridge::VelorLog(const std::string& msg) {
    if (!isEnableLog) return;
    CallVoid(Java("velorLog"), {LoginTokenMask::Apply(msg)});
}

// --- start-up ---

void AndroidSDKBridge::InitBridge(SDKLifeDelegate onReady) {
    onSdkReadyDelegate.Set(std::move(onReady));
    if (!Channel().Open()) {
        engine::Log::Error("SDK bridge: the Java side cannot be reached ({} channel); the SDK stays closed",
                           Channel().Kind());
        return;
    }
    isEnableLog = CallBool(Java("isEnableLog"));
    OnGameReady();
}

void AndroidSDKBridge::OnGameReady() {
    VelorLog("onGameReady");
    CallVoid(Java("onGameReady"));
}

void AndroidSDKBridge::InitSdk(SDKResultDelegate callback, bool mustInitSuccess) {
    initResultDelegate.Set(std::move(callback));
    if (tempInitStatus == kInitRunning) return; // the running initialisation answers the new callback
    if (tempInitStatus == kInitSucceeded) {
        DeliverInitResult();
        return;
    }
    if (!Channel().IsOpen()) {
        // No "init" can be under way: the status stays, so that a later InitSdk starts one.
        engine::Log::Warn(
            "SDK bridge: InitSdk before the SDK channel is open (InitBridge); nothing is started");
        return;
    }
    const int before = tempInitStatus;
    tempInitStatus = kInitRunning;
    VelorLog(std::string("InitSdk mustInitSuccess:") + BoolText(mustInitSuccess));
    // When "init" failed on the Java side no answer will come, so none may be waited for.
    if (!CallVoid(Java("init"), {mustInitSuccess})) tempInitStatus = before;
}

void AndroidSDKBridge::DeliverInitResult() {
    if (!initResultDelegate) return; // the status stays for the next InitSdk
    const bool ok = tempInitStatus == kInitSucceeded;
    tempInitStatus = kInitIdle;
    initResultDelegate(ok);
}

void AndroidSDKBridge::Login(SdkloginResultDelegate callback, PlatformDef platform) {
    loginResultDelegate.Set(callback);
    VelorLog(std::string("Login platform:") + PlatformName(platform));
    if (!callback) {
        CrashReporting::Current().RecordNonFatal("loginResultDelegate不能传空！");
        return;
    }
    if (answer_json::IsBlank(loginUserToken)) {
        CallVoid(Java("login"), {std::string(PlatformName(platform))});
        return;
    }
    // A login answer came earlier, while no callback waited for it: it is this login's result.
    const std::string token = std::exchange(loginUserToken, std::string());
    callback(true, loginUserId, token, "");
}

// --- delayed action ---

engine::Routine AndroidSDKBridge::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
    co_await engine::WaitSeconds{delaySeconds};
    if (action) action();
}

void AndroidSDKBridge::DelayToInvoke(engine::Component* component, std::function<void()> action,
                                     float delaySeconds) {
    if (!component) {
        engine::Log::Warn("SDK bridge: a delayed action without a component to run it is dropped");
        return;
    }
    component->StartRoutine(DelayToInvokeDo(std::move(action), delaySeconds));
}

} // namespace game
