#pragma once
// The XML save format: a root element named after the list's report title,
// one <item> element per item and inside it one element per visible column,
// named after the column's built-in title. No indentation; every line ends
// with CR LF. Values are escaped by EscapeHtml.

#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// The element name for a title: spaces, backslashes, slashes and
// parentheses become "_", A-Z become a-z; nothing else is checked. At most
// 255 characters.
std::u16string MakeXmlName(std::u16string_view title);

// The record writer of the XML format.
bool WriteXmlItem(ItemList& list, ReportOutput& output, const ListItem* item);

// The XML declaration and the root start tag; the root end tag.
void WriteXmlHeader(ItemList& list, ReportOutput& output);
void WriteXmlFooter(ItemList& list, ReportOutput& output);
