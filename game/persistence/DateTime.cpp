/*
 * Converts between system clock points, calendar fields and fixed-width text. The clock
 * conversions use the C local time functions and so depend on the machine's time zone, while the
 * text conversions only handle the fields. Parse checks the separators first, then the digits,
 * then the calendar.
 */
#include "persistence/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace TalvexFramework {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, because it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ReadInt(std::string_view s, std::size_t at, std::size_t len, int& out) {
    if (at + len > s.size()) return false;
    // Digits are checked by hand because from_chars alone would accept a minus sign and would stop
    // quietly at a stray character, reading "1x" as 1.
    for (std::size_t i = at; i < at + len; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return std::from_chars(s.data() + at, s.data() + at + len, out).ec == std::errc{};
}

}  // namespace

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime work out whether daylight saving applies on that date; a fixed 0
    // would shift summer times in zones that use it.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string DateTime::ToText() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    DateTime d;
    if (!ReadInt(s, 0, 4, d.year) || !ReadInt(s, 5, 2, d.month) || !ReadInt(s, 8, 2, d.day) ||
        !ReadInt(s, 11, 2, d.hour) || !ReadInt(s, 14, 2, d.minute) || !ReadInt(s, 17, 2, d.second))
        return std::nullopt;
    // The month test comes before DaysInMonth, which relies on it. "2023-02-29" is refused,
    // "2024-02-29" passes. Hours, minutes and seconds need no lower bound, since ReadInt accepts
    // digits only.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

}  // namespace TalvexFramework
