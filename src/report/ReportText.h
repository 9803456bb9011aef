#pragma once
// What every report format writes with: a text fragment in the run's
// encoding, a column's value and title by display position, and the cut of a
// line. The formats (report/TextFormats.h, HtmlReport.h, XmlReport.h,
// JsonReport.h) sit on these; the run (report/ReportWriter.h) drives them
// through the table of formats (report/ReportFormats.h).
//
// Item values come from the item's GetText into the list's scratch buffers;
// values and formatted lines are cut at 8191 characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Limits.h"
#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// Writes one text fragment in the list's encoding: UTF-16LE code units when
// writeUnicode is set, else the ANSI code page (at most 8191 bytes). True
// when the fragment was taken.
bool WriteText(ItemList& list, ReportOutput& output, std::u16string_view text);

// The value of the column at display position `position` for `item`, cut to
// 8191 characters: a view of scratch buffer `bufferIndex`, or of the item's own text.
std::u16string_view ReportValue(ItemList& list, const ListItem* item, std::int32_t position,
                                std::int32_t bufferIndex);
// The display title of the column at display position `position`.
const char16_t* ReportTitle(const ItemList& list, std::int32_t position);
// Cuts a formatted line or cell at 8191 characters, as the 8192-character buffers do.
void CutToReportLine(std::u16string& text);
// The characters a formatted line or cell keeps: 8191 (its buffer holds 8192
// with the terminator).
constexpr std::size_t kReportLineKeptChars = std::size_t(limits::kReportLineChars) - 1;
// One fragment after ANSI conversion keeps as many bytes as a line keeps characters.
constexpr std::size_t kAnsiFragmentBytes = kReportLineKeptChars;
