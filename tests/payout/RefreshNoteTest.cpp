/*
 * Tests two static helpers of CommodityDesView without any screen. minTimeintervalWithString takes
 * refresh hours, as text or a number, and a moment, and writes the time until the next listed hour
 * as hours and minutes, or nothing when no piece is given. stockText writes a remaining count cut
 * to a whole number. Moments are built in local time so that their hour fields are the ones the
 * helper reads.
 */
#include "rewards/CommodityDesView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

using namespace platform;

namespace {

// A moment of the test day in the device's time zone.
Date refreshNoteMoment(int hour, int minute, int second, std::chrono::microseconds extra = std::chrono::microseconds(0))
{
    // mktime reads the fields as local time; tm_mon counts from 0, and tm_isdst -1 lets mktime
    // decide daylight saving.
    std::tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + extra;
}

}

TEST(RefreshNote, TellsHowLongUntilTheNextRefreshHour)
{
    using std::chrono::microseconds;
    // Worked cases: from 10:20:30, 11:00 is 39.5 minutes away, shown as 39, and 14:00 is 219.5
    // minutes, shown as 3 hours 39. When every hour has passed, 21:10 to 23:59 is 169 minutes, and
    // the first hour 9 adds 9 hours, giving 11 hours 49. The first piece, 25, counts as 25 hours,
    // so 25 hours plus 13 hours 38 from 10:20:30 to 23:59 gives 38 hours 38.
    static const struct {
        const char* name;
        OptionalValue hours;
        Date now;
        const char* note;
    } cases[] = {
        { "next hour within the hour", Value("11,14"), refreshNoteMoment(10, 20, 30), "(39分钟后刷新)" },
        { "order does not matter", Value("14,11"), refreshNoteMoment(10, 20, 30), "(39分钟后刷新)" },
        { "next hour later on", Value("14"), refreshNoteMoment(10, 20, 30), "(3小时39分钟后刷新)" },
        { "the present minute does not count", Value("11,14"), refreshNoteMoment(11, 0, 0), "(3小时0分钟后刷新)" },
        // 59.999995 minutes read as a single-precision text are "60": one hour.
        { "just under an hour", Value("11"), refreshNoteMoment(10, 0, 0, microseconds(300)), "(1小时0分钟后刷新)" },
        { "just over 59 minutes", Value("11"), refreshNoteMoment(10, 0, 30), "(59分钟后刷新)" },
        // Every hour has passed: the first hour of tomorrow, the minutes counted to 23:59
        // of today, not to midnight.
        { "all passed", Value("9,14,20"), refreshNoteMoment(21, 10, 0), "(11小时49分钟后刷新)" },
        { "all passed, seconds cut", Value("20,9,14"), refreshNoteMoment(21, 10, 30), "(11小时48分钟后刷新)" },
        { "midnight hour", Value("0"), refreshNoteMoment(23, 30, 0), "(0小时29分钟后刷新)" },
        { "in the last minute of the day", Value("9"), refreshNoteMoment(23, 59, 30), "(9小时0分钟后刷新)" },
        { "leading zero", Value("09,20"), refreshNoteMoment(8, 30, 0), "(30分钟后刷新)" },
        { "spaces around the hours", Value(" 9 , 14 "), refreshNoteMoment(10, 20, 30), "(3小时39分钟后刷新)" },
        { "blank pieces drop out", Value(",, 14,"), refreshNoteMoment(10, 20, 30), "(3小时39分钟后刷新)" },
        { "a number, not a text", Value(14), refreshNoteMoment(10, 20, 30), "(3小时39分钟后刷新)" },
        // What is no hour of the day is never ahead; as tomorrow's first hour a piece
        // that is no number counts as 0.
        { "unreadable pieces are skipped", Value("abc,25,14"), refreshNoteMoment(10, 20, 30), "(3小时39分钟后刷新)" },
        { "no number after every hour passed", Value("abc,20"), refreshNoteMoment(21, 10, 0), "(2小时49分钟后刷新)" },
        { "nothing readable", Value("abc,25,9:30"), refreshNoteMoment(10, 20, 30), "(13小时38分钟后刷新)" },
        { "no hour, only numbers", Value("25,31"), refreshNoteMoment(10, 20, 30), "(38小时38分钟后刷新)" },
        { "no hours", Value(""), refreshNoteMoment(10, 20, 30), "" },
        { "blank only", Value(" , ,"), refreshNoteMoment(10, 20, 30), "" },
        { "nil", std::nullopt, refreshNoteMoment(10, 20, 30), "" },
        { "null", Value(nullptr), refreshNoteMoment(10, 20, 30), "" },
    };
    // A null value, no value, and an empty or blank text all give an empty note rather than a zero
    // time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommodityDesView::minTimeintervalWithString(c.hours, c.now), c.note);
    }
}

TEST(RefreshNote, StockTextCutsTheCountToAWholeNumber)
{
    static const struct {
        double count;
        const char* text;
    } cases[] = {
        { 12, "当前剩余12个" },
        { 0, "当前剩余0个" },
        { 0.9, "当前剩余0个" },
        { 1e20, "当前剩余2147483647个" },
        { -3, "当前剩余-3个" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommodityDesView::stockText(c.count), c.text) << c.count;
}
