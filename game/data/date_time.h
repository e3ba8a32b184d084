#pragma once
// A local date and time to the second, as the player's device shows it (wall-clock time, no zone).
// Stored as the text "yyyy-MM-dd HH:mm:ss".

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DateTime {
public:
    /// The zero date, 0001-01-01 00:00:00.
    DateTime() = default;
    explicit DateTime(std::chrono::local_seconds wallClock) : m_wallClock(wallClock) {}

    /// The current local time, cut to the second.
    static DateTime Now();
    /// A local time from its fields; the fields must form a valid date and time.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Reads "yyyy-MM-dd HH:mm:ss"; nothing when the text is not exactly such a valid time.
    static std::optional<DateTime> Parse(std::string_view text);

    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    /// "yyyy-MM-dd", the key of a calendar day.
    std::string DateText() const;
    /// Hours (with their fraction) from `earlier` to this time.
    double HoursSince(const DateTime& earlier) const;
    DateTime AddSeconds(long long seconds) const {
        return DateTime(m_wallClock + std::chrono::seconds(seconds));
    }

    std::chrono::local_seconds wallClock() const { return m_wallClock; }
    bool operator==(const DateTime&) const = default;

    /// Replaces the clock behind Now() (nullptr: the device's clock again). For tests and the
    /// headless runner, which play days of launches in a moment.
    static void SetClock(std::function<DateTime()> clock);

private:
    std::chrono::local_seconds m_wallClock{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
};

} // namespace game
