/*
 * Turns the JSON text of the device facts into a BasicInfo, starting from the struct's defaults.
 * Two local helpers copy members by key, and a member they cannot use leaves its default standing,
 * so one bad value does not fail the parse. Failure concerns the text as a whole: blank text fails
 * quietly, text that holds no JSON object with a log line.
 */
#include "game/sdk/basic_info.h"

#include "game/sdk/answer_json.h"

#include "engine/base/log.h"

namespace game {

std::optional<BasicInfo> BasicInfo::Parse(std::string_view json) {
    namespace aj = answer_json;
    if (aj::IsBlank(json)) return std::nullopt;
    const std::optional<engine::Json> o = aj::ParseObject(json);
    if (!o) {
        engine::Log::Error("SDK bridge: the basic information is not a JSON object: {}", json.substr(0, 200));
        return std::nullopt;
    }
    BasicInfo b;
    // When aj::Integer yields nothing, value_or writes the field's own value back, so it stays 0.
    auto number = [&](const char* key, int& field) { field = aj::Integer(*o, key).value_or(field); };
    auto text = [&](const char* key, std::string& field) {
        // Arrays and objects are passed over: a "model" of ["x"] leaves model empty.
        if (aj::Has(*o, key) && !(*o)[key].is_structured()) field = aj::Text(*o, key);
    };
    number("gameId", b.gameId);
    number("channelId", b.channelId);
    number("channelIdSecond", b.channelIdSecond);
    text("sdkVersion", b.sdkVersion);
    text("osVersion", b.osVersion);
    text("manufacturer", b.manufacturer);
    text("model", b.model);
    number("terminal", b.terminal);
    text("imei", b.imei);
    text("imsi", b.imsi);
    text("deviceId", b.deviceId);
    text("uniqueId", b.uniqueId);
    text("adjustAdId", b.adjustAdId);
    number("versionCode", b.versionCode);
    text("versionName", b.versionName);
    text("packageName", b.packageName);
    number("screenWidth", b.screenWidth);
    number("screenHeight", b.screenHeight);
    number("densityDpi", b.densityDpi);
    text("networkType", b.networkType);
    text("language", b.language);
    text("regions", b.regions);
    text("abTestFlag", b.abTestFlag);
    return b;
}

} // namespace game
