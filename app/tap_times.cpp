/*
 * Parses the text of tap times into a sorted list of seconds. ParseTapTimes cuts the text at its
 * commas and ReadGroup expands each piece with the two strict number readers, which accept a text
 * only if it is a number to its last character. The first bad group ends the parse with an error.
 */
#include "app/tap_times.h"

#include "app/option_error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {

namespace {

// Caps what a single group can add, not the whole list.
constexpr int kMaxCount = 100000;

// A finite number of seconds filling the whole of `text`, in plain decimal. (strtod, not
// from_chars: the browser build's library has no floating-point from_chars.)
bool ReadSeconds(std::string_view text, double& out) {
    // strtod by itself would skip leading spaces and accept a plus sign, "inf" or "nan"; the first
    // character rules these out.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-'))
        return false;
    if (text.find_first_of("xXpP") != std::string_view::npos) return false; // no hexadecimal floats
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ReadCount(std::string_view text, int& out) {
    // A count too large for int comes back as an error, and leftover characters leave end short of
    // the text's end.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The taps of one group, or false when it is neither START nor START+EVERYxCOUNT.
bool ReadGroup(std::string_view group, std::vector<double>& taps) {
    double start = 0, every = 0;
    int count = 1;
    const size_t plus = group.find('+');
    if (plus == std::string_view::npos) {
        if (!ReadSeconds(group, start)) return false;
    } else {
        const std::string_view series = group.substr(plus + 1);
        const size_t x = series.find('x');
        if (x == std::string_view::npos || !ReadSeconds(group.substr(0, plus), start) ||
            !ReadSeconds(series.substr(0, x), every) || !ReadCount(series.substr(x + 1), count))
            return false;
        if (every <= 0 || count <= 0 || count > kMaxCount) return false;
    }
    if (start < 0) return false;
    // Multiplying keeps rounding errors from piling up: 4.2+0.25x40 gives 4.2, 4.45 and so on to
    // 4.2 + 0.25 * 39 = 13.95.
    for (int i = 0; i < count; ++i) taps.push_back(start + every * i);
    return true;
}

} // namespace

std::vector<double> ParseTapTimes(const std::string& text) {
    std::vector<double> taps;
    size_t from = 0;
    // An empty text gives no taps. After "4.2," from equals the size, 4, so the empty last group
    // is still read and refused; after "4.2" it is past the end.
    while (from <= text.size() && !text.empty()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string group = text.substr(from, comma - from);
        if (!ReadGroup(group, taps))
            throw OptionError("--taps: \"" + group +
                              "\" is not a time in seconds: START or START+EVERYxCOUNT, such as 4.2 or "
                              "4.2+0.25x40");
        from = comma + 1;
    }
    std::sort(taps.begin(), taps.end());
    return taps;
}

} // namespace app
