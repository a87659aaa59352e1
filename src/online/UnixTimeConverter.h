#pragma once
// Clock seconds (whole seconds since 1970-01-01 00:00:00) to calendar dates and back. The
// dates carry no time zone: a date is read as it is written.
#include <cstdint>

namespace bv
{

/// A calendar date with the time of day, to the second.
struct DateTime
{
    int year = 1970;
    int month = 1; ///< 1 to 12
    int day = 1;   ///< 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

class UnixTimeConverter
{
public:
    UnixTimeConverter() = delete;

    /// Whole seconds from 1970-01-01 00:00:00 to the date, rounded down (negative before).
    [[nodiscard]] static int64_t CovertToUnixTime(const DateTime& date);
    /// The same for the device's local date and time now (the local wall clock read as if
    /// it were that date, so the time zone's offset is part of the value).
    [[nodiscard]] static int64_t GetSystemNowUnixTime();
    /// 1970-01-01 00:00:00 plus the seconds; times outside the years 1 to 9999 give the
    /// first or last second of that range.
    [[nodiscard]] static DateTime ConvertToDateTime(int64_t seconds);
};

} // namespace bv
