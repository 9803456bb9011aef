// The program's own date arithmetic gives what the system's conversions give.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <tuple>

#include "platform/LocalTime.h"
#include "platform/Time.h"
#include "platform/win32/SystemTimeFields.h"
#include "support/TimeFields.h"

TEST(TimeConversion, AgreesWithTheSystemsFileTimeConversions) {
    // Stamps from 1601 to the year 30827, a prime step apart so that every
    // field takes many values, and the last representable time.
    for (std::uint64_t stamp = 0; stamp < 0x7FFF35F4F06C7FFFULL; stamp += 0x0003A8E9D3C1B2F7ULL) {
        FILETIME ft{DWORD(stamp & 0xFFFFFFFFu), DWORD(stamp >> 32)};
        SYSTEMTIME st;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << stamp;
        platform::SystemTime own;
        ASSERT_TRUE(platform::StampToSystemTime(std::int64_t(stamp), own));
        const platform::SystemTime system = platform::FromSystemTime(st);
        ASSERT_EQ(std::make_tuple(own.year, own.month, own.dayOfWeek, own.day, own.hour, own.minute, own.second,
                                  own.milliseconds),
                  std::make_tuple(system.year, system.month, system.dayOfWeek, system.day, system.hour,
                                  system.minute, system.second, system.milliseconds))
            << stamp;
        // Back again, without the tick remainder below a millisecond.
        std::int64_t back = 0;
        ASSERT_TRUE(platform::SystemTimeToStamp(own, back));
        FILETIME systemBack;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &systemBack));
        EXPECT_EQ(std::uint64_t(back), (std::uint64_t(systemBack.dwHighDateTime) << 32) | systemBack.dwLowDateTime);
    }
}

// The remembered offsets give what the system's conversion of each stamp
// gives, with the rules of the stamp's year, in whatever zone Wine or Windows
// is in (run it with TZ set to a zone with summer time to see the changes).
TEST(TimeConversion, LocalTimeAgreesWithTheSystemsConversionOfEachStamp) {
    platform::ReloadTimeZone();
    const std::int64_t first = testsupport::TimeStamp(1990, 1, 1);
    const std::int64_t last = testsupport::TimeStamp(2040, 1, 1);
    const std::int64_t step = (7 * 3600LL + 13 * 60 + 11) * 10000000LL;
    for (std::int64_t utc = first; utc < last; utc += step) {
        FILETIME ft{DWORD(std::uint64_t(utc) & 0xFFFFFFFFu), DWORD(std::uint64_t(utc) >> 32)};
        SYSTEMTIME utcFields, localFields;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &utcFields));
        // A zone the system has no yearly rules for converts by its current ones.
        TIME_ZONE_INFORMATION rules;
        const bool ruled = GetTimeZoneInformationForYear(utcFields.wYear, nullptr, &rules) != FALSE;
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(ruled ? &rules : nullptr, &utcFields, &localFields));
        FILETIME localFt;
        ASSERT_TRUE(SystemTimeToFileTime(&localFields, &localFt));
        const std::int64_t expected =
            std::int64_t((std::uint64_t(localFt.dwHighDateTime) << 32) | localFt.dwLowDateTime) + utc % 10000;
        std::int64_t local = 0;
        ASSERT_TRUE(platform::UtcToLocalStamp(utc, local));
        ASSERT_EQ(local, expected) << utc;
    }
}
