#include "game/data/user_model.h"

#include "game/data/game_info_data.h"
#include "game/data/stored_values.h"

#include "engine/base/log.h"

#include "engine/loop/time.h"

#include <cstdint>

namespace game {

namespace {
constexpr const char* kShowNotNetNum = "m_ShowNotNetNum";
constexpr const char* kIsFristPlayGame = "UserModelIsFristPlayGame";
constexpr const char* kFristOpenTime = "UserModel_FristOpenTime";
} // namespace

UserModel::UserModel() : m_CurrentOpenTime(DateTime::Now()) {
    const std::string today = m_CurrentOpenTime.DateText();
    m_OpenNum = StoredValues::GetInt(today, 0) + 1;
    StoredValues::SetInt(today, m_OpenNum);

    m_ShowNotNetNum = StoredValues::GetInt(kShowNotNetNum, 0);
    m_IsFristPlayGame = StoredValues::GetFlag(kIsFristPlayGame, true);

    // The first launch of an installation writes its time once; later launches read it back, so
    // the early pacing window runs from the first launch and then ends.
    const DateTime& now = m_CurrentOpenTime; // whole seconds, as the text keeps it
    if (StoredValues::HasKey(kFristOpenTime)) {
        m_FristOpenTime = StoredValues::GetDateTime(kFristOpenTime, now);
    } else {
        m_FristOpenTime = now;
        StoredValues::SetDateTime(kFristOpenTime, now);
    }
}

void UserModel::SetShowNotNetNum(int value) {
    m_ShowNotNetNum = value;
    StoredValues::SetInt(kShowNotNetNum, value);
}

void UserModel::SetIsFristPlayGame(bool value) {
    m_IsFristPlayGame = value;
    StoredValues::SetFlag(kIsFristPlayGame, value);
}

void UserModel::SetInterstitialAdTimeSetCD() {
    m_LastShowNextAdTime = engine::Time::time();
}

void UserModel::SetVideoTime() {
    m_LastVideoAdTime = engine::Time::time();
}

bool UserModel::ShowInterstitialAd() const {
    const float now = engine::Time::time();
    if (!(now - m_LastShowNextAdTime > static_cast<float>(cd1))) return false;
    if (!(now - m_LastVideoAdTime > static_cast<float>(cd2))) return false;

    const bool early = DateTime::Now().HoursSince(m_FristOpenTime) < gameHour;
    const int cycle = early ? interstitial_JuNum_before : interstitial_JuNum_later;
    const int shows = early ? show_interstitial_num_before : show_interstitial_num_later;
    // The remainder keeps the sign of GameTimes; a cycle of 0 leaves GameTimes as it is. Wide
    // arithmetic keeps the smallest GameTimes over a cycle of -1 defined.
    int64_t position = cycle == 0 ? m_GameTimes : static_cast<int64_t>(m_GameTimes) % cycle;
    if (position == 0) position = cycle;
    return position <= shows;
}

} // namespace game

namespace game {

void UserModel::InitByNet(const GameInfoData& gid) {
    const std::string& text = gid.CrateTime();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        m_CrateTime = DateTime::Now();
        return;
    }
    if (std::optional<DateTime> parsed = DateTime::Parse(text)) {
        m_CrateTime = *parsed;
        return;
    }
    // A record from elsewhere must not stop the login: keep going with the current time.
    engine::Log::Warn("the player record's CrateTime \"{}\" is not a date-time; using the current time", text);
    m_CrateTime = DateTime::Now();
}

} // namespace game
