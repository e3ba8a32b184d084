#pragma once
// The encodings of the models' stored preferences: integers as integer entries, flags as the texts
// "true" and "false", date-times as "yyyy-MM-dd HH:mm:ss" texts. A stored value of the wrong kind
// (a text where an integer belongs, a flag that is neither "true" nor "false", a date-time that
// does not read) gives the default and a warning in the log; the stored value is left as it is
// until its property changes.

#include "game/data/date_time.h"

#include <string_view>

namespace game {

class StoredValues {
public:
    /// The integer under `key`, or `fallback` when it is missing or not an integer.
    static int GetInt(std::string_view key, int fallback);
    static void SetInt(std::string_view key, int value);
    /// The flag under `key`, or `fallback` when it is missing or not "true" / "false".
    static bool GetFlag(std::string_view key, bool fallback);
    static void SetFlag(std::string_view key, bool value);
    /// The date-time under `key`, or `fallback` when it is missing or does not read.
    static DateTime GetDateTime(std::string_view key, const DateTime& fallback);
    static void SetDateTime(std::string_view key, const DateTime& value);
    static bool HasKey(std::string_view key);
};

} // namespace game
