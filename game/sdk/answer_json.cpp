/*
 * Turns the text of a JSON answer into an object and reads its members by key, giving a plain
 * result where a member is absent or of another kind. Callers pass the readers an object, from
 * ParseObject or from an array they parsed themselves. Text and Integer accept several JSON kinds,
 * while IsString accepts one. No state is kept between calls.
 */
#include "game/sdk/answer_json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game::answer_json {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::optional<engine::Json> ParseObject(std::string_view text) {
    engine::Json parsed = engine::Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

bool Has(const engine::Json& object, const char* key) {
    return object.contains(key);
}

std::string Text(const engine::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    // A number 5 becomes "5" and true becomes "true".
    return it->dump();
}

std::optional<int> Integer(const engine::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // A double holds both int limits exactly, so the comparisons below are exact at the edges.
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Unsigned first: nlohmann counts an unsigned number as an integer too.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        // The range is checked before the cast: 2147483648 gives nothing instead of wrapping to a
        // negative number.
        return v > static_cast<uint64_t>(kMax) ? std::nullopt : std::optional<int>(static_cast<int>(v));
    }
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // 3.0 gives 3, while 3.5 differs from its floor and gives nothing.
        if (v != std::floor(v) || v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must be consumed, so "12a" gives nothing, as do " 3" and "+3", which
        // from_chars does not accept.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

bool IsString(const engine::Json& object, const char* key, std::string_view value) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

bool IsYes(const engine::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() == 1.0;
    return IsString(object, key, "1");
}

} // namespace game::answer_json
