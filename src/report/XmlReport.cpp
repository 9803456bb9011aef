#include "report/XmlReport.h"

#include <vector>

#include "Limits.h"
#include "report/ReportText.h"
#include "report/ValueText.h"

namespace {

// The root tag lines "<name>" and "</name>" with their line end fit in
// kXmlRootLineChars: the name keeps what room "</", ">" and CR LF leave.
constexpr std::size_t kRootNameChars = std::size_t(limits::kXmlRootLineChars) - 5;

std::u16string RootName(ItemList& list) {
    std::u16string name = MakeXmlName(list.GetXmlRootName());
    name.resize(WholeCharacters(name, kRootNameChars));
    return name;
}

// Whether `c` may start an XML 1.0 name (within the Basic Multilingual
// Plane; ':' is left out, as a namespace reader takes it for a prefix).
bool IsNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}
// Whether `c` may stand in an XML 1.0 name after its first character.
bool IsNameCharacter(char16_t c) {
    return IsNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// Appends the XML element name made of `title` (see MakeXmlName).
void AppendXmlName(std::u16string& out, std::u16string_view title) {
    const std::size_t start = out.size();
    if (title.empty() || !(IsNameStart(title[0]) || (title[0] >= 0xD800 && title[0] <= 0xDB7F))) out += u'_';
    out.append(title.substr(0, WholeCharacters(title, std::size_t(limits::kXmlNameChars) - (out.size() - start))));
    char16_t* name = &out[start];
    for (std::size_t i = 0, n = out.size() - start; i < n; ++i) {
        const char16_t c = name[i];
        if (c >= u'A' && c <= u'Z') {
            name[i] = char16_t(c + (u'a' - u'A'));
        } else if (c >= 0xD800 && c <= 0xDB7F && i + 1 < n && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            ++i;   // a pair for U+10000..U+EFFFF, which names may hold
        } else if (!IsNameCharacter(c)) {
            name[i] = u'_';   // spaces, slashes, parentheses, markup, controls, lone surrogates
        }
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
        if (list.writeUnicode && name.open.size() + value.size() * kLongestReplacementChars + name.close.size() <=
                                     kReportLineKeptChars) {
            // No line this long can be cut: its pieces go straight to the output.
            output.AppendUtf16Le(name.open);
            WriteRuledText(output, value, TextRule::Xml);
            output.AppendUtf16Le(name.close);
            continue;
        }
        // The value takes the room the tags leave: a long one loses its end, never its closing tag.
        line.assign(name.open);
        const std::size_t tags = name.open.size() + name.close.size();
        AppendRuledText(line, value, TextRule::Xml, tags < kReportLineKeptChars ? kReportLineKeptChars - tags : 0);
        line += name.close;
        WriteText(list, output, line);
    }
    WriteText(list, output, u"</item>\r\n");
    return output.EndRecord();
}

void WriteXmlHeader(ItemList& list, ReportOutput& output) {
    WriteText(list, output, u"<?xml version=\"1.0\" ?>\r\n");
    WriteText(list, output, u"<" + RootName(list) + u">\r\n");
    output.EndRecord();
}

void WriteXmlFooter(ItemList& list, ReportOutput& output) {
    WriteText(list, output, u"</" + RootName(list) + u">\r\n");
    output.EndRecord();
}
