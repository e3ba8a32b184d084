#pragma once
// Launch bookkeeping, the first-game flag, the no-network counter and the interstitial pacing.

#include "game/core/singleton.h"
#include "game/data/date_time.h"

namespace game {

class GameInfoData;

class UserModel final : public Singleton<UserModel> {
public:
    /// How often the no-network dialog has been shown since the last successful start-up (stored).
    int ShowNotNetNum() const { return m_ShowNotNetNum; }
    void SetShowNotNetNum(int value);
    /// Launches on the current calendar day, this one included.
    int OpenNum() const { return m_OpenNum; }
    /// True until the first game scene of the installation has started (stored).
    bool IsFristPlayGame() const { return m_IsFristPlayGame; }
    void SetIsFristPlayGame(bool value);
    /// The first launch of the installation: the start of the early pacing window.
    const DateTime& FristOpenTime() const { return m_FristOpenTime; }
    /// The player record's creation time; the zero date until login.
    const DateTime& CrateTime() const { return m_CrateTime; }
    void SetCrateTime(const DateTime& value) { m_CrateTime = value; }
    /// When this launch began.
    const DateTime& CurrentOpenTime() const { return m_CurrentOpenTime; }
    /// Game scenes started in this process (not stored).
    int GameTimes() const { return m_GameTimes; }
    void SetGameTimes(int value) { m_GameTimes = value; }
    /// Engine time of the last interstitial and of the last rewarded video.
    float LastShowNextAdTime() const { return m_LastShowNextAdTime; }
    float LastVideoAdTime() const { return m_LastVideoAdTime; }

    /// An interstitial has just been shown.
    void SetInterstitialAdTimeSetCD();
    /// Takes the record's creation time from the server's copy of the player record (memory only):
    /// the current time when the record has none, or one that does not read as a date-time.
    void InitByNet(const GameInfoData& gid);
    /// A rewarded video has just been shown.
    void SetVideoTime();
    /// Whether the pacing allows an interstitial now: both cooldowns over, and this game among the
    /// first shows of its cycle (early-window values for `gameHour` hours after the first launch).
    bool ShowInterstitialAd() const;

    // Pacing values; remote configuration replaces them at login.
    int cd1 = 0;       ///< seconds after an interstitial before the next
    int cd2 = 0;       ///< seconds after a rewarded video before an interstitial
    int gameHour = 24; ///< hours of the early window
    int interstitial_JuNum_before = 2;
    int show_interstitial_num_before = 1;
    int interstitial_JuNum_later = 1;
    int show_interstitial_num_later = 1;

private:
    friend class Singleton<UserModel>;
    UserModel();

    int m_ShowNotNetNum = 0;
    int m_OpenNum = 0;
    bool m_IsFristPlayGame = true;
    DateTime m_FristOpenTime;
    DateTime m_CrateTime;
    DateTime m_CurrentOpenTime;
    int m_GameTimes = 0;
    float m_LastShowNextAdTime = 0;
    float m_LastVideoAdTime = 0;
};

} // namespace game
