/*
 * Turns wall-clock times into the stored text and back, and measures the hours between them. Parse
 * checks the fields and then hands them to FromLocal, which does no checking itself; Now takes the
 * same route unless a replacement clock is set. The replacement is process-wide state, so it stays
 * in force until SetClock is called again.
 */
#include "game/data/date_time.h"

#include <ctime>

#include <fmt/format.h>

namespace game {

namespace {

std::function<DateTime()>& Clock() {
    static std::function<DateTime()> clock;
    return clock;
}

// Accepts plain digits only, so signs and spaces fail. The caller must have checked that at +
// count lies within s. On failure out may hold a partial number. "07" gives 0, then 0 * 10 + 7 =
// 7.
bool Digits(std::string_view s, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

void DateTime::SetClock(std::function<DateTime()> clock) {
    Clock() = std::move(clock);
}

DateTime DateTime::Now() {
    if (Clock()) return Clock()();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 mean January 2024.
    return FromLocal(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const local_days date{std::chrono::year{year} / static_cast<unsigned>(month) /
                          static_cast<unsigned>(day)};
    // Plain addition: an hour of 24 would roll into the next day instead of failing.
    return DateTime(date + hours{hour} + minutes{minute} + seconds{second});
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(mo)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years: 2023-02-29 fails, 2024-02-29 passes. The time
    // fields need upper limits only, as Digits cannot yield a negative number.
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return FromLocal(y, mo, d, h, mi, s);
}

std::string DateTime::ToString() const {
    using namespace std::chrono;
    // floor, not a truncating cast, keeps the time of day from going negative before 1970: one
    // hour before the epoch is day -1 at 23:00, not day 0 at -1 hour.
    const local_days day = floor<days>(m_wallClock);
    const year_month_day date{day};
    const hh_mm_ss time{m_wallClock - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::string DateTime::DateText() const {
    return ToString().substr(0, 10);
}

double DateTime::HoursSince(const DateTime& earlier) const {
    // The ratio makes one unit 3600 seconds, so 5400 seconds give 1.5. The result is negative when
    // `earlier` is the later time.
    return std::chrono::duration<double, std::ratio<3600>>(m_wallClock - earlier.m_wallClock).count();
}

} // namespace game
