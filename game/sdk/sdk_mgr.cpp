// The SDK manager as a component: its creation and the start-up chain, step by step. The static
// services are in sdk_services.cpp.

#include "game/sdk/sdk_mgr.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/core/message_args.h"
#include "game/core/singleton.h"
#include "game/data/stored_values.h"
#include "game/data/user_model.h"
#include "game/net/net_work.h"
#include "game/net/reply_status.h"
#include "game/net/secret_mask.h"
#include "game/sdk/login_progress.h"
#include "game/sdk/payments.h"
#include "game/sdk/remote_config.h"
#include "game/sdk/role_report.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_identity.h"
#include "game/sdk/sdk_log.h"
#include "game/world/game_manager.h"

#include "engine/loop/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"

#include <fmt/format.h>

namespace game {

// Set by the first manager's Awake and cleared when that manager is destroyed.
SDKMgr* SDKMgr::Instacne = nullptr;
bool SDKMgr::noSdk = false;
bool SDKMgr::test = false;

namespace {

// The chain runs once per process, whichever manager starts it.
class StartupOnce final : public Singleton<StartupOnce> {
public:
    // Nothing here sets it back, so a manager created after the first one is destroyed becomes the
    // live one but starts no chain.
    bool started = false;

private:
    friend class Singleton<StartupOnce>;
    StartupOnce() = default;
};

constexpr int kVerifyPfId = 2;
constexpr const char* kVerifyChannelId = "5";
// Failures 1 and 2 are resent at once; from failure 3 on the player gets a dialog.
constexpr int kSilentVerifyRetries = 2;
constexpr const char* kFacebook = "com.facebook.katana";
constexpr const char* kFacebookLite = "com.facebook.lite";

// A callback of the SDK or a server for `mgr` that is skipped once the manager is gone.
template <class Fn> auto WhileManager(SDKMgr* mgr, Fn fn) {
    // The callback holds a component reference, not the bare pointer, because an answer can arrive
    // after the manager is destroyed; Get() then yields null and `fn` is not run.
    return [ref = engine::CompRef<SDKMgr>(mgr), fn = std::move(fn)](auto&&... args) {
        if (SDKMgr* m = ref.Get())
            fn(*m, std::forward<decltype(args)>(args)...);
        else
            SdkLog::Warn("SDKMgr: an answer for a manager that is gone is skipped");
    };
}

} // namespace

bool SDKMgr::IsSdkAbsent() {
    // The forced flag is tested first, so the channel is not asked when it is set.
    return noSdk || !AndroidSDKBridge::Channel().HasSdk();
}

float SDKMgr::_Now() const {
    // This is game time and serves the duration fields; the retry waits run on real time instead.
    return static_cast<float>(engine::Engine::Current().clock().time());
}

LoginProgress* SDKMgr::_Progress(const char* step) {
    // The result can be null at any step, so callers test it and carry on: the chain does not
    // depend on the login scene.
    LoginProgress* progress = LoginProgress::Current();
    if (!progress) SdkLog::Line(std::string("SDKMgr: no login scene to show ") + step);
    return progress;
}

// --- creation ---

void SDKMgr::Awake() {
    // The second manager returns before it is kept across scenes or given a bridge, and Start
    // turns it away by the same comparison.
    if (Instacne && Instacne != this) {
        SdkLog::Warn("SDKMgr: a second manager is left idle; the first one serves the game");
        return;
    }
    Instacne = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The bridge's component receives the Java side's answers; it belongs on the manager's object.
    if (!gameObject()->GetComponent<SDKBridge>()) gameObject()->AddComponent<SDKBridge>();
}

void SDKMgr::OnDestroy() {
    // An idle second manager must not clear the pointer to the one that serves.
    if (Instacne == this) Instacne = nullptr;
    // Only a manager that registered removes the observer. The observer captures a bare `this`, so
    // it must not outlive the component.
    if (m_observing && Dispatcher::HasInstance())
        Dispatcher::Instance().RemoveObserver(gameObject(), EventName::NetError);
}

void SDKMgr::Start() {
    if (Instacne != this) return;
    StartupOnce& once = StartupOnce::Instance();
    if (once.started) {
        SdkLog::Warn("SDKMgr: the start-up chain has run in this process; it does not run again");
        return;
    }
    once.started = true;
    Dispatcher::Instance().AddObserver(gameObject(), EventName::NetError,
                                       [this](const PayloadPtr& p) { NetErrorCallBack(p); });
    m_observing = true;
    if (LoginProgress* progress = _Progress("the start")) progress->target = 0.15f;
    // Read before the chain begins, because the role report at its end decides by this flag
    // whether to register the player.
    createRole = StoredValues::GetFlag(kCreateRoleKey, false);
    m_initStartedAt = _Now();
    if (IsSdkAbsent()) {
        SdkLog::Line("SDKMgr: no SDK; the start-up chain ends here");
        return;
    }
    // The state is set before the call, since the callback drops any answer that finds another
    // state, even one given during the call itself.
    m_chain = Chain::WaitingForBridge;
    SDKBridge::InitBridge(WhileManager(this, [](SDKMgr& m) {
        if (m.m_chain != Chain::WaitingForBridge) return; // the SDK said it is ready once more
        m.m_chain = Chain::Initialising;
        m._InitSdk();
    }));
}

void SDKMgr::NetErrorCallBack(const PayloadPtr& payload) {
    // A payload of another type is ignored.
    if (const auto args = std::dynamic_pointer_cast<MessageArgs>(payload)) ShowToast(args->message);
}

// --- retries ---

engine::Routine SDKMgr::_After(double seconds, void (SDKMgr::*again)()) {
    // The wait is in real seconds, so a paused or scaled game clock does not stretch it.
    co_await engine::WaitRealSeconds{static_cast<float>(seconds)};
    (this->*again)();
}

void SDKMgr::_RetryLater(RetrySpacing& spacing, const char* what, void (SDKMgr::*again)()) {
    // The interval is read before Failed() records the failure, so the wait that is logged is the
    // wait that is used. The chain's state stays as it is, which lets the answer to the repeated
    // request be accepted.
    const double wait = spacing.interval();
    spacing.Failed(engine::Engine::Current().clock().realtimeSinceStartup());
    SdkLog::Warn(fmt::format("SDKMgr: {} failed; trying again in {:g} s", what, wait));
    StartRoutine(_After(wait, again));
}

// --- initialisation ---

void SDKMgr::_InitSdk() {
    SDKBridge::InitSdk(WhileManager(this, [](SDKMgr& m, bool result) { m.OnInitCallBack(result); }), true);
}

void SDKMgr::OnInitCallBack(bool result) {
    // Accepts one success only: the state moves on below, and a repeated answer would otherwise
    // read the configuration and log in again.
    if (m_chain != Chain::Initialising) {
        SdkLog::Warn("SDKMgr: another initialisation answer is ignored");
        return;
    }
    if (!result) {
        // With the SDK absent a retry could not succeed, so the game goes straight to the main
        // menu.
        if (IsSdkAbsent()) {
            engine::SceneManager::LoadScene("MainMenu");
            return;
        }
        _RetryLater(m_initRetry, "the SDK's initialisation", &SDKMgr::_InitSdk);
        return;
    }
    // The start time is taken once in Start(), so this includes the bridge's opening, failed
    // attempts and the waits between them.
    sdkInitTime = _Now() - m_initStartedAt;
    if (LoginProgress* progress = _Progress("the initialisation")) {
        progress->sdkInitTime = sdkInitTime;
        progress->target = 0.3f;
    }
    // Kept until the login, when the network layer's identity is filled from it.
    _basicInfo = SDKBridge::GetBasicInfo();
    _ApplyRemoteConfig(RemoteConfig::Read([](const std::string& key, const std::string& fallback) {
        return SDKBridge::GetConfig(key, fallback);
    }));
    m_loginStartedAt = _Now();
    m_chain = Chain::LoggingIn;
    _Login();
}

void SDKMgr::_ApplyRemoteConfig(const RemoteValues& v) {
    interstitial_cd = v.interstitial_cd;
    // The remote name differs here: the reward cooldown is the rewarded video's cooldown.
    video_cd = v.interstitial_reward_cd;
    game_hour = v.game_hour;
    interstitial_JuNum_before = v.interstitial_JuNum_before;
    show_interstitial_num_before = v.show_interstitial_num_before;
    interstitial_JuNum_later = v.interstitial_JuNum_later;
    show_interstitial_num_later = v.show_interstitial_num_later;
    life_prop = v.life_prop;
    GameManager& gm = GameManager::Instance();
    // The two weights add up to 100: an aGift of 30 passes 30 and 70. `life_prop` must already
    // hold the new value.
    gm.SetGift(life_prop, static_cast<float>(v.aGift), static_cast<float>(100 - v.aGift));
    gm.SetLuckyBox(static_cast<float>(v.luckybox_A), static_cast<float>(v.luckybox_B),
                   static_cast<float>(v.luckybox_C));
}

// --- login ---

void SDKMgr::_Login() {
    // Also the target of the login retry, so it leaves the state and the start time alone; the
    // measured login time then covers every attempt.
    SDKBridge::Login(
        WhileManager(this, [](SDKMgr& m, bool result, const std::string& userId, const std::string& token,
                              const std::string& desc) { m.OnLogin(result, userId, token, desc); }),
        PlatformDef::GUEST);
}

void SDKMgr::OnLogin(bool result, const std::string& userId, const std::string& token, const std::string&) {
    SecretMask::Add(token); // before anything can write it down
    SdkLog::Line(std::string("OnLogin") + (result ? "True" : "False"));
    // The token is masked even when the answer is dropped here.
    if (m_chain != Chain::LoggingIn) {
        SdkLog::Warn("SDKMgr: another login answer is ignored");
        return;
    }
    if (!result) {
        _RetryLater(m_loginRetry, "the SDK login", &SDKMgr::_Login);
        return;
    }
    sdkLoginTime = _Now() - m_loginStartedAt;
    _userId = userId;
    _token = token;
    if (LoginProgress* progress = _Progress("the login")) {
        progress->sdkLoginTime = sdkLoginTime;
        progress->target = 0.45f;
    }
    // Must come before the verification is sent and before the role report, which reads the user
    // id back from the network layer.
    ApplySdkIdentity(NetWork::Instance(), _userId, _basicInfo);
    // The first match wins: with both apps installed the result is 1, and Lite is asked about only
    // when the main app is absent.
    isInstallFacebook = SDKBridge::IsAppInstalled(kFacebook)       ? 1
                        : SDKBridge::IsAppInstalled(kFacebookLite) ? 2
                                                                   : 3;

    UserModel& user = UserModel::Instance();
    // Hands over the pacing that was read after the initialisation; until this point the user
    // model has not received it from the chain.
    user.cd1 = interstitial_cd;
    user.cd2 = video_cd;
    user.gameHour = game_hour;
    user.interstitial_JuNum_before = interstitial_JuNum_before;
    user.show_interstitial_num_before = show_interstitial_num_before;
    user.interstitial_JuNum_later = interstitial_JuNum_later;
    user.show_interstitial_num_later = show_interstitial_num_later;

    // Taken once, before the first attempt, so the verification time includes resends and the time
    // a dialog stays open.
    m_verifyStartedAt = _Now();
    m_chain = Chain::Verifying;
    _VerifyLogin();
}

// --- verification ---

void SDKMgr::_VerifyLogin() {
    NetWork::Instance().VerifyLogin(
        _token, kVerifyPfId, kVerifyChannelId,
        WhileManager(this, [](SDKMgr& m, const std::string& reply) { m.VeriflLoginCallback(reply); }));
}

void SDKMgr::VeriflLoginCallback(const std::string& json) {
    SdkLog::Line(fmt::format("二次验证结果: {}+++++++{}", _Now(), json));
    // Once a reply has succeeded the state is Verified, so a later reply can neither count as a
    // failure nor report the role twice.
    if (m_chain != Chain::Verifying) {
        SdkLog::Warn("SDKMgr: another verification reply is ignored");
        return;
    }
    if (ReplyStatus::IsSuccess(json)) {
        _OnVerified();
        return;
    }
    // The count is never reset. Failures 1 and 2 resend, failure 3 opens the dialog, and so does
    // each failure after a resend from the dialog.
    ++num;
    SdkLog::Warn("SDKMgr: the login verification failed (" + std::to_string(num) + ")");
    if (num <= kSilentVerifyRetries) {
        _VerifyLogin();
        return;
    }
    auto dialog = std::make_shared<NotNetArgs>();
    dialog->action = WhileManager(this, [](SDKMgr& m) {
        // The state is checked when the action runs, not when the dialog is made, so an action run
        // after a success sends nothing.
        if (m.m_chain == Chain::Verifying) m._VerifyLogin();
    });
    Dispatcher::Instance().Notify(EventName::NotNet, dialog);
}

void SDKMgr::_OnVerified() {
    // Moved on first, so that nothing started below can lead to a second pass through this method.
    m_chain = Chain::Verified;
    veriflLoginTime = _Now() - m_verifyStartedAt;
    LoginProgress* progress = _Progress("the verified login");
    if (progress) {
        progress->veriflLoginTime = veriflLoginTime;
        progress->target = 0.65f;
    }
    // Kept orders go out only now that the account is verified, and ahead of the panel and the
    // role report.
    SubsidyOrder();
    if (progress) progress->ShowPanel(_userId, isInstallFacebook);
    // `createRole` is passed by reference and comes back true, matching the stored flag.
    RoleReport::Report(NetWork::Instance().UserID(), createRole);
}

} // namespace game
