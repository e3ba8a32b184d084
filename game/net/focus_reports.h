#pragma once
// The login steps the network layer reports of its own when the app loses and regains focus: on
// every return a comeback step (CutBack) with the seconds away, before it OpenApp when more than ten
// minutes in total have passed since the last reported app open and OpenGame when the minutes part
// of the time since the last game open is ten or less; and CloseGame once per absence whose
// minutes part passes ten while the frame loop runs. The open times are kept in the preferences.

#include "game/core/event_enums.h"
#include "game/data/date_time.h"

#include <string>
#include <vector>

namespace game {

/// A login step to queue, with its timer (seconds away, for CutBack).
struct LoginStep {
    LoginType type{};
    double timer = 0;
    bool operator==(const LoginStep&) const = default;
};

class FocusReports {
public:
    static constexpr const char* kOpenAppTimeKey = "_openAppTime";
    static constexpr const char* kOpenGameTimeKey = "_openGameTime";

    DateTime _openAppTime;
    DateTime _openGameTime;
    DateTime backGroundTime; ///< the zero date until focus is first lost
    bool background = false;
    bool send = false; ///< the close-game step of the current absence has been queued

    /// Reads the stored open times (7 August 2019, 00:00 before the first report).
    void Load();
    /// The steps that a focus change brings, in order (none for a loss).
    std::vector<LoginStep> OnApplicationFocus(bool hasFocus, const std::string& userid);
    /// The comeback check: OpenApp and OpenGame when due, and always CutBack; nothing for a missing,
    /// blank or "user666666" user.
    std::vector<LoginStep> SetTimeDifference(const std::string& userid);
    /// The close-game check of every frame: true once per absence, when CloseGame is due.
    bool CheckCloseGame();

    /// Whether an OpenApp step is due at `now` (more than ten minutes in total since the last one);
    /// when it is, `now` becomes the open-app time (stored).
    bool TakeOpenApp(const DateTime& now);
    /// Whether an OpenGame step is due at `now` (the minutes part of the time since the last one is
    /// ten or less); when it is, `now` becomes the open-game time (stored).
    bool TakeOpenGame(const DateTime& now);
};

} // namespace game
