#pragma once
// How the report writers put a value (or a column title, or a text of the
// language file) into a report so that it can never break the report's
// structure. Values come from the web: a line break, a tab, a markup
// character or a lone half of a surrogate pair in them must not become a
// new line, a new field, markup or a text no reader can decode. Each format
// has one rule (TextRule); what a rule replaces is written in a visible form
// in its place, so the reader sees that the value held it:
//
//   control picture   a C0 control character (U+0000..U+001F) as U+2400 +
//                     its code, DEL (U+007F) as U+2421: one character for one
//   U+FFFD            a lone surrogate; in XML also U+FFFE and U+FFFF
//   entity            < > " & as &lt; &gt; &quot; &amp; in HTML and XML
//
// A text that holds nothing to replace is written as it is (the common case
// costs one scan, eight characters at a time). A cut to a line's room never
// falls inside a replacement or between the two halves of a pair.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "itemlist/ReportOutput.h"

enum class TextRule : std::uint8_t {
    // Comma-delimited, inside the double quotes of a cell: a double quote is
    // written twice, a lone surrogate becomes U+FFFD. Its plain length stops
    // at a comma, carriage return and line feed too (the writer quotes what
    // holds one).
    Comma,
    // Text blocks and tabular: the control characters but the tab, and DEL,
    // become control pictures; a lone surrogate U+FFFD.
    Line,
    // Tab-delimited: as Line, and the tab becomes its picture too.
    TabLine,
    // HTML: < > " & become entities, a line feed <br>; a lone surrogate U+FFFD.
    Html,
    // XML: < > " & become entities, a line feed &#10; and a carriage return
    // &#13; (a reader would turn a raw one into a line feed); the other
    // control characters XML 1.0 forbids (all below U+0020 but the tab)
    // become control pictures; U+FFFE, U+FFFF and a lone surrogate U+FFFD.
    Xml,
};

// Appends `text` to `out` as `rule` writes it, at most `room` characters of
// it: a replacement or a pair that would not fit whole is left out with
// everything after it. Returns how many characters of `text` were taken.
std::size_t AppendRuledText(std::u16string& out, std::u16string_view text, TextRule rule, std::size_t room);

// The same, uncut, appended to `output` in UTF-16LE.
void WriteRuledText(ReportOutput& output, std::u16string_view text, TextRule rule);

// How many characters from the start of `text` `rule` writes as they are:
// the whole size when it changes nothing.
std::size_t PlainLength(std::u16string_view text, TextRule rule);

// The longest text that stands for one character (&quot;); every other
// replacement takes one character for one.
constexpr std::size_t kLongestReplacementChars = 6;

// How many of the first `room` characters of `text` can be kept without
// splitting a pair of surrogates: `room`, or one less when the last of them
// is the first half of a pair; all of `text` when it is shorter.
std::size_t WholeCharacters(std::u16string_view text, std::size_t room);

// Whether a spreadsheet would take a cell beginning with `text` as a
// formula: it begins with = + - @, or with a tab or carriage return (which
// some spreadsheets skip before they look).
bool BeginsLikeAFormula(std::u16string_view text);

// Whether `charset` may name the HTML page's character set: one token of
// ASCII letters, digits and - _ . : (nothing that could end the attribute).
bool IsCharsetToken(std::u16string_view charset);
