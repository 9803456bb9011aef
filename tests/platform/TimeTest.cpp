// Broken-down time <-> 100-ns stamps since 1601: the same answers from the
// Windows calls and from the portable arithmetic.
#include <gtest/gtest.h>

#include "platform/Time.h"
#include "support/TimeFields.h"

using platform::SystemTime;

namespace {
// Turns Unix seconds into 100-ns ticks since 1601-01-01; 11644473600 is the number of seconds from
// 1601 to 1970, so Stamp(0) is 116444736000000000.
constexpr std::int64_t Stamp(std::int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000LL; }
SystemTime Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return testsupport::TimeFields(y, mo, d, h, mi, s, ms);
}
}  // namespace

TEST(Time, ValidTimesConvertBothWays) {
    // Each case must convert both ways to the same stamp and fields; in the 2200 case, + 9990000
    // is the 999 ms in 100-ns ticks. Day of week is only an output, with 0 for Sunday and 1 for
    // Monday.
    struct Case { SystemTime fields; std::int64_t stamp; int dayOfWeek; } cases[] = {
        {Fields(1601, 1, 1), 0, 1},                                  // the first day, a Monday
        {Fields(1970, 1, 1), Stamp(0), 4},
        {Fields(1994, 11, 6, 8, 49, 37), Stamp(784111777), 0},
        {Fields(2000, 2, 29, 12), Stamp(951825600), 2},              // 2000 is a leap year
        {Fields(2200, 12, 31, 23, 59, 59, 999), Stamp(7289654399) + 9990000, 3},
        {Fields(1700, 3, 1), Stamp(-8515238400), 1},
        {Fields(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000LL, 5},   // the last valid time
    };
    for (const auto& c : cases) {
        std::int64_t stamp = -1;
        ASSERT_TRUE(platform::SystemTimeToStamp(c.fields, stamp)) << c.fields.year;
        EXPECT_EQ(stamp, c.stamp) << c.fields.year;
        SystemTime back;
        ASSERT_TRUE(platform::StampToSystemTime(c.stamp, back));
        EXPECT_EQ(back.year, c.fields.year);
        EXPECT_EQ(back.month, c.fields.month);
        EXPECT_EQ(back.day, c.fields.day);
        EXPECT_EQ(back.hour, c.fields.hour);
        EXPECT_EQ(back.minute, c.fields.minute);
        EXPECT_EQ(back.second, c.fields.second);
        EXPECT_EQ(back.milliseconds, c.fields.milliseconds);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek) << c.fields.year;
    }
}

TEST(Time, InvalidFieldsLeaveTheStampAlone) {
    // Each case breaks one rule: a year before 1601, a month outside 1-12, day 0 or a day past the
    // month's end (29 February in 2009 and in 1900, a century year not divisible by 400), hour 24,
    // minute or second 60, or 1000 ms.
    SystemTime cases[] = {
        Fields(1600, 12, 31), Fields(0, 1, 1), Fields(2009, 0, 1), Fields(2009, 13, 1), Fields(2009, 1, 0),
        Fields(2009, 2, 29), Fields(1900, 2, 29), Fields(2009, 4, 31), Fields(2009, 1, 32),
        Fields(2009, 1, 1, 24), Fields(2009, 1, 1, 0, 60), Fields(2009, 1, 1, 0, 0, 60),
        Fields(2009, 1, 1, 0, 0, 0, 1000),
    };
    for (const auto& t : cases) {
        // 77 marks the output as untouched; a refused conversion must not write it.
        std::int64_t stamp = 77;
        EXPECT_FALSE(platform::SystemTimeToStamp(t, stamp))
            << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
        EXPECT_EQ(stamp, 77);
    }
    SystemTime kept = Fields(1999, 9, 9);
    // A negative stamp is refused and leaves the fields as they were.
    EXPECT_FALSE(platform::StampToSystemTime(-1, kept));
    EXPECT_EQ(kept.year, 1999);
}

// The stamp is taken from the date and time alone, so a wrong dayOfWeek still gives 784111777
// seconds after 1970.
TEST(Time, DayOfWeekIsIgnoredOnTheWayIn) {
    SystemTime t = Fields(1994, 11, 6, 8, 49, 37);
    t.dayOfWeek = 5;   // wrong on purpose
    std::int64_t stamp = 0;
    ASSERT_TRUE(platform::SystemTimeToStamp(t, stamp));
    EXPECT_EQ(stamp, Stamp(784111777));
}
