#pragma once
// A date or time picture of the Windows locale formats, compiled once and then
// written for many times without asking the system: a report formats three
// time cells per row, and the system parses the picture again each time.
//
// Only the numeric elements are taken: d, dd, M, MM, yy and yyyy in a date
// picture; h, hh, H, HH, m, mm, s, ss, t and tt in a time picture; text in
// single quotes ('' inside or outside them gives one quote); every character
// that is not an ASCII letter as it stands. Any other picture (names of days
// and months, eras, other letters) is refused, and the caller asks the system.
// The caller also checks the compiled picture against the system's own text
// before it relies on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace platform {

class DatePicture {
public:
    enum class Kind { kDate, kTime };

    // Compiles `picture`; `am` and `pm` are the time markers (t, tt). False,
    // with nothing to write, for a picture outside the subset above.
    bool Compile(Kind kind, std::u16string_view picture, std::u16string_view am, std::u16string_view pm);

    // Writes the text of `time` to `out` (no terminator) and returns its
    // length; -1 when it needs more than `room` characters or the year is
    // not one of four digits.
    std::int32_t Write(const SystemTime& time, char16_t* out, std::int32_t room) const;

private:
    enum Field : std::uint8_t {
        kLiteral,     // literals_[start, start + length)
        kDay, kDay2, kMonth, kMonth2, kYear2, kYear4,
        kHour12, kHour12Two, kHour24, kHour24Two, kMinute, kMinuteTwo, kSecond, kSecondTwo,
        kMarkFirst, kMark,
    };
    struct Element {
        Field field;
        std::uint32_t start;
        std::uint32_t length;
    };
    bool AddField(Kind kind, char16_t letter, std::size_t count);

    std::vector<Element> elements_;
    std::u16string literals_;
    std::u16string am_;
    std::u16string pm_;
};

}  // namespace platform
