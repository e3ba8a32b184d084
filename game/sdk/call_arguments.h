#pragma once
// The texts the bridge writes as arguments of Java calls: JSON objects, and numbers in the form
// the Java side reads.

#include "engine/base/json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// A map of string to string that keeps the order it was written in.
using SdkProperties = std::vector<std::pair<std::string, std::string>>;

namespace call_arguments {

/// JSON text; text that is not UTF-8 is written with U+FFFD in its place.
std::string JsonText(const engine::Json& value);
/// {"sharePlatform":"FB","shareUrl":…,"imgPath":…}: an absent text is null.
std::string FbShare(const std::optional<std::string>& shareUrl, const std::optional<std::string>& imgPath);
/// The map as one JSON object.
std::string Properties(const SdkProperties& properties);
/// {"eventId":…,"properties":{…}}.
std::string SensorsEvent(const std::string& eventId, const SdkProperties& properties);
/// The shortest decimal text that reads back as the same float ("0.99", "6", "1e+10").
std::string Amount(float amount);

} // namespace call_arguments
} // namespace game
