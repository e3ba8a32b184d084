/*
 * Turns clock readings, numbers and texts into short plain strings, and picks single characters
 * out of texts. The functions keep no state between calls. Text is examined byte by byte with
 * hand-written ASCII ranges, so the C locale plays no part in what counts as a letter or white
 * space. For a lowercase digest, Md5 runs first and Md5ToLower second.
 */
#include "game/net/util_tools.h"

#include "engine/base/md5.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace game {

namespace {

bool IsWhite(unsigned char c) {
    // The range from \t to \r covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

int64_t UtilTools::GetTimestamp() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string UtilTools::Md5(std::string_view value) {
    if (IsNullOrEmpty(value)) return {};
    return engine::Md5Hex(value, /*upper=*/true);
}

std::string UtilTools::Md5ToLower(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c >= 'a' && c <= 'z')
            out += static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if (c >= '0' && c <= '9')
            out += c;
    }
    return out;
}

bool UtilTools::IsNullOrEmpty(std::string_view value) {
    for (unsigned char c : value)
        if (!IsWhite(c)) return false;
    return true;
}

std::string UtilTools::ToTimeYYYYMMDD(const DateTime& dateTime) {
    return dateTime.DateText();
}

std::string UtilTools::BaoliuLiangWei(float value) {
    // Scaled in single precision, as the value itself is: 0.29f * 100 is 29, not 28.99999.
    const float scaled = value * 100.0f;
    if (!std::isfinite(scaled)) return std::isnan(scaled) ? "NaN" : (scaled > 0 ? "Infinity" : "-Infinity");
    const long long hundredths = static_cast<long long>(std::trunc(scaled));
    const bool negative = hundredths < 0;
    // Negated in unsigned arithmetic, because the smallest long long has no positive counterpart.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    // The sign comes from the hundredths, as the whole part may be 0: -0.5 gives -50, then "-0"
    // and ".5". A value such as -0.004 is cut to 0 and reads "0".
    std::string out = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const unsigned cents = static_cast<unsigned>(magnitude % 100);
    if (cents != 0) {
        out += '.';
        // The tens digit is written even when it is 0, and a final 0 is left off: 5 cents give
        // ".05", 50 give ".5".
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
    return out;
}

std::string UtilTools::ToMinSecMS(float seconds) {
    int whole = static_cast<int>(seconds);
    const float fraction = (seconds - static_cast<float>(whole)) * 1000.0f;
    // "000" rounds half away from zero; a fraction that rounds up to a whole second carries into
    // the seconds (0.9999 s reads 00'01"000, never 00'00"1000).
    long millis = std::lround(fraction);
    if (millis >= 1000) millis -= 1000, ++whole;
    // Split only after the carry above, so that 59.9999 s becomes 60 whole seconds and reads
    // 01'00"000.
    const int minutes = whole / 60;
    const int rest = whole - 60 * minutes;
    char text[64];
    std::snprintf(text, sizeof text, "%02d'%02d\"%03ld", minutes, rest, millis);
    return text;
}

std::string UtilTools::GetIndex(std::string_view text, int index) {
    if (index < 0) return "ERROR";
    size_t at = 0;
    // Steps over whole characters, and stops at the end of the text when the index lies beyond it,
    // which the next test turns into "ERROR".
    for (int i = 0; i < index && at < text.size(); ++i)
        at += SequenceLength(static_cast<unsigned char>(text[at]));
    if (at >= text.size()) return "ERROR";
    // A sequence cut short by the end of the text yields just the bytes that are left.
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    return std::string(text.substr(at, n));
}

} // namespace game
