#include "game/sdk/call_arguments.h"

#include <charconv>

namespace game::call_arguments {

namespace {
engine::Json OptionalText(const std::optional<std::string>& text) {
    return text ? engine::Json(*text) : engine::Json(nullptr);
}

engine::Json PropertiesObject(const SdkProperties& properties) {
    engine::Json object = engine::Json::object();
    for (const auto& [key, value] : properties) object[key] = value;
    return object;
}
} // namespace

std::string JsonText(const engine::Json& value) {
    return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string FbShare(const std::optional<std::string>& shareUrl, const std::optional<std::string>& imgPath) {
    return JsonText(
        {{"sharePlatform", "FB"}, {"shareUrl", OptionalText(shareUrl)}, {"imgPath", OptionalText(imgPath)}});
}

std::string Properties(const SdkProperties& properties) {
    return JsonText(PropertiesObject(properties));
}

std::string SensorsEvent(const std::string& eventId, const SdkProperties& properties) {
    return JsonText({{"eventId", eventId}, {"properties", PropertiesObject(properties)}});
}

std::string Amount(float amount) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, amount);
    return ec == std::errc() ? std::string(text, end) : "0";
}

} // namespace game::call_arguments
