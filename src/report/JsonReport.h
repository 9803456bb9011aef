#pragma once
// The two formats of whole entries, written as UTF-8 whatever the list's
// encoding, from the records of an EntryRecordSource (report/EntryRecord.h):
//   JSON Lines  one object per item and line, every field, absent values null;
//   HAR         HTTP Archive 1.2: one log whose entries are the items, with
//               the request, the response and its body (base64 when it is
//               not text), as browser tools and web proxies open it.
// Texts are JSON strings: quotes, backslashes and control characters escaped,
// U+2028 and U+2029 escaped too, a lone surrogate written as U+FFFD, so no
// value can end a line or a string. Times are ISO 8601 in UTC.

#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportFormat.h"
#include "itemlist/ReportOutput.h"

// Appends `text` as a JSON string, quotes included, in UTF-8.
void AppendJsonString(std::string& out, std::u16string_view text);

bool WriteJsonLine(ItemList& list, ReportOutput& output, const ListItem* item);

void WriteHarStart(ItemList& list, ReportOutput& output, ReportFormat format);
bool WriteHarEntry(ItemList& list, ReportOutput& output, const ListItem* item);
void WriteHarEnd(ItemList& list, ReportOutput& output, ReportFormat format);
