/*
 * Converts between UTF-8 and UTF-16 one code point at a time, putting U+FFFD in place of
 * ill-formed input instead of failing. Both functions that read UTF-8 share a decoder that
 * advances the caller's index, and both that write UTF-8 share an encoder. Nothing is kept between
 * calls.
 */
#include "game/sdk/utf16.h"

#include <cstdint>

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `at` and moves past it. An ill-formed sequence gives U+FFFD and moves
// past its maximal prefix that could have begun a well-formed one (one U+FFFD per broken piece).
char32_t NextCodePoint(std::string_view s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    // The caller must ensure at < s.size(). Stepping past the lead byte at once guarantees
    // progress, so the calling loops end on bad input too.
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t cp = 0;
    uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could begin overlong forms only.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        if (at >= s.size()) return kReplacement;
        const uint8_t b = byte(at);
        // The offending byte is not consumed, as it may begin the next character: E2 82 41 gives
        // one U+FFFD and then "A".
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return kReplacement;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++at;
    }
    return cp;
}

// Expects a code point up to U+10FFFF that is not a surrogate; both callers see to that.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = NextCodePoint(text, at);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits give D83D and its
            // lower ten DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A starting size only: one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // Skips the low half, which would otherwise be read again as a lone surrogate.
            ++i;
        } else {
            AppendUtf8(out, IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Well-formed text comes out unchanged. The result can be longer than the input, since a
    // single bad byte becomes three.
    for (size_t at = 0; at < text.size();) AppendUtf8(out, NextCodePoint(text, at));
    return out;
}

} // namespace game
