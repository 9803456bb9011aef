#include "platform/NumberFormat.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/Text.h"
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

// NUMBERFMT's Grouping in the C library's form: 3 gives threes, 32 gives 3
// then twos, a trailing 0 ends grouping after the groups before it.
std::string CGrouping(UINT grouping) {
    const std::wstring digits = std::to_wstring(grouping);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char size = char(digits[i] - L'0');
        if (size != 0) out.push_back(size);
        else if (i > 0 && i + 1 == digits.size()) out.push_back(CHAR_MAX);
        else return {};
    }
    return out;
}

bool formatRead = false;
Format current;
// Whether values of 0 or more are grouped here with `grouping` instead of by
// the system; decided when the format is read, by comparing with the system.
bool groupOwn = false;
std::string grouping;

int SystemFormat(std::int64_t value, wchar_t* out, int outChars) {
    wchar_t digits[32];
    std::swprintf(digits, 32, L"%lld", static_cast<long long>(value));
    const int n = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits, &current.fmt, out, outChars);
    if (n > 0) return n - 1;
    std::wcscpy(out, digits);
    return int(std::wcslen(digits));
}

std::int32_t OwnFormat(std::int64_t value, char16_t* out, std::int32_t outChars) {
    return GroupValue(value, U(current.thousandSep), grouping, out, outChars);
}

void DecideGrouping() {
    grouping = CGrouping(current.fmt.Grouping);
    groupOwn = current.fmt.Grouping == 0 || !grouping.empty();
    static const std::int64_t kSamples[] = {0, 7, 42, 999, 1000, 12345, 123456, 1234567, 12345678, 2147483647,
                                            98765432109LL};
    for (std::int64_t sample : kSamples) {
        if (!groupOwn) break;
        wchar_t system[kGroupedNumberChars];
        char16_t own[kGroupedNumberChars];
        const int n = SystemFormat(sample, system, kGroupedNumberChars);
        groupOwn = OwnFormat(sample, own, kGroupedNumberChars) == n &&
                   std::memcmp(own, system, std::size_t(n) * sizeof(char16_t)) == 0;
    }
}

}  // namespace

void SetNumberStyleForTesting(const NumberStyle* style) {
    if (style) {
        ApplyStyle(current, *style);
        DecideGrouping();
        formatRead = true;
    } else {
        formatRead = false;
    }
}

std::int32_t FormatGroupedNumber(std::int64_t value, char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    if (!formatRead) {
        ReadLocaleFormat(current);
        DecideGrouping();
        formatRead = true;
    }
    if (groupOwn && value >= 0) return OwnFormat(value, out, outChars);
    wchar_t text[kGroupedNumberChars];
    const int n = SystemFormat(value, text, kGroupedNumberChars);
    return std::int32_t(CopyCut(std::u16string_view(U(text), std::size_t(n)), out, std::size_t(outChars)));
}

}  // namespace platform
