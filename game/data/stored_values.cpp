/*
 * Puts typed reads and writes over the preference store. Each getter asks for the entry's kind
 * before reading it, which separates a missing entry, answered silently with the fallback, from
 * one of the wrong kind, answered with the fallback and a warning. Getters do not write, so a bad
 * entry is reported again at each read until a setter replaces it.
 */
#include "game/data/stored_values.h"

#include "engine/base/log.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {

using engine::Prefs;
using Kind = engine::PrefsStore::Kind;

// Callers pass the fallback as text, so one message serves integers, flags and date-times.
void WarnWrongKind(std::string_view key, std::string_view found, std::string_view expected,
                   std::string_view fallback) {
    engine::Log::Warn("the stored preference '{}' holds {} where {} belongs; using the default {} and "
                      "keeping the stored value until it changes",
                      key, found, expected, fallback);
}

// What a text entry holds, for the warning: short texts as they are.
std::string Shown(const std::string& text) {
    // The limit counts bytes and includes 40: a 40-byte text is quoted whole, a 41-byte one
    // appears only as its length, which keeps log lines short.
    return text.size() <= 40 ? "the text \"" + text + "\""
                             : "a text of " + std::to_string(text.size()) + " bytes";
}

} // namespace

int StoredValues::GetInt(std::string_view key, int fallback) {
    switch (Prefs::KindOf(key)) {
    case Kind::None:
        return fallback;
    case Kind::Int:
        return Prefs::GetInt(key, fallback);
    case Kind::String:
        WarnWrongKind(key, Shown(Prefs::GetString(key)), "an integer", std::to_string(fallback));
    }
    // Reached after the warning about a text entry.
    return fallback;
}

void StoredValues::SetInt(std::string_view key, int value) {
    Prefs::SetInt(key, value);
}

bool StoredValues::GetFlag(std::string_view key, bool fallback) {
    const char* fallbackText = fallback ? "true" : "false";
    switch (Prefs::KindOf(key)) {
    case Kind::None:
        return fallback;
    case Kind::Int:
        WarnWrongKind(key, "an integer", "the flag \"true\" or \"false\"", fallbackText);
        return fallback;
    case Kind::String:
        // Only a text entry goes on to the parsing below; the other kinds have returned by now.
        break;
    }
    const std::string text = Prefs::GetString(key);
    // The match is exact, so "True" or "1" ends in the warning and the fallback.
    if (text == "true") return true;
    if (text == "false") return false;
    WarnWrongKind(key, Shown(text), "the flag \"true\" or \"false\"", fallbackText);
    return fallback;
}

void StoredValues::SetFlag(std::string_view key, bool value) {
    Prefs::SetString(key, value ? "true" : "false");
}

DateTime StoredValues::GetDateTime(std::string_view key, const DateTime& fallback) {
    switch (Prefs::KindOf(key)) {
    case Kind::None:
        return fallback;
    case Kind::Int:
        WarnWrongKind(key, "an integer", "a date-time \"yyyy-MM-dd HH:mm:ss\"", fallback.ToString());
        return fallback;
    case Kind::String:
        break;
    }
    const std::string text = Prefs::GetString(key);
    // Parse gives an empty optional for a text it cannot read, which leads to the warning instead
    // of an exception.
    if (auto parsed = DateTime::Parse(text)) return *parsed;
    WarnWrongKind(key, Shown(text), "a date-time \"yyyy-MM-dd HH:mm:ss\"", fallback.ToString());
    return fallback;
}

void StoredValues::SetDateTime(std::string_view key, const DateTime& value) {
    Prefs::SetString(key, value.ToString());
}

bool StoredValues::HasKey(std::string_view key) {
    return Prefs::HasKey(key);
}

} // namespace game
