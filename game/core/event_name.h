#pragma once

#include <string_view>

namespace game {

/// The event names that several rooms share. The others are written where they are sent and
/// observed ("TouchBegin", "StartGame", "GameOverShowView", ...).
struct EventName {
    static constexpr std::string_view ShowOrHideWait = "ShowWait";
    static constexpr std::string_view NotNet = "NotNet";
    static constexpr std::string_view NetError = "NetError";
    static constexpr std::string_view LOGIN = "LOGIN";
    static constexpr std::string_view PlayLevel = "PlayLevel";
    static constexpr std::string_view LogPlayerDie = "LogPlayerDie";
    static constexpr std::string_view UseProp = "UseProp";
    static constexpr std::string_view GetProp = "GetProp";
    static constexpr std::string_view LogGetGift = "LogGetGift";
    static constexpr std::string_view VideoComplete = "VideoComplete";
    static constexpr std::string_view StartTime = "StartTime";
    static constexpr std::string_view Report = "Report";
    static constexpr std::string_view ReportNotNetNum = "ReportNotNetNum";
    static constexpr std::string_view AppUpdate = "AppUpdate";
};

} // namespace game
