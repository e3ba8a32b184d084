#pragma once
// Small helpers that many rooms share: Unix time stamps, the MD5 text digest of request
// signatures, date and duration texts, and the one-character status test of server replies.

#include "game/data/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class UtilTools {
public:
    /// Whole seconds since 1970-01-01 00:00:00 UTC, fractions cut off.
    static int64_t GetTimestamp();
    /// 32 uppercase hexadecimal digits of the MD5 of `value`'s UTF-8 bytes; empty (null) when
    /// `value` is empty or only white space.
    static std::string Md5(std::string_view value);
    /// Swaps the case of ASCII letters, keeps ASCII digits and drops every other character:
    /// applied to Md5's output it gives the lowercase digest.
    static std::string Md5ToLower(std::string_view value);
    /// True when `value` is empty after white space is trimmed from both ends.
    static bool IsNullOrEmpty(std::string_view value);
    /// "yyyy-MM-dd".
    static std::string ToTimeYYYYMMDD(const DateTime& dateTime);
    /// `value` cut towards zero to two decimals, in the shortest plain form: 12.349 gives "12.34",
    /// 3.5 gives "3.5", 4.0 gives "4".
    static std::string BaoliuLiangWei(float value);
    /// Minutes ' seconds " milliseconds: 75.5 gives 01'15"500. Minutes are not carried into hours.
    static std::string ToMinSecMS(float seconds);
    /// The character at `index` (0-based, counted in UTF-8 characters) of `text`, or "ERROR" when
    /// there is none. A server reply is a success when GetIndex(reply, 10) is "1".
    static std::string GetIndex(std::string_view text, int index);
};

} // namespace game
