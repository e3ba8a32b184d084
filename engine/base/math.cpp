/*
 * Parses hex colour text into float components.
 */
#include "engine/base/math.h"

#include <cctype>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

bool Color::FromHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // At i = 0, 2, 4 (and 6) the digits at i + 1 and i + 2 form one component: in #FF8000 the pair
    // 80 gives 128 / 255, and alpha keeps its 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has passed, so a failed parse leaves out untouched.
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

} // namespace engine
