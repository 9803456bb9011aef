/*
 * Compile turns a picture string into a list of elements: letter runs become fields, while other
 * characters and quoted text join into literal runs kept in one shared buffer. Write then walks
 * those elements for one SystemTime, appending digits and text to a fixed buffer. Each writer
 * checks the room before copying, and Write stops with -1 at the first element that does not fit,
 * so nothing is written past room.
 */
#include "platform/win32/DatePicture.h"

#include "platform/NumberFormat.h"

namespace platform {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Writes `value` in decimal, at least `width` digits; false when it does not fit.
bool PutNumber(unsigned value, int width, char16_t* out, std::int32_t room, std::int32_t& at) {
    // Twenty characters hold any unsigned value at these widths with room to spare.
    char16_t digits[20];
    char16_t* const end = digits + sizeof digits / sizeof digits[0];
    const char16_t* first = PutDigitsBefore(end, value, width);
    // at plus the digit count must not pass room; out is untouched when it would.
    if (at + (end - first) > room) return false;
    while (first < end) out[at++] = *first++;
    return true;
}

bool PutText(std::u16string_view text, char16_t* out, std::int32_t room, std::int32_t& at) {
    if (at + std::int32_t(text.size()) > room) return false;
    for (char16_t c : text) out[at++] = c;
    return true;
}

}  // namespace

bool DatePicture::AddField(Kind kind, char16_t letter, std::size_t count) {
    Field field;
    if (kind == Kind::kDate) {
        switch (letter) {
            // A run of one letter gives the plain field and two the padded one; three or more d or
            // M (day and month names) are refused.
            case u'd': if (count > 2) return false; field = count == 1 ? kDay : kDay2; break;
            case u'M': if (count > 2) return false; field = count == 1 ? kMonth : kMonth2; break;
            case u'y':
                // Years take exactly two or four letters: y and yyy are refused.
                if (count != 2 && count != 4) return false;
                field = count == 2 ? kYear2 : kYear4;
                break;
            default: return false;
        }
    } else {
        if (count > 2) return false;
        const bool two = count == 2;
        switch (letter) {
            case u'h': field = two ? kHour12Two : kHour12; break;
            case u'H': field = two ? kHour24Two : kHour24; break;
            case u'm': field = two ? kMinuteTwo : kMinute; break;
            case u's': field = two ? kSecondTwo : kSecond; break;
            // t writes the marker's first character, tt the whole marker.
            case u't': field = two ? kMark : kMarkFirst; break;
            default: return false;
        }
    }
    // Field elements carry no literal range.
    elements_.push_back(Element{field, 0, 0});
    return true;
}

bool DatePicture::Compile(Kind kind, std::u16string_view picture, std::u16string_view am, std::u16string_view pm) {
    elements_.clear();
    literals_.clear();
    am_.assign(am);
    pm_.assign(pm);
    // Adds one literal character, joined to the literal element before it.
    auto literal = [this](char16_t c) {
        // Consecutive literal characters extend one element: for ", " after a field, one element
        // starts at the current end of literals_ and grows to length 2.
        if (elements_.empty() || elements_.back().field != kLiteral)
            elements_.push_back(Element{kLiteral, std::uint32_t(literals_.size()), 0});
        literals_.push_back(c);
        ++elements_.back().length;
    };
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            // Quoted text up to the closing quote; '' is one quote.
            ++i;
            // An unclosed quote takes the rest of the picture as text.
            while (i < picture.size()) {
                if (picture[i] != u'\'') {
                    literal(picture[i++]);
                } else if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                    literal(u'\'');
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (!IsAsciiLetter(c)) {
            literal(c);
            ++i;
            continue;
        }
        std::size_t count = 1;
        while (i + count < picture.size() && picture[i + count] == c) ++count;
        if (!AddField(kind, c, count)) {
            // A refused picture leaves nothing compiled, so a later Write gives an empty text.
            elements_.clear();
            literals_.clear();
            return false;
        }
        i += count;
    }
    return true;
}

std::int32_t DatePicture::Write(const SystemTime& time, char16_t* out, std::int32_t room) const {
    if (time.year < 1000 || time.year > 9999) return -1;
    // Hours 0 and 12 both show as 12: hour 13 gives 1, hour 0 gives 12.
    const unsigned hour12 = time.hour % 12 == 0 ? 12u : unsigned(time.hour % 12);
    // Hours 0 to 11 take the am marker, 12 to 23 the pm one.
    const std::u16string& mark = time.hour < 12 ? am_ : pm_;
    std::int32_t at = 0;
    for (const Element& e : elements_) {
        bool fits = true;
        switch (e.field) {
            // A literal writes its slice of the shared literals_ buffer.
            case kLiteral: fits = PutText(std::u16string_view(literals_).substr(e.start, e.length), out, room, at); break;
            case kDay: fits = PutNumber(time.day, 1, out, room, at); break;
            case kDay2: fits = PutNumber(time.day, 2, out, room, at); break;
            case kMonth: fits = PutNumber(time.month, 1, out, room, at); break;
            case kMonth2: fits = PutNumber(time.month, 2, out, room, at); break;
            // yy keeps the last two digits: 2024 writes 24, 2005 writes 05.
            case kYear2: fits = PutNumber(time.year % 100u, 2, out, room, at); break;
            case kYear4: fits = PutNumber(time.year, 4, out, room, at); break;
            case kHour12: fits = PutNumber(hour12, 1, out, room, at); break;
            case kHour12Two: fits = PutNumber(hour12, 2, out, room, at); break;
            case kHour24: fits = PutNumber(time.hour, 1, out, room, at); break;
            case kHour24Two: fits = PutNumber(time.hour, 2, out, room, at); break;
            case kMinute: fits = PutNumber(time.minute, 1, out, room, at); break;
            case kMinuteTwo: fits = PutNumber(time.minute, 2, out, room, at); break;
            case kSecond: fits = PutNumber(time.second, 1, out, room, at); break;
            case kSecondTwo: fits = PutNumber(time.second, 2, out, room, at); break;
            case kMarkFirst: fits = PutText(std::u16string_view(mark).substr(0, 1), out, room, at); break;
            case kMark: fits = PutText(mark, out, room, at); break;
        }
        if (!fits) return -1;
    }
    return at;
}

}  // namespace platform
