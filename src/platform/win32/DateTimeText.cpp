#include "platform/DateTimeText.h"

#include <windows.h>

#include "platform/win32/WideCast.h"

namespace platform {

namespace {
constexpr int kPartChars = 128;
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
    wchar_t date[kPartChars] = L"";
    wchar_t clock[kPartChars] = L"";
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, kPartChars) <= 0) date[0] = 0;
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, kPartChars) <= 0) clock[0] = 0;
    return std::u16string(U(date)) + u" " + std::u16string(U(clock));
}

}  // namespace platform
