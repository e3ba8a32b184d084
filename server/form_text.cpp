/*
 * Splits raw URL-encoded text into names and values first and undoes the escapes afterwards, so an
 * escaped '&' or '=' stays inside its field. Query cuts the part after '?' out of a target and
 * hands it to Decode; Count and Value then search the result by exact name. One bad escape fails
 * the whole text.
 */
#include "server/form_text.h"

namespace game::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two characters must follow: "%4" at the end fails here, while "%2B" gives 2 * 16 +
            // 11 = 43, a '+'.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<FormText::Fields> FormText::Decode(std::string_view text) {
    Fields fields;
    size_t at = 0;
    // After a trailing '&', at equals the size; that last round finds an empty pair, which is
    // skipped.
    while (at <= text.size() && !text.empty()) {
        size_t end = text.find('&', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(at, end - at);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            // Without '=' eq is npos, so the whole pair becomes the name and its value is empty.
            auto name = Unescape(pair.substr(0, eq));
            auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
            if (!name || !value) return std::nullopt;
            fields.emplace_back(std::move(*name), std::move(*value));
        }
        at = end + 1;
    }
    return fields;
}

std::optional<FormText::Fields> FormText::Query(std::string_view target) {
    const size_t q = target.find('?');
    if (q == std::string_view::npos) return Fields{};
    std::string_view query = target.substr(q + 1);
    if (const size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    return Decode(query);
}

size_t FormText::Count(const Fields& fields, std::string_view name) {
    size_t n = 0;
    for (const auto& f : fields) n += f.first == name;
    return n;
}

std::string FormText::Value(const Fields& fields, std::string_view name) {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return {};
}

} // namespace game::server
