#include "platform/DateTimeText.h"

#include <windows.h>

#include "Limits.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {
}

std::u16string FormatShortDateTime(const SystemTime& time) {
    SYSTEMTIME st;
    st.wYear = time.year;
    st.wMonth = time.month;
    st.wDayOfWeek = time.dayOfWeek;
    st.wDay = time.day;
    st.wHour = time.hour;
    st.wMinute = time.minute;
    st.wSecond = time.second;
    st.wMilliseconds = time.milliseconds;
    wchar_t date[limits::kDateTimePartChars] = L"";
    wchar_t clock[limits::kDateTimePartChars] = L"";
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, limits::kDateTimePartChars) <= 0) date[0] = 0;
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, limits::kDateTimePartChars) <= 0) clock[0] = 0;
    return std::u16string(U(date)) + u" " + std::u16string(U(clock));
}

}  // namespace platform
