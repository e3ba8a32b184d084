#include "game/sdk/login_token_mask.h"

#include "game/net/secret_mask.h"

#include <algorithm>

namespace game {

namespace {

constexpr size_t kShortest = 4;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the value of a "token" member that starts at `at` ends, or npos when `at` starts none.
size_t EndOfTokenValue(std::string_view text, size_t at) {
    size_t i = at;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size() || text[i] != ':') return std::string_view::npos;
    for (++i; i < text.size() && IsSpace(text[i]);) ++i;
    if (i >= text.size()) return std::string_view::npos;
    if (text[i] == '"') {
        for (++i; i < text.size() && text[i] != '"'; ++i)
            if (text[i] == '\\') ++i;
        return std::min(i + 1, text.size()); // a value cut off by the end is masked to the end
    }
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && !IsSpace(text[i])) ++i;
    return i;
}

// "token": "…" (escapes included) or "token": 12345, with any spacing.
std::string MaskMembers(std::string_view text) {
    constexpr std::string_view kKey = "\"token\"";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(kKey, from)) != std::string_view::npos;) {
        const size_t keyEnd = at + kKey.size();
        const size_t end = EndOfTokenValue(text, keyEnd);
        if (end == std::string_view::npos) {
            out.append(text.substr(from, keyEnd - from));
            from = keyEnd;
            continue;
        }
        const size_t colon = text.find(':', keyEnd);
        size_t valueStart = colon + 1;
        while (valueStart < end && IsSpace(text[valueStart])) ++valueStart;
        out.append(text.substr(from, valueStart - from));
        out.append("\"***\"");
        from = end;
    }
    out.append(text.substr(from));
    return out;
}

} // namespace

std::string LoginTokenMask::Apply(std::string_view text) {
    return SecretMask::Apply(MaskMembers(text));
}

void LoginTokenMask::Remember(const std::string& token) {
    if (token.size() >= kShortest) SecretMask::Add(token);
}

void LoginTokenMask::Forget() {
    SecretMask::Clear();
}

} // namespace game
