#include "platform/LocalTime.h"

#include <windows.h>

namespace platform {

bool SystemUtcToLocalStamp(std::int64_t utc, std::int64_t& local) {
    if (utc < 0) return false;
    FILETIME ft{DWORD(std::uint64_t(utc) & 0xFFFFFFFFu), DWORD(std::uint64_t(utc) >> 32)};
    SYSTEMTIME utcFields, localFields;
    if (!FileTimeToSystemTime(&ft, &utcFields)) return false;
    // Applies the bias of the stamp's own date (standard or daylight time),
    // unlike FileTimeToLocalFileTime, which applies today's.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utcFields, &localFields)) return false;
    FILETIME localFt;
    if (!SystemTimeToFileTime(&localFields, &localFt)) return false;
    std::int64_t localMs = std::int64_t((std::uint64_t(localFt.dwHighDateTime) << 32) | localFt.dwLowDateTime);
    local = localMs + utc % 10000;   // SYSTEMTIME keeps milliseconds; restore the finer part
    return true;
}

}  // namespace platform
