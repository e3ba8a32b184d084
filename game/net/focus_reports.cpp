/*
 * Turns focus changes of the application into report steps. Losing focus stamps the time;
 * regaining it clears the background and send flags and returns the steps that are due, ending
 * with a CutBack that carries the seconds since that stamp. Load supplies the two stored times
 * that the open reports are measured from.
 */
#include "game/net/focus_reports.h"

#include "game/data/stored_values.h"
#include "game/net/util_tools.h"

namespace game {

namespace {

// Negative when the clock was set back between the two times.
int64_t SecondsBetween(const DateTime& later, const DateTime& earlier) {
    return (later.wallClock() - earlier.wallClock()).count();
}

// The minutes part (-59 to 59) of a duration, not its total.
int64_t MinutesPart(int64_t seconds) {
    // 3700 seconds are 61 whole minutes and give 1.
    return (seconds / 60) % 60;
}

} // namespace

void FocusReports::Load() {
    // With nothing stored, this past date lies far more than 600 seconds back, so the first
    // OpenApp check reports.
    const DateTime defaultOpenTime = DateTime::FromLocal(2019, 8, 7);
    _openAppTime = StoredValues::GetDateTime(kOpenAppTimeKey, defaultOpenTime);
    _openGameTime = StoredValues::GetDateTime(kOpenGameTimeKey, defaultOpenTime);
}

std::vector<LoginStep> FocusReports::OnApplicationFocus(bool hasFocus, const std::string& userid) {
    if (!hasFocus) {
        background = true;
        backGroundTime = DateTime::Now();
        return {};
    }
    background = false;
    send = false;
    return SetTimeDifference(userid);
}

std::vector<LoginStep> FocusReports::SetTimeDifference(const std::string& userid) {
    // Without a user id, or with this particular one, no steps are made and the stored times stay
    // as they are.
    if (UtilTools::IsNullOrEmpty(userid) || userid == "user666666") return {};
    std::vector<LoginStep> steps;
    const DateTime now = DateTime::Now();
    // Each Take method also stamps and stores its time when it returns true, so asking counts as
    // reporting. Both use the same now.
    if (TakeOpenApp(now)) steps.push_back({LoginType::OpenApp});
    if (TakeOpenGame(now)) steps.push_back({LoginType::OpenGame});
    steps.push_back({LoginType::CutBack, static_cast<double>(SecondsBetween(now, backGroundTime))});
    return steps;
}

bool FocusReports::TakeOpenApp(const DateTime& now) {
    // Exactly 600 seconds is still too soon; 601 reports.
    if (SecondsBetween(now, _openAppTime) <= 600) return false;
    _openAppTime = now;
    StoredValues::SetDateTime(kOpenAppTimeKey, _openAppTime);
    return true;
}

bool FocusReports::TakeOpenGame(const DateTime& now) {
    if (MinutesPart(SecondsBetween(now, _openGameTime)) > 10) return false;
    _openGameTime = now;
    StoredValues::SetDateTime(kOpenGameTimeKey, _openGameTime);
    return true;
}

bool FocusReports::CheckCloseGame() {
    if (!background || send) return false;
    if (MinutesPart(SecondsBetween(DateTime::Now(), backGroundTime)) <= 10) return false;
    // Stays set until focus returns, so repeated calls during one stay in the background give true
    // at most once.
    send = true;
    return true;
}

} // namespace game
