#include "platform/NumberFormat.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cwchar>

#include "platform/win32/WideCast.h"

namespace platform {

namespace {

// NUMBERFMT keeps pointers to its separators; they live here.
struct Format {
    NUMBERFMTW fmt{};
    wchar_t decimalSep[8] = L".";
    wchar_t thousandSep[8] = L",";
};

UINT ReadLocaleNumber(LCTYPE type, UINT fallback) {
    wchar_t text[16];
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16)) return fallback;
    return UINT(_wtoi(text));
}

void ReadLocaleFormat(Format& f) {
    f.fmt.NumDigits = 0;
    f.fmt.LeadingZero = ReadLocaleNumber(LOCALE_ILZERO, 1);
    // The decimal value of the grouping text: "3;0" gives 3, "3;2;0" gives 3.
    f.fmt.Grouping = ReadLocaleNumber(LOCALE_SGROUPING, 3);
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, f.decimalSep, 8)) wcscpy(f.decimalSep, L".");
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, f.thousandSep, 8)) wcscpy(f.thousandSep, L",");
    f.fmt.NegativeOrder = ReadLocaleNumber(LOCALE_INEGNUMBER, 1);
    f.fmt.lpDecimalSep = f.decimalSep;
    f.fmt.lpThousandSep = f.thousandSep;
}

// A test style in NUMBERFMT's terms: the group sizes become the decimal
// digits of Grouping (3 = threes, 32 = 3 then twos), a trailing 0 when grouping ends.
void ApplyStyle(Format& f, const NumberStyle& style) {
    f.fmt.NumDigits = 0;
    f.fmt.LeadingZero = 1;
    f.fmt.NegativeOrder = 1;
    UINT grouping = 0;
    for (char c : style.grouping) {
        if (c == CHAR_MAX) {
            grouping *= 10;
            break;
        }
        grouping = grouping * 10 + UINT(static_cast<unsigned char>(c) % 10);
    }
    f.fmt.Grouping = grouping;
    wcscpy(f.decimalSep, L".");
    std::size_t n = style.thousandsSeparator.size() < 7 ? style.thousandsSeparator.size() : 7;
    wmemcpy(f.thousandSep, W(style.thousandsSeparator.c_str()), n);
    f.thousandSep[n] = 0;
    f.fmt.lpDecimalSep = f.decimalSep;
    f.fmt.lpThousandSep = f.thousandSep;
}

bool formatRead = false;
Format current;

}  // namespace

void SetNumberStyleForTesting(const NumberStyle* style) {
    if (style) {
        ApplyStyle(current, *style);
        formatRead = true;
    } else {
        formatRead = false;
    }
}

std::u16string FormatGroupedNumber(std::int64_t value) {
    if (!formatRead) {
        ReadLocaleFormat(current);
        formatRead = true;
    }
    wchar_t digits[32];
    std::swprintf(digits, 32, L"%lld", static_cast<long long>(value));
    wchar_t out[64];
    int n = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits, &current.fmt, out, 64);
    if (n <= 0) return std::u16string(U(digits));
    return std::u16string(U(out));
}

}  // namespace platform
