/*
 * Builds argument texts for Java calls by assembling a JSON value and passing it to JsonText,
 * where it is serialised. SensorsEvent nests the same object that Properties writes on its own.
 * Amount stands apart and formats a bare number.
 */
#include "game/sdk/call_arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace game::call_arguments {

namespace {
engine::Json OptionalText(const std::optional<std::string>& text) {
    // An absent text becomes null, while an empty one stays "", so the reader can tell them apart.
    return text ? engine::Json(*text) : engine::Json(nullptr);
}

engine::Json PropertiesObject(const SdkProperties& properties) {
    engine::Json object = engine::Json::object();
    // A repeated key keeps its last value: a=1 then a=2 gives {"a":"2"}.
    for (const auto& [key, value] : properties) object[key] = value;
    return object;
}
} // namespace

std::string JsonText(const engine::Json& value) {
    // Indent -1 keeps the text on one line; with the default handler, dump would throw on text
    // that is not UTF-8.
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

// Up to seven significant digits (0.99 stays 0.99), with a point whatever the locale says.
std::string Amount(float amount) {
    char text[32];
    // 0.99f widens to about 0.9900000095; seven digits round that to 0.9900000 and %g drops the
    // trailing zeros.
    const int n = std::snprintf(text, sizeof text, "%.7g", static_cast<double>(amount));
    std::string out(text, n > 0 ? static_cast<size_t>(n) : 0);
    // %g writes no thousands separators, so a comma here can only be the decimal mark.
    std::replace(out.begin(), out.end(), ',', '.');
    return out.empty() ? "0" : out;
}

} // namespace game::call_arguments
