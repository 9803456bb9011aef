#include "report/XmlReport.h"

#include <vector>

#include "Limits.h"
#include "report/HtmlReport.h"
#include "report/ReportWriter.h"

namespace {

// A line feed in a value, as a character reference.
constexpr std::u16string_view kLineFeedReference = u"&#10;";
static_assert(kLineFeedReference.size() <= kLongestEntityChars, "a line's longest form is counted with it");

std::u16string RootName(ItemList& list) { return MakeXmlName(list.GetXmlRootName()); }

void WriteRootLine(ItemList& list, ReportOutput& output, std::u16string line) {
    if (line.size() > std::size_t(limits::kXmlRootLineChars)) line.resize(limits::kXmlRootLineChars);
    WriteText(list, output, line);
}

// Appends the XML element name made of `title` (see MakeXmlName).
void AppendXmlName(std::u16string& out, std::u16string_view title) {
    const std::size_t start = out.size();
    out.append(title.substr(0, limits::kXmlNameChars));
    char16_t* name = &out[start];
    for (std::size_t i = 0, n = out.size() - start; i < n; ++i) {
        const char16_t c = name[i];
        if (c == u' ' || c == u'\\' || c == u'/' || c == u'(' || c == u')')
            name[i] = u'_';
        else if (c >= u'A' && c <= u'Z')
            name[i] = char16_t(c + (u'a' - u'A'));
    }
}

}  // namespace

std::u16string MakeXmlName(std::u16string_view title) {
    std::u16string name;
    AppendXmlName(name, title);
    return name;
}

namespace {
// The element name of a column title, made once and kept while the title
// stays the same text (a language change gives the columns new titles).
struct KeptName {
    std::u16string title;
    std::u16string name;
    std::u16string open;    // <name>
    std::u16string close;   // </name> and the line's end
};
// Whether the terminated `text` is `kept`, compared in one pass (a title is
// looked at for every cell).
bool IsKeptText(const std::u16string& kept, const char16_t* text) {
    std::size_t i = 0;
    for (; i < kept.size(); ++i)
        if (text[i] != kept[i]) return false;
    return text[i] == 0;
}

const KeptName& ElementName(std::vector<KeptName>& kept, std::size_t slot, const char16_t* title) {
    if (kept.size() <= slot) kept.resize(slot + 1);
    KeptName& entry = kept[slot];
    if (entry.name.empty() || !IsKeptText(entry.title, title)) {
        entry.title.assign(title);
        entry.name.clear();
        AppendXmlName(entry.name, title);
        entry.open = u"<" + entry.name + u">";
        entry.close = u"</" + entry.name + u">\r\n";
    }
    return entry;
}
}  // namespace

bool WriteXmlItem(ItemList& list, ReportOutput& output, const ListItem* item) {
    WriteText(list, output, u"<item>\r\n");
    // One line buffer and one set of element names for every cell of every
    // item (one thread writes reports): the line is rebuilt in place,
    // nothing is allocated per cell.
    static std::u16string line;
    static std::vector<KeptName> names;
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        const char16_t* titleText = list.reportColumns[list.displayOrder[i]].title;
        const KeptName& name = ElementName(names, std::size_t(i), titleText ? titleText : u"");
        const std::u16string_view value = ReportValue(list, item, i, 2);
        if (list.writeUnicode &&
            name.open.size() + value.size() * kLongestEntityChars + name.close.size() <= kReportLineKeptChars) {
            // No line this long can be cut: its pieces go straight to the output.
            output.AppendUtf16Le(name.open);
            WriteEscapedMarkup(value, kLineFeedReference, output);
            output.AppendUtf16Le(name.close);
            continue;
        }
        line.clear();
        line += name.open;
        AppendEscapedMarkup(value, line, kLineFeedReference);
        line += name.close;
        CutToReportLine(line);
        WriteText(list, output, line);
    }
    WriteText(list, output, u"</item>\r\n");
    return output.EndRecord();
}

void WriteXmlHeader(ItemList& list, ReportOutput& output) {
    WriteText(list, output, u"<?xml version=\"1.0\" ?>\r\n");
    WriteRootLine(list, output, u"<" + RootName(list) + u">\r\n");
    output.EndRecord();
}

void WriteXmlFooter(ItemList& list, ReportOutput& output) {
    WriteRootLine(list, output, u"</" + RootName(list) + u">\r\n");
    output.EndRecord();
}
