#pragma once
// Broken-down times and stamps for tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Time.h"

namespace testsupport {

inline platform::SystemTime TimeFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                       int milliseconds = 0) {
    platform::SystemTime t;
    t.year = std::uint16_t(year);
    t.month = std::uint16_t(month);
    t.day = std::uint16_t(day);
    t.hour = std::uint16_t(hour);
    t.minute = std::uint16_t(minute);
    t.second = std::uint16_t(second);
    t.milliseconds = std::uint16_t(milliseconds);
    return t;
}

// The stamp of a valid UTC date and time (the conversion is expected to succeed).
inline std::int64_t TimeStamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::int64_t stamp = 0;
    EXPECT_TRUE(platform::SystemTimeToStamp(TimeFields(year, month, day, hour, minute, second), stamp));
    return stamp;
}

}  // namespace testsupport
