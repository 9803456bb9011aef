#include "report/XmlReport.h"

#include "report/HtmlReport.h"
#include "report/ReportWriter.h"

namespace {

constexpr std::size_t kNameChars = 255;       // the 256-character name buffer
constexpr std::size_t kRootLineChars = 255;   // the root tag lines' limit

std::u16string RootName(ItemList& list) { return MakeXmlName(list.GetXmlRootName()); }

void WriteRootLine(ItemList& list, ReportOutput& output, std::u16string line) {
    if (line.size() > kRootLineChars) line.resize(kRootLineChars);
    WriteText(list, output, line);
}

}  // namespace

std::u16string MakeXmlName(std::u16string_view title) {
    std::u16string name(title.substr(0, kNameChars));
    for (char16_t& c : name) {
        if (c == u' ' || c == u'\\' || c == u'/' || c == u'(' || c == u')')
            c = u'_';
        else if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
    }
    return name;
}

bool WriteXmlItem(ItemList& list, ReportOutput& output, const ListItem* item) {
    WriteText(list, output, u"<item>\r\n");
    // One value and one line buffer for all cells: the line is rebuilt in
    // place rather than concatenated from temporaries.
    std::u16string value;
    std::u16string line;
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        EscapeMarkup(ReportValue(list, item, i, 2), value, u"&#10;");
        const std::u16string name = MakeXmlName(list.reportColumns[list.displayOrder[i]].title);
        line.clear();
        line += u'<';
        line += name;
        line += u'>';
        line += value;
        line += u"</";
        line += name;
        line += u">\r\n";
        CutToReportLine(line);
        WriteText(list, output, line);
    }
    WriteText(list, output, u"</item>\r\n");
    return output.EndRecord();
}

void ItemList::WriteXmlHeader(ReportOutput& output) {
    WriteText(*this, output, u"<?xml version=\"1.0\" ?>\r\n");
    WriteRootLine(*this, output, u"<" + RootName(*this) + u">\r\n");
    output.EndRecord();
}

void ItemList::WriteXmlFooter(ReportOutput& output) {
    WriteRootLine(*this, output, u"</" + RootName(*this) + u">\r\n");
    output.EndRecord();
}
