/*
 * Converts broken-down times to and from FILETIME counts, which are held as signed 64-bit stamps.
 * The input is checked before each system call.
 */
#include "platform/Time.h"

#include <windows.h>

namespace platform {

bool SystemTimeToStamp(const SystemTime& t, std::int64_t& stamp) {
    if (!IsValidSystemTime(t)) return false;
    SYSTEMTIME st{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    FILETIME ft;
    if (!::SystemTimeToFileTime(&st, &ft)) return false;
    // The two 32-bit halves are joined into one count of 100-nanosecond units.
    stamp = std::int64_t((std::uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    return true;
}

bool StampToSystemTime(std::int64_t stamp, SystemTime& time) {
    // Negative stamps are refused before they are reinterpreted as unsigned.
    if (stamp < 0) return false;
    FILETIME ft;
    ft.dwLowDateTime = DWORD(std::uint64_t(stamp) & 0xFFFFFFFFu);
    ft.dwHighDateTime = DWORD(std::uint64_t(stamp) >> 32);
    SYSTEMTIME st;
    if (!::FileTimeToSystemTime(&ft, &st)) return false;
    time = SystemTime{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
    return true;
}

}  // namespace platform
