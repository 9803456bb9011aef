#pragma once
// The XML save format: a root element named after the list's report title,
// one <item> element per item and inside it one element per visible column,
// named after the column's built-in title. No indentation; every line ends
// with CR LF. Values are written by TextRule::Xml (report/ValueText.h):
// markup characters as entities, line breaks as character references, the
// characters XML 1.0 forbids as control pictures or U+FFFD, so every
// document is well-formed; a line too long loses the end of its value,
// never its closing tag.

#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// The element name for a title: A-Z become a-z; every character an XML
// name cannot hold (spaces, backslashes, slashes, parentheses, markup,
// controls, ':') becomes "_", and a title that does not begin as a name may
// (with a digit, "-", ".") gets a "_" in front. At most 255 characters.
std::u16string MakeXmlName(std::u16string_view title);

// The record writer of the XML format.
bool WriteXmlItem(ItemList& list, ReportOutput& output, const ListItem* item);

// The XML declaration and the root start tag; the root end tag.
void WriteXmlHeader(ItemList& list, ReportOutput& output);
void WriteXmlFooter(ItemList& list, ReportOutput& output);
