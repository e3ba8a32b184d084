#pragma once
// Device and app facts from the Java side ("getBasicInfo"). The game reads deviceId, uniqueId,
// abTestFlag and regions; the other fields are carried but not read.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BasicInfo {
    int gameId = 0;
    int channelId = 0;
    int channelIdSecond = 0;
    std::string sdkVersion;
    std::string osVersion;
    std::string manufacturer;
    std::string model;
    int terminal = 0;
    std::string imei;
    std::string imsi;
    std::string deviceId;
    std::string uniqueId;
    std::string adjustAdId;
    int versionCode = 0;
    std::string versionName;
    std::string packageName;
    int screenWidth = 0;
    int screenHeight = 0;
    int densityDpi = 0;
    std::string networkType;
    std::string language;
    std::string regions;
    std::string abTestFlag;

    /// Each field from the JSON member of its name (a member that is absent or of another kind
    /// leaves the field at its default). Nothing for empty or white-space text; nothing, with a
    /// log line, for text that is not a JSON object.
    static std::optional<BasicInfo> Parse(std::string_view json);
};

} // namespace game
