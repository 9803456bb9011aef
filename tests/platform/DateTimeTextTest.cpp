#include <gtest/gtest.h>

#include <string>

#include "platform/DateTimeText.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/TimeFields.h"

namespace {

platform::SystemTime Fields(int year, int month, int day, int hour, int minute, int second) {
    platform::SystemTime t;
    EXPECT_TRUE(platform::StampToSystemTime(testsupport::TimeStamp(year, month, day, hour, minute, second), t));   // fills the day of the week
    return t;
}

}  // namespace

// The user's formats differ by locale, so only what every locale keeps is
// fixed: the date (with its year) comes first, then one space, then the time
// with its minutes and seconds.
TEST(FormatShortDateTime, DateThenTimeInTheUsersFormat) {
    std::string text = platform::WideToUtf8(platform::FormatShortDateTime(Fields(1994, 11, 6, 8, 49, 37)));
    std::size_t year = text.find("1994");
    std::size_t minutes = text.find("49", year + 4);
    ASSERT_NE(year, std::string::npos) << text;
    ASSERT_NE(minutes, std::string::npos) << text;
    EXPECT_NE(text.find(' ', year), std::string::npos) << text;
    EXPECT_NE(text.find("37", minutes), std::string::npos) << text;
    EXPECT_NE(platform::FormatShortDateTime(Fields(1994, 11, 6, 8, 49, 38)),
              platform::FormatShortDateTime(Fields(1994, 11, 6, 8, 49, 37)));
}

// Whatever zone the machine is in: the conversion works for old and new
// stamps and moves them by whole minutes, at most 14 hours.
TEST(UtcToLocalStamp, SystemRuleGivesAPlausibleOffset) {
    std::int64_t stamps[] = {116444736000000000LL /* 1970 */, 125000000000000000LL /* 1997 */,
                             133000000000000000LL /* 2022 */};
    for (std::int64_t utc : stamps) {
        std::int64_t local = -1;
        ASSERT_TRUE(platform::UtcToLocalStamp(utc, local)) << utc;
        std::int64_t offset = local - utc;
        EXPECT_EQ(offset % 600000000LL, 0) << utc;
        EXPECT_LE(offset < 0 ? -offset : offset, 14 * 36000000000LL) << utc;
    }
    std::int64_t untouched = 42;
    EXPECT_FALSE(platform::UtcToLocalStamp(-1, untouched));
    EXPECT_EQ(untouched, 42);
}
