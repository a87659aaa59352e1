#include "online/UnixTimeConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace bv::test
{
namespace
{

struct DateCase
{
    int64_t seconds;
    DateTime date;
};

// Values checked with `date -u -d @<seconds>`.
const DateCase kDates[] = {
    {0, {1970, 1, 1, 0, 0, 0}},
    {-1, {1969, 12, 31, 23, 59, 59}},
    {-86400 * 365, {1969, 1, 1, 0, 0, 0}},
    {951782400, {2000, 2, 29, 0, 0, 0}},
    {1766484000, {2025, 12, 23, 10, 0, 0}},
    {1767225599, {2025, 12, 31, 23, 59, 59}},
    {4102444800, {2100, 1, 1, 0, 0, 0}},
};

TEST(UnixTimeConverterTest, ConvertsBothWays)
{
    for (const DateCase& c : kDates)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UnixTimeConverter::ConvertToDateTime(c.seconds), c.date);
        EXPECT_EQ(UnixTimeConverter::CovertToUnixTime(c.date), c.seconds);
    }
}

TEST(UnixTimeConverterTest, TimesOutsideTheCalendarStayAtItsEnds)
{
    const DateTime last{
        .year = 9999, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59};
    const DateTime first{.year = 1, .month = 1, .day = 1};
    EXPECT_EQ(UnixTimeConverter::ConvertToDateTime(INT64_MAX), last);
    EXPECT_EQ(UnixTimeConverter::ConvertToDateTime(INT64_MIN), first);
    EXPECT_EQ(
        UnixTimeConverter::ConvertToDateTime(2'147'483'648), // past 2038
        (DateTime{.year = 2038, .month = 1, .day = 19, .hour = 3, .minute = 14, .second = 8}));
}

TEST(UnixTimeConverterTest, RemainingTimeReadsAsTheTimeOfDay)
{
    // Box timers show what is left through the date made from it: 1 h 2 min 3 s.
    const DateTime left = UnixTimeConverter::ConvertToDateTime(3723);
    EXPECT_EQ(left.hour, 1);
    EXPECT_EQ(left.minute, 2);
    EXPECT_EQ(left.second, 3);
    EXPECT_EQ(left.day, 1);
}

/// Sets the time zone for one test and puts the old one back.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(UnixTimeConverterTest, LocalNowCarriesTheTimeZoneOffset)
{
    // POSIX zones count west as positive: "XYZ-3" is three hours ahead of UTC.
    for (const auto& [zone, offset] :
         {std::pair{"UTC0", 0}, std::pair{"XYZ-3", 3 * 3600}, std::pair{"ABC+5", -5 * 3600}})
    {
        SCOPED_TRACE(zone);
        const TimeZoneScope scope(zone);
        const int64_t before = std::time(nullptr);
        const int64_t local = UnixTimeConverter::GetSystemNowUnixTime();
        const int64_t after = std::time(nullptr);
        EXPECT_GE(local, before + offset);
        EXPECT_LE(local, after + offset);
    }
}

} // namespace
} // namespace bv::test
