#include "platform/Time.h"

namespace platform {

namespace {
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

bool IsValidSystemTime(const SystemTime& t) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    int daysInMonth = (t.month == 2 && IsLeapYear(t.year)) ? 29 : kDays[t.month - 1];
    return t.day <= daysInMonth && t.hour <= 23 && t.minute <= 59 && t.second <= 59 && t.milliseconds <= 999;
}

}  // namespace platform
