#pragma once
// Reading the members of the Java side's JSON answers, the one way every answer entry point reads
// them. Members are read leniently where the Java side is known to vary (a number as a JSON number
// or a numeric string) and strictly where a value decides a grant (a status is the string "0").

#include "engine/base/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace game::answer_json {

/// Empty, or white space only.
bool IsBlank(std::string_view text);
/// The JSON object in `text`; nothing when the text is not JSON or not an object.
std::optional<engine::Json> ParseObject(std::string_view text);
/// Whether the member exists.
bool Has(const engine::Json& object, const char* key);
/// The member as text: a string as it is, null or absent as "", any other value as its JSON text.
std::string Text(const engine::Json& object, const char* key);
/// The member as a 32-bit integer: an integral JSON number or a decimal string ("-3"); nothing
/// for anything else or a value out of range.
std::optional<int> Integer(const engine::Json& object, const char* key);
/// Whether the member is the string `value` (a number 0 is not the string "0").
bool IsString(const engine::Json& object, const char* key, std::string_view value);
/// A yes given as 1, "1" or true; anything else, absent included, is no.
bool IsYes(const engine::Json& object, const char* key);

} // namespace game::answer_json
