#pragma once
// The game's single entry to the platform SDK: adverts, analytics events, toasts, the store and
// terms pages, e-mail, the exit dialog. Every service is static, so pages call it without caring
// which scene holds the manager. Without the SDK (the desktop and the headless runner) each
// service does nothing or answers success at once, so the game runs without the Java side.

#include "engine/object/component.h"

#include <functional>
#include <string>

namespace game {

class SDKMgr final : public engine::Component {
public:
    /// Rewarded video answer: the placement, the answer code (kAdNotAvailable, kAdShown, or
    /// another value that is passed through) and whether the reward was earned.
    using VideoCallback =
        std::function<void(const std::string& placementName, int callbackType, bool rewarded)>;
    /// Interstitial and banner answer: the placement and the answer code.
    using AdCallback = std::function<void(const std::string& placementName, int callbackType)>;

    static constexpr int kAdNotAvailable = 2;
    static constexpr int kAdShown = 3;

    /// The live manager, or nullptr (the services work without one).
    static SDKMgr* Instacne;
    /// Forces the SDK-absent behaviour even where an SDK is present.
    static bool noSdk;
    /// Selects the test server set of the network layer.
    static bool test;

    /// True when no SDK is present: every service does nothing or answers success at once.
    static bool IsSdkAbsent();

    // --- adverts ---

    /// Asks for a rewarded video. "ShowWait" 1 goes out at once and 0 with the answer; the
    /// callback gets every answer. Absent SDK: answered at once as shown and rewarded.
    static void ShowRewardedVideo(const std::string& placementName, VideoCallback callback);
    /// Asks for an interstitial, with the same waiting protocol. Absent SDK: answered at once as shown.
    static void ShowInterstital(const std::string& placementName, AdCallback callback);
    /// Shows the banner at the top (position 0) or the bottom (any other position).
    static void ShowBanner(const std::string& placementName, int position, AdCallback callback);
    static void DestroyBanner();

    // --- services ---

    static void ShowToast(const std::string& str);
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static void OpenMarketDetailPage();
    static void ShowTermsOfService();
    static void ShowPrivacyPolicy();
    /// Closes the game through the SDK; without it, reports "LOGIN" CloseGame instead.
    static void ShowExitDialog();
    /// Reports "LOGIN" CloseGame while no game has been played yet.
    static void SaveData();

    void Awake() override;
    void OnDestroy() override;

private:
    static void OnReward(const std::string& placementName, int callbackType, bool rewarded);
    static void OnInterstitalReward(const std::string& placementName, int callbackType);

    static inline VideoCallback OnVideoCallBack;
    static inline AdCallback OnInterstitalCallBack;
};

} // namespace game
