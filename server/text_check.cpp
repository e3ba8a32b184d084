/*
 * Accepts or rejects request text in one pass from the front, converting nothing for the caller.
 * Utf8 decodes one sequence at a time and accepts empty text. Digits and Amount move a position
 * forward with SkipDigits and accept only when it reaches the end, so empty text and trailing
 * characters fail.
 */
#include "server/text_check.h"

#include <cstdint>

namespace game::server {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `at`; false when there is none.
bool SkipDigits(std::string_view text, size_t& at) {
    const size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at > from;
}

} // namespace

bool TextCheck::Utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0, least = 0;
        if ((lead & 0xE0) == 0xC0)
            length = 2, code = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, code = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, code = lead & 0x07, least = 0x10000;
        else
            return false;
        // A sequence cut off by the end of the text fails here, before text[i + k] could read past
        // it.
        if (text.size() - i < static_cast<size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // `least` is the smallest code point that needs this length: C0 80 decodes to 0, below
        // 0x80, so it fails.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool TextCheck::Digits(std::string_view text) {
    size_t at = 0;
    // Eighteen nines still fit a signed 64-bit integer; nineteen would not.
    return text.size() <= 18 && SkipDigits(text, at) && at == text.size();
}

bool TextCheck::Amount(std::string_view text) {
    size_t at = 0;
    if (!SkipDigits(text, at)) return false;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        if (!SkipDigits(text, at)) return false;
    }
    // In "1E+07" the sign is passed over and "07" read; "1E+" fails for want of digits.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!SkipDigits(text, at)) return false;
    }
    return at == text.size();
}

} // namespace game::server
