/*
 * Turns JSON text into assignments on a record, and JSON objects back into text. Read parses the
 * text and passes the value to ReadObject, which looks up each key in the caller's member table
 * and runs that member's reader; readers can use the To... converters to check type and range. Bad
 * syntax, unknown keys and unfit values surface as JsonMapError, and members assigned before the
 * failing key keep their new values.
 */
#include "game/data/json_mapper.h"

#include <limits>

namespace game {

void JsonMapper::Read(std::string_view text, const char* record, const std::vector<Member>& members) {
    Json object;
    try {
        object = Json::parse(text);
    } catch (const Json::exception& e) {
        // parse_error for bad syntax, out_of_range for a number beyond a double ({"LifeNum":1e999}).
        throw JsonMapError(std::string(record) + ": not valid JSON: " + e.what());
    }
    ReadObject(object, record, members);
}

void JsonMapper::ReadObject(const Json& object, const char* record, const std::vector<Member>& members) {
    if (!object.is_object()) throw JsonMapError(std::string(record) + ": the JSON text is not an object");
    for (const auto& [key, value] : object.items()) {
        const Member* member = nullptr;
        for (const Member& m : members)
            if (key == m.name) member = &m;
        if (!member) throw JsonMapError(std::string(record) + ": unknown key \"" + key + "\"");
        // The path names the value in error messages: key "status" of record "Root" is reported as
        // "Root.status".
        member->read(value, std::string(record) + "." + key);
    }
}

std::string JsonMapper::Write(const Json& object) {
    // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int32_t JsonMapper::ToInt(const Json& value, const std::string& where) {
    if (value.is_number_integer()) {
        // Parsed non-negative integers are held as unsigned. Comparing them as uint64_t keeps a
        // value above the int64_t range from wrapping into an accepted one: 2147483647 passes,
        // 2147483648 falls through to the throw.
        if (value.is_number_unsigned()) {
            const auto n = value.get<uint64_t>();
            if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(n);
        } else {
            const auto n = value.get<int64_t>();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(n);
        }
        throw JsonMapError(where + ": " + value.dump() + " does not fit a 32-bit integer");
    }
    // Floating-point numbers end here too, so 1.0 is refused although its value is whole.
    throw JsonMapError(where + ": wants an integer, not " + value.dump());
}

std::string JsonMapper::ToText(const Json& value, const std::string& where) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw JsonMapError(where + ": wants a text, not " + value.dump());
    return value.get<std::string>();
}

std::vector<int32_t> JsonMapper::ToIntArray(const Json& value, const std::string& where) {
    if (!value.is_array()) throw JsonMapError(where + ": wants an array of integers, not " + value.dump());
    std::vector<int32_t> out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
        out.push_back(ToInt(value[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

} // namespace game
