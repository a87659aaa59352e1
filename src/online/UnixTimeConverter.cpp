/*
 * Converts between calendar dates and seconds counted from 1970 by splitting the count into whole
 * days, which the chrono calendar handles, and a second within the day. The local clock reading
 * takes the same path as other dates, so no time zone is applied in the conversion itself.
 */
#include "online/UnixTimeConverter.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace bv
{

namespace
{

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int64_t kFirstSecond = -62'135'596'800; // 0001-01-01 00:00:00
constexpr int64_t kLastSecond = 253'402'300'799;  // 9999-12-31 23:59:59

} // namespace

int64_t UnixTimeConverter::CovertToUnixTime(const DateTime& date)
{
    using namespace std::chrono;
    const sys_days days = year{date.year} / month{static_cast<unsigned>(date.month)} /
                          day{static_cast<unsigned>(date.day)};
    // The factors are widened to 64 bits before multiplying. 1970-01-02 01:02:03 gives 86400 +
    // 3600 + 120 + 3 = 90123.
    return static_cast<int64_t>(days.time_since_epoch().count()) * kSecondsPerDay +
           int64_t{date.hour} * 3600 + int64_t{date.minute} * 60 + date.second;
}

int64_t UnixTimeConverter::GetSystemNowUnixTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, hence the two corrections.
    return CovertToUnixTime(DateTime{
        .year = local.tm_year + 1900,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hour = local.tm_hour,
        .minute = local.tm_min,
        .second = local.tm_sec,
    });
}

DateTime UnixTimeConverter::ConvertToDateTime(int64_t seconds)
{
    using namespace std::chrono;
    // The calendar of years 1 to 9999: the day count of a time far outside it would not fit
    // the calendar's types.
    seconds = std::clamp<int64_t>(seconds, kFirstSecond, kLastSecond);
    // Floor division, so that times before 1970 fall on the right day.
    int64_t dayCount = seconds / kSecondsPerDay;
    int64_t inDay = seconds % kSecondsPerDay;
    // Division truncates toward zero: -1 gives day 0 and remainder -1, which becomes day -1 and
    // second 86399, that is 1969-12-31 23:59:59.
    if (inDay < 0)
    {
        inDay += kSecondsPerDay;
        --dayCount;
    }
    const year_month_day date{sys_days{days{dayCount}}};
    return DateTime{
        .year = static_cast<int>(date.year()),
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(inDay / 3600),
        .minute = static_cast<int>(inDay / 60 % 60),
        .second = static_cast<int>(inDay % 60),
    };
}

} // namespace bv
