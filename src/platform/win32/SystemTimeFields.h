#pragma once
// The broken-down time of the portable layer and the system's SYSTEMTIME:
// the same eight fields in the same order, copied one by one.
#include <windows.h>

#include "platform/Time.h"

namespace platform {

inline SYSTEMTIME ToSystemTime(const SystemTime& t) {
    return SYSTEMTIME{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

inline SystemTime FromSystemTime(const SYSTEMTIME& s) {
    return SystemTime{s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

}  // namespace platform
