#pragma once
// The game's single entry to the platform SDK. As a component (placed in the login scene, kept
// across scene loads) it runs the start-up chain once per process: bridge ready, SDK initialised,
// remote configuration read, SDK login, login verified by the account server, role reported. The
// rest of the game uses its static services: adverts with their pacing, analytics events, toasts,
// the store and terms pages, e-mail, sharing, the exit dialog and purchases. Without the SDK (the
// desktop's default and the headless runner) each service does nothing or answers success at once,
// so the game runs without the Java side.
//
// Each idea of the manager has a file of its own beside it: the remote configuration
// (remote_config), the advert requests (ad_request), the role report (role_report), the player's
// identity (sdk_identity), purchases (payments, missed_orders), what the login scene shows
// (login_progress) and the SDK's settings (sdk_settings).

#include "game/core/event_payload.h"
#include "game/net/retry_spacing.h"
#include "game/sdk/basic_info.h"
#include "game/sdk/call_arguments.h"
#include "game/sdk/pay_records.h"
#include "game/sdk/sdk_callbacks.h"

#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class LoginProgress;
struct RemoteValues;

class SDKMgr final : public engine::Component {
public:
    /// Rewarded video answer: the placement, the answer code (kAdNotAvailable, kAdShown, or
    /// another value that is passed through) and whether the reward was earned.
    using VideoCallback =
        std::function<void(const std::string& placementName, int callbackType, bool rewarded)>;
    /// Interstitial and banner answer: the placement and the answer code.
    using AdCallback = std::function<void(const std::string& placementName, int callbackType)>;
    /// A purchase's one result: (true, the game order id) or (false, a reason).
    using PayCallback = SDKPayResultDelegate;

    static constexpr int kAdNotAvailable = game::kAdNotAvailable;
    static constexpr int kAdShown = game::kAdShown;

    /// The stored flag that the SDK was told the role was created.
    static constexpr const char* kCreateRoleKey = "CREATEROLE";
    /// The bus event of a kept order confirmed at a later login, with the product code as its
    /// MessageArgs, so that a page can grant it.
    static constexpr const char* kMissOrderConfirmed = "MissOrderConfirmed";

    /// The live manager, or nullptr (the services work without one).
    static SDKMgr* Instacne;
    /// Forces the SDK-absent behaviour even where an SDK is present.
    static bool noSdk;
    /// Selects the test server set of the network layer.
    static bool test;

    /// True when no SDK is present (`noSdk`, or a build without the Java side): every service does
    /// nothing or answers success at once.
    static bool IsSdkAbsent();

    // --- the start-up chain ---

    /// Where the chain stands; each step starts only from the previous step's answer.
    enum class Chain { Created, WaitingForBridge, Initialising, LoggingIn, Verifying, Verified };
    Chain chain() const { return m_chain; }

    bool createRole = false;   ///< the SDK has been told that the role was created (stored)
    std::string _userId;       ///< the SDK user id of the logged-in account
    std::string _token;        ///< the SDK login token; sent for verification only
    int isInstallFacebook = 0; ///< 1 Facebook, 2 only Facebook Lite, 3 neither
    int num = 0;               ///< failed login verifications so far; never reset
    /// Device and app facts from the SDK, nothing when it gave none.
    const std::optional<BasicInfo>& CurBasicInfo() const { return _basicInfo; }

    // The remote configuration: the pacing reaches the user model after the login.
    int interstitial_cd = 0;
    int video_cd = 0;
    int game_hour = 24;
    int life_prop = 1;
    static inline int interstitial_JuNum_before = 3;
    static inline int show_interstitial_num_before = 1;
    static inline int interstitial_JuNum_later = 3;
    static inline int show_interstitial_num_later = 2;

    /// Seconds of game time that initialisation, login and verification took (0 until done).
    float sdkInitTime = 0;
    float sdkLoginTime = 0;
    float veriflLoginTime = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The bridge's answers and the account server's reply, in the order the chain takes them.
    void OnInitCallBack(bool result);
    void OnLogin(bool result, const std::string& userId, const std::string& token, const std::string& desc);
    void VeriflLoginCallback(const std::string& json);
    /// "NetError": the server's error text as a toast.
    void NetErrorCallBack(const PayloadPtr& payload);

    // --- adverts ---

    /// Asks for a rewarded video. "ShowWait" 1 goes out at once and 0 with the first answer; the
    /// callback gets every answer, and exactly one final one (2 or 3), also when the SDK stays
    /// silent (after the [sdk] ad_timeout_seconds: 2). While another video waits the callback gets
    /// 2 at once. Absent SDK: answered at once as shown and rewarded.
    static void ShowRewardedVideo(const std::string& placementName, VideoCallback callback);
    /// Asks for an interstitial, with the same protocol. Absent SDK: answered at once as shown.
    static void ShowInterstital(const std::string& placementName, AdCallback callback);
    /// Shows the banner at the top (position 0) or the bottom (any other position).
    static void ShowBanner(const std::string& placementName, int position, AdCallback callback);
    static void DestroyBanner();
    static void ShowOfferwall(const std::string& placementName, SDKOfferwallAdCallbackDelegate callback);

    // --- services ---

    static void ShowToast(const std::string& str);
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static void SensorsTrack(const std::string& eventId, const SdkProperties& properties);
    /// SensorsTrack "10003" with the advert's name and the level.
    static void SensorsTrackLevelID(const std::string& adName, int levelid);
    /// The feedback e-mail ([sdk] feedback_email) with this subject and content.
    static void Mailto(const std::string& maileName, const std::string& maileDes);
    static void OpenMarketDetailPage();
    static void ShowTermsOfService();
    static void ShowPrivacyPolicy();
    /// Opens `url` in the SDK's web dialog (the error page is the SDK's own).
    static void ShowWebDialog(const std::string& url, const std::string& errorPage);
    /// Shares a screenshot on Facebook (taken now, shared half a second of game time later).
    static void SharePicWithFb(SDKResultDelegate callback);
    static void ShareUrlWithFb(const std::string& url, SDKResultDelegate callback);
    /// Closes the game through the SDK; without it, reports "LOGIN" CloseGame instead.
    static void ShowExitDialog();
    /// Reports "LOGIN" CloseGame while no game has been played yet.
    static void SaveData();

    // --- purchases (payments.h) ---

    /// Buys `productCode` for `amount` US dollars; PayCallBack gets exactly one result. One
    /// purchase at a time: a second one fails at once. Absent SDK: (true, productCode) at once.
    static void Pay(const std::string& productCode, float amount, PayCallback PayCallBack);
    /// Keeps a paid order for confirmation at a later login (once per order id).
    static void SaveMissOrder(const std::string& productCode, const std::string& order_id,
                              const std::string& amount);
    /// The kept orders, or nothing when none is kept.
    static std::optional<Verification> GetMissOrder();
    /// Sends every kept order to confirmation again; each confirmed one leaves the list and sends
    /// "MissOrderConfirmed" with its product code.
    static void SubsidyOrder();
    static bool IsSubscribed(const std::string& productCode);

private:
    static void OnReward(uint64_t request, const std::string& placementName, int callbackType, bool rewarded);
    static void OnInterstitalReward(uint64_t request, const std::string& placementName, int callbackType);
    static double AdTimeoutSeconds();

    /// The login scene, or nullptr with a log line saying that `step` is not shown.
    static LoginProgress* _Progress(const char* step);
    void _InitSdk();
    void _Login();
    void _VerifyLogin();
    void _ApplyRemoteConfig(const RemoteValues& values);
    void _OnVerified();
    /// Runs `again` after the spacing's next wait of real time, with a log line saying so.
    void _RetryLater(RetrySpacing& spacing, const char* what, void (SDKMgr::*again)());
    engine::Routine _After(double seconds, void (SDKMgr::*again)());
    float _Now() const;

    Chain m_chain = Chain::Created;
    std::optional<BasicInfo> _basicInfo;
    bool m_observing = false;
    RetrySpacing m_initRetry{30};
    RetrySpacing m_loginRetry{30};
    float m_initStartedAt = 0;
    float m_loginStartedAt = 0;
    float m_verifyStartedAt = 0;
};

} // namespace game
