// A local date and time with one-second resolution, as the profile stores it (the claim times of
// the free rewards). Stored as text "yyyy-MM-dd HH:mm:ss"; the minimum date is 0001-01-01 00:00:00.
#pragma once
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace TalvexFramework {

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static constexpr DateTime MinValue() { return DateTime{}; }
    // The local date and time of a point of the system clock, and back.
    static DateTime FromTimePoint(std::chrono::system_clock::time_point t);
    std::chrono::system_clock::time_point ToTimePoint() const;
    static DateTime Now() { return FromTimePoint(std::chrono::system_clock::now()); }

    std::string ToText() const;
    // Exactly the form ToText writes, with a real calendar date; nullopt otherwise.
    static std::optional<DateTime> Parse(std::string_view text);

    bool SameDay(const DateTime& o) const { return year == o.year && month == o.month && day == o.day; }
    constexpr auto operator<=>(const DateTime&) const = default;
};

}  // namespace TalvexFramework
