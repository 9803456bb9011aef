// Values from a hostile cache through every format: none may forge a row, a
// field line, a record or markup, or make a report unreadable; long ones
// are cut in their text, never in the report's structure. And a hostile
// language file cannot put markup into an HTML report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "i18n/LanguageFile.h"
#include "platform/Text.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

namespace {

// Runs a whole batch report into memory and returns its bytes, or the text "<run failed>" when
// WriteBatchReportTo returns false, so a failed run makes the byte comparisons below fail instead
// of looking like an empty report. The flag is set on the output before the run, so each call
// chooses formula neutralisation on its own.
std::string Report(ItemList& list, ReportFormat format, bool neutraliseFormulas = false) {
    MemoryReportOutput output;
    output.neutraliseFormulas = neutraliseFormulas;
    return WriteBatchReportTo(list, output, format, true) ? output.bytes : "<run failed>";
}

// The records of an RFC 4180 text: fields separated by ",", records ended by
// CR LF; a field in double quotes holds anything, a doubled quote standing
// for one. False for what RFC 4180 does not allow: a quote inside a bare
// field, anything but a separator after a closing quote, a bare CR or LF,
// an unclosed quote.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
    records.clear();
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // A quoted field: characters are taken up to a lone quote, and a doubled quote adds one
        // quote and skips its second half, so "say ""hi""" in quotes yields say "hi".
        if (text[i] == '"') {
            for (++i;; ++i) {
                // Running out of text before the closing quote is the unclosed-quote case.
                if (i >= text.size()) return false;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        // Only the closing quote is skipped, so whatever follows it must pass the
                        // separator or CR LF checks below; anything else after a closing quote
                        // returns false there.
                        ++i;
                        break;
                    }
                } else {
                    field += text[i];
                }
            }
        } else {
            // A bare field stops at a separator, CR or LF, leaving a lone CR or LF for the
            // record-end check to reject.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') return false;
                field += text[i++];
            }
        }
        // The field is kept even when empty, so "\r\n" alone gives one record holding one empty
        // field, and ",," gives three empty fields.
        record.push_back(field);
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        // When i is at the end, compare sees fewer than two characters and differs from CR LF, so
        // text without a final CR LF returns false, as does a CR or LF without its partner.
        if (text.compare(i, 2, "\r\n") != 0) return false;
        i += 2;
        // A record is stored only once its CR LF is read, so every record, the last included, must
        // end in one.
        records.push_back(record);
        record.clear();
    }
    return true;
}

// The comma-delimited report is compared as narrow bytes, so expected values go through the same
// platform conversion.
std::string Ansi(std::u16string_view text) { return platform::WideToAnsi(text); }

// The UTF-16LE report's text, without its byte-order mark.
std::u16string Text(const std::string& bytes) {
    // Reading starts at byte 2 to skip the mark, takes each pair low byte first, and drops a lone
    // trailing byte through the i + 1 bound; bytes FF FE 41 00 give u"A".
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

std::size_t Count(std::u16string_view text, std::u16string_view piece) {
    std::size_t n = 0;
    // Searching again from at + 1 counts overlapping matches: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(piece); at != std::u16string_view::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::u16string Repeat(std::u16string_view piece, std::size_t n) {
    std::u16string text;
    for (std::size_t i = 0; i < n; ++i) text += piece;
    return text;
}

// A value whose second line starts with "=", which a spreadsheet could read as a formula if the
// line break began a new row.
const std::u16string kFormulaRow = u"nginx\r\n=cmd|' /C calc'!A0";
// A value whose second line has the shape of a text-report field line.
const std::u16string kForgedLine = u"nginx\r\nURL : http://forged.example/";

}  // namespace

// ---------------------------------------------------------------- comma-delimited: RFC 4180

TEST(HostileValues, CommaDelimitedQuotesByRfc4180) {
    // values and written are parallel: written[i] is the exact cell for values[i]. Only a comma,
    // quote, CR or LF makes a cell quoted; spaces, a tab or a leading "=" stay bare, and an empty
    // value writes nothing.
    const std::u16string values[] = {
        kFormulaRow, u"a\rb", u"a\nb", u"a,b", u"say \"hi\"", u"\"", u"text/html; charset=UTF-8",
        u" tab\there ", u"=1+2", u"",
    };
    const std::string written[] = {
        "\"nginx\r\n=cmd|' /C calc'!A0\"", "\"a\rb\"", "\"a\nb\"", "\"a,b\"", "\"say \"\"hi\"\"\"", "\"\"\"\"",
        "text/html; charset=UTF-8", " tab\there ", "=1+2", "",
    };
    FakeItemList list;
    // The expected header shows columns 4 and 0 titled "Server Name" and "Filename".
    list.ShowColumns({4, 0});
    std::string expected = "Server Name,Filename\r\n";
    for (std::size_t i = 0; i < std::size(values); ++i) {
        list.Add({{4, values[i]}, {0, u"f"}});
        expected += written[i] + ",f\r\n";
    }
    const std::string report = Report(list, ReportFormat::CommaDelimited);
    EXPECT_EQ(report, expected);

    // Read back, every row is one record of two fields holding the value.
    std::vector<std::vector<std::string>> records;
    ASSERT_TRUE(ParseCsv(report, records));
    // One record more than the values, for the header.
    ASSERT_EQ(records.size(), std::size(values) + 1);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(records[i + 1], (std::vector<std::string>{Ansi(values[i]), "f"}));
}

TEST(HostileValues, FormulasAreNeutralisedOnlyWhenAskedAndOnlyWhereSpreadsheetsLook) {
    struct Case {
        std::u16string value;
        std::string comma;          // the comma-delimited cell, neutralised
        std::u16string tab;         // the tab-delimited field, neutralised
    } cases[] = {
        {u"=1+2", "\"'=1+2\"", u"'=1+2"},
        {u"+1", "\"'+1\"", u"'+1"},
        {u"-1", "\"'-1\"", u"'-1"},
        {u"@SUM(A1)", "\"'@SUM(A1)\"", u"'@SUM(A1)"},
        {u"\t=x", "\"'\t=x\"", u"'\u2409=x"},
        {u"\r=x", "\"'\r=x\"", u"'\u240D=x"},
        {u"=a,\"b\"", "\"'=a,\"\"b\"\"\"", u"'=a,\"b\""},
        {u"a=b", "a=b", u"a=b"},
        {u"", "", u""},
    };
    // With neutralisation on, a value starting with =, +, -, @, tab or CR gets an apostrophe in
    // front, and the comma-delimited cell is then quoted: "=1+2" becomes "'=1+2" in quotes. Only
    // the first character counts, so "a=b" is untouched, and empty stays empty. In tab-delimited
    // the tab and CR after the apostrophe are written as U+2409 and U+240D.
    for (const Case& c : cases) {
        FakeItemList list;
        list.ShowColumns({4});
        list.Add({{4, c.value}});
        // Comma-delimited is bytes without a byte-order mark; tab-delimited is UTF-16 with one,
        // each line ending in a tab before CR LF.
        EXPECT_EQ(Report(list, ReportFormat::CommaDelimited, true), "Server Name\r\n" + c.comma + "\r\n");
        EXPECT_EQ(Report(list, ReportFormat::TabDelimited, true),
                  kUtf16Bom + Utf16Bytes(u"Server Name\t\r\n" + c.tab + u"\t\r\n"));
        // Off (the default), and in the formats no spreadsheet opens, the value stays as it is.
        std::vector<std::vector<std::string>> records;
        // Without the flag the cell reads back as the unchanged value.
        ASSERT_TRUE(ParseCsv(Report(list, ReportFormat::CommaDelimited), records));
        EXPECT_EQ(records.back(), std::vector<std::string>{Ansi(c.value)});
        // HTML, XML and the text block ignore the flag: the report is the same with it and
        // without.
        EXPECT_EQ(Report(list, ReportFormat::HtmlHorizontal, true), Report(list, ReportFormat::HtmlHorizontal));
        EXPECT_EQ(Report(list, ReportFormat::Xml, true), Report(list, ReportFormat::Xml));
        EXPECT_EQ(Report(list, ReportFormat::TextFile, true), Report(list, ReportFormat::TextFile));
    }
}

// ---------------------------------------------------------------- one record, one line

TEST(HostileValues, LineFormatsShowControlCharactersAsPictures) {
    struct Case {
        std::u16string value;
        std::u16string text;      // in a text block and tabular (the tab stays)
        std::u16string tab;       // in tab-delimited
    } cases[] = {
        {kForgedLine, u"nginx\u240D\u240AURL : http://forged.example/",
         u"nginx\u240D\u240AURL : http://forged.example/"},
        {u"a\tb", u"a\tb", u"a\u2409b"},
        {u"\x01\x1b[31m\x1f\x7f", u"\u2401\u241B[31m\u241F\u2421", u"\u2401\u241B[31m\u241F\u2421"},
        {u"\r", u"\u240D", u"\u240D"},
    };
    // CR, LF, the other C0 controls and DEL become Control Pictures (U+2400 plus the code, DEL as
    // U+2421), so no value can begin a line. A tab stays in the text block and tabular but becomes
    // U+2409 in tab-delimited, where it would split the field.
    for (const Case& c : cases) {
        FakeItemList list;
        list.ShowColumns({4, 0});
        list.Add({{4, c.value}, {0, u"f"}});
        // The text block frames each record with 50 "=" and pads each title to 18 characters
        // before ": ", so "Server Name       : " is 20 characters.
        const std::u16string separator(50, u'=');
        EXPECT_EQ(Text(Report(list, ReportFormat::TextFile)), separator + u"\r\nServer Name       : " + c.text +
                                                               u"\r\nFilename          : f\r\n" + separator +
                                                               u"\r\n\r\n");
        EXPECT_EQ(Text(Report(list, ReportFormat::TabDelimited)),
                  u"Server Name\tFilename\t\r\n" + c.tab + u"\tf\t\r\n");
        // A tabular cell is the pictured text cut or padded to 20 characters, with a space before
        // the next cell; the forged line, longer than 20, keeps only its first 20.
        std::u16string cell = c.text.substr(0, 20);
        cell.resize(20, u' ');
        EXPECT_EQ(Text(Report(list, ReportFormat::Tabular)), cell + u" f                    \r\n");
    }
}

// ---------------------------------------------------------------- XML well-formed, no lone surrogates

TEST(HostileValues, XmlHoldsOnlyWhatXmlAllows) {
    std::u16string controls;
    for (char16_t c = 0x01; c < 0x20; ++c) controls += c;
    // What XML must hold for each control: the tab as is, LF and CR as the references &#10; and
    // &#13;, every other one as its picture, so U+0001 becomes U+2401.
    std::u16string pictures;
    for (char16_t c = 0x01; c < 0x20; ++c) {
        if (c == u'\t') pictures += u"\t";
        else if (c == u'\n') pictures += u"&#10;";
        else if (c == u'\r') pictures += u"&#13;";
        else pictures += char16_t(0x2400 + c);
    }
    struct Case {
        std::u16string value;
        std::u16string element;
    } cases[] = {
        {controls, pictures},
        {u"a\uFFFEb\uFFFFc\x7F", u"a\uFFFDb\uFFFDc\x7F"},
        {u"<script>&\"'</script>", u"&lt;script&gt;&amp;&quot;'&lt;/script&gt;"},
        {u"x\xD800y\xDC00z\U0001F600", u"x\uFFFDy\uFFFDz\U0001F600"},
    };
    // U+FFFE and U+FFFF become U+FFFD while DEL stays; <, >, & and the double quote are escaped
    // but the apostrophe is not; a lone surrogate becomes U+FFFD while a full pair is kept.
    for (const Case& c : cases) {
        FakeItemList list;
        list.ShowColumns({4});
        list.Add({{4, c.value}});
        EXPECT_EQ(Text(Report(list, ReportFormat::Xml)), u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n<item>\r\n"
                                                      u"<server_name>" + c.element + u"</server_name>\r\n"
                                                      u"</item>\r\n</safari_cache_list>\r\n");
    }
}

TEST(HostileValues, NoFormatWritesALoneSurrogate) {
    // A lone high, a lone low, a valid pair, and a high surrogate as the last unit.
    const std::u16string value = u"a\xD800" u"b\xDC00" u"c\U0001F600\xDBFF";
    const std::u16string replaced = u"a\uFFFDb\uFFFDc\U0001F600\uFFFD";
    FakeItemList list;
    list.ShowColumns({4});
    list.Add({{4, value}});
    for (ReportFormat format : {ReportFormat::TextFile, ReportFormat::TabDelimited, ReportFormat::HtmlHorizontal,
                                ReportFormat::HtmlVertical, ReportFormat::Xml}) {
        const std::u16string text = Text(Report(list, format));
        EXPECT_NE(text.find(replaced), std::u16string::npos) << int(format);
        // Each high surrogate must be followed by a low one and is skipped with it; a low one met
        // any other way stands alone and fails the test.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
            const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
            if (high) {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) << int(format);
                ++i;
            } else {
                ASSERT_FALSE(low) << int(format) << " at " << i;
            }
        }
    }
    // The pair takes two of the tabular cell's 20 code units: 8 units of text, 12 of padding.
    std::u16string tabular = replaced;
    tabular.resize(20, u' ');
    EXPECT_EQ(Text(Report(list, ReportFormat::Tabular)), tabular + u" \r\n");
    EXPECT_EQ(Report(list, ReportFormat::CommaDelimited), "Server Name\r\n" + Ansi(replaced) + "\r\n");
}

// ---------------------------------------------------------------- the line cut cuts the value, never the record

TEST(HostileValues, LongValuesLoseTheirEndNeverTheirStructure) {
    // Each "&" escapes to five characters, so 1700 of them come to 8500, more than a line holds.
    const std::u16string ampersands(1700, u'&');
    const std::u16string tdStart = u"<td bgcolor=#FFFFFF nowrap>";
    const std::u16string verticalStart =
        u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Server Name</b><td bgcolor=#FFFFFF nowrap>";
    struct Case {
        ReportFormat format;
        std::u16string value;
        // In each case the line holds at most 8191 code units and is cut before an entity,
        // surrogate pair or added "&nbsp;" that would not fit whole. For XML, 8191 less 13 for
        // "<server_name>" and 16 for "</server_name>\r\n" leaves 8162 characters, so 8180 "u" lose
        // 18 and the ampersands keep 1632 whole "&amp;". In tab-delimited the pair after 8190 "a"
        // is dropped whole; in tabular 19 "x" and a pair need 21 units, so the pair goes and one
        // space pads to 20.
        std::u16string record;   // the record's line (or, for a text block, its value's line)
    } cases[] = {
        {ReportFormat::Xml, std::u16string(8180, u'u'),
         u"<server_name>" + std::u16string(8191 - 13 - 16, u'u') + u"</server_name>\r\n"},
        {ReportFormat::Xml, ampersands,
         u"<server_name>" + Repeat(u"&amp;", (8191 - 13 - 16) / 5) + u"</server_name>\r\n"},
        {ReportFormat::HtmlHorizontal, ampersands,
         u"<tr>" + tdStart + Repeat(u"&amp;", (8191 - tdStart.size()) / 5) + u"\r\n"},
        {ReportFormat::HtmlHorizontal, u" " + std::u16string(9000, u'x'),
         u"<tr>" + tdStart + u" " + std::u16string(8191 - tdStart.size() - 1 - 6, u'x') + u"&nbsp;\r\n"},
        {ReportFormat::HtmlVertical, ampersands,
         verticalStart + Repeat(u"&amp;", (8191 - verticalStart.size() - 2) / 5) + u"\r\n"},
        {ReportFormat::TextFile, std::u16string(9000, u'a'),
         u"Server Name       : " + std::u16string(8191 - 20 - 2, u'a') + u"\r\n"},
        {ReportFormat::TabDelimited, std::u16string(8190, u'a') + u"\U0001F600b",
         std::u16string(8190, u'a') + u"\t\r\n"},
        {ReportFormat::Tabular, std::u16string(19, u'x') + u"\U0001F600", std::u16string(19, u'x') + u"  \r\n"},
    };
    for (const Case& c : cases) {
        FakeItemList list;
        list.ShowColumns({4});
        list.Add({{4, c.value}});
        list.Add({{4, u"next"}});
        const std::u16string text = Text(Report(list, c.format));
        EXPECT_NE(text.find(c.record), std::u16string::npos) << "format " << int(c.format) << ", "
                                                              << c.value.size() << " characters";
        // As many lines as with a short value, the next record among them.
        FakeItemList shortList;
        shortList.ShowColumns({4});
        shortList.Add({{4, u"v"}});
        shortList.Add({{4, u"next"}});
        // The cut must not take the line break: the report has as many lines as with a short
        // value, and the next record is still there.
        EXPECT_EQ(Count(text, u"\r\n"), Count(Text(Report(shortList, c.format)), u"\r\n"))
            << "format " << int(c.format);
        EXPECT_NE(text.find(u"next"), std::u16string::npos) << "format " << int(c.format);
    }
}

TEST(HostileValues, LongCommaDelimitedCellsKeepTheirClosingQuote) {
    // 2 800 CJK characters take three bytes each in UTF-8; 5 000 quotes are
    // 10 000 doubled. Either way the cell must end in its closing quote and
    // the next row stay a row.
    const std::u16string values[] = {std::u16string(2800, u'\u4E2D') + u",", std::u16string(5000, u'"'),
                                     u"," + std::u16string(9000, u'x')};
    for (const std::u16string& value : values) {
        FakeItemList list;
        list.ShowColumns({4, 0});
        list.Add({{4, value}, {0, u"a"}});
        list.Add({{4, u"next"}, {0, u"b"}});
        const std::string report = Report(list, ReportFormat::CommaDelimited);
        std::vector<std::vector<std::string>> records;
        // Parsing only succeeds if the cut left the closing quote and no half of a doubled quote.
        ASSERT_TRUE(ParseCsv(report, records)) << value.size();
        ASSERT_EQ(records.size(), 3u) << value.size();
        const std::string whole = Ansi(value);
        const std::string& cell = records[1][0];
        // The cell read back is a start of the whole converted value.
        EXPECT_EQ(whole.compare(0, cell.size(), cell), 0) << "the cell is the value's start";
        EXPECT_EQ(records[1][1], "a");
        EXPECT_EQ(records[2], (std::vector<std::string>{"next", "b"}));
        // The written cell, quotes and doubled quotes included, fills its 8191
        // bytes but for less than one character (three bytes at most).
        const std::size_t lineStart = report.find("\r\n") + 2;
        // The cell's length in bytes: the second line's length less the 2 bytes of ",a".
        const std::size_t written = report.find("\r\n", lineStart) - lineStart - 2;   // without ",a"
        std::u16string quoted = u"\"";
        // The cell as written in full: quotes doubled and the whole enclosed in quotes; 5000
        // quotes make 10002 bytes.
        for (char16_t c : value) quoted += c == u'"' ? u"\"\"" : std::u16string(1, c);
        quoted += u'"';
        const std::size_t full = Ansi(quoted).size();
        // A cell that fits is whole; a longer one ends within three bytes of the 8191 limit, so
        // 8189 to 8191 bytes.
        if (full <= 8191)
            EXPECT_EQ(written, full);
        else
            EXPECT_TRUE(written <= 8191 && written + 3 > 8191) << written;
    }
}

// ---------------------------------------------------------------- a hostile language file

TEST(HostileLanguageFile, TitlesThatBeginLikeFormulasAreAlwaysText) {
    ScratchFolder folder;
    // Strings 1003 and 1005 title columns 2 and 4, the first starting with "@" and the second with
    // "-" and holding a comma.
    WriteFileBytes(folder / "lang.ini", "[strings]\r\n1003=@SUM(1+1)*cmd|' /C calc'!A0\r\n1005=-x,y\r\n");
    GetLanguageFile().Load(ToWide(folder / "lang.ini"));
    std::string comma, tab;
    {
        FakeItemList list;
        list.ShowColumns({2, 4});
        list.Add({{2, u"=u"}, {4, u"s"}});
        comma = Report(list, ReportFormat::CommaDelimited);
        tab = Report(list, ReportFormat::TabDelimited);
    }
    // Both reports are already held as strings when the language is loaded again from a name never
    // written to the folder.
    GetLanguageFile().Load(ToWide(folder / "none.ini"));
    // The values stay as they are: neutralising them is the user's choice.
    EXPECT_EQ(comma, "\"'@SUM(1+1)*cmd|' /C calc'!A0\",\"'-x,y\"\r\n=u,s\r\n");
    // The titles get the apostrophe though neutralisation is off, and "-x,y" is quoted in
    // comma-delimited only; the value "=u" is written unchanged.
    EXPECT_EQ(Text(tab), u"'@SUM(1+1)*cmd|' /C calc'!A0\t'-x,y\t\r\n=u\ts\t\r\n");
}

TEST(HostileLanguageFile, PutsNoMarkupIntoReports) {
    ScratchFolder folder;
    // The charset holds quotes and tags, string 6 replaces the credit text, string 8 the title,
    // and 1003 and 1005 the column titles.
    WriteFileBytes(folder / "lang.ini",
                   "[general]\r\ncharset=x'><script>alert(1)</script>\r\n"
                   "[strings]\r\n"
                   "6=<script>c</script>\r\n"
                   "8=</title><script>t</script>\r\n"
                   "1003=<img src=x onerror=u>\r\n"
                   "1005=A&B\tC\r\n");
    GetLanguageFile().Load(ToWide(folder / "lang.ini"));
    std::string horizontal, vertical, xml, tab;
    {
        FakeItemList list;   // made after the load: its titles are the translated ones
        // The page style comes from the loaded language file, so the charset reaches the page
        // frame.
        list.pageStyle = LanguageHtmlPageStyle();
        list.ShowColumns({2, 4});
        list.Add({{2, u"u"}, {4, u"s"}});
        horizontal = Report(list, ReportFormat::HtmlHorizontal);
        vertical = Report(list, ReportFormat::HtmlVertical);
        xml = Report(list, ReportFormat::Xml);
        tab = Report(list, ReportFormat::TabDelimited);
    }
    GetLanguageFile().Load(ToWide(folder / "none.ini"));

    const std::u16string title = u"&lt;/title&gt;&lt;script&gt;t&lt;/script&gt;";
    const std::u16string credit = u"&lt;script&gt;c&lt;/script&gt;";
    std::u16string homePage;
    // The link target is stored descrambled text, the same in every page frame.
    DescrambleText(StoredHomePage(), homePage);
    // No meta element: the charset is no plain name.
    const std::u16string start = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
                                 u"<html><head><title>" + title + u"</title></head>\r\n<body>\r\n <h3>" + title +
                                 u"</h3>\r\n<br><h4>" + credit + u" <a href=\"" + homePage +
                                 u"\" target=\"newwin\">Drovemark</a></h4><p>";
    // Header titles are escaped as values are; the tab in a title stays as a tab inside HTML.
    EXPECT_EQ(Text(horizontal), start + u"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                                        u"<th>&lt;img src=x onerror=u&gt;\r\n"
                                        u"<th>A&amp;B\tC\r\n"
                                        u"<tr><td bgcolor=#FFFFFF nowrap>u<td bgcolor=#FFFFFF nowrap>s\r\n"
                                        u"</table>\r\n\r\n</body></html>");
    EXPECT_EQ(Text(vertical), start + u"<table border=\"1\" cellpadding=\"5\">\r\n"
                                      u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>&lt;img src=x onerror=u&gt;</b>"
                                      u"<td bgcolor=#FFFFFF nowrap>u\r\n"
                                      u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>A&amp;B\tC</b><td bgcolor=#FFFFFF nowrap>s\r\n"
                                      u"</table><p>\r\n\r\n</body></html>");
    // XML names its elements by the built-in titles; a tab in a title is no field separator.
    EXPECT_EQ(Text(xml), u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n<item>\r\n<url>u</url>\r\n"
                         u"<server_name>s</server_name>\r\n</item>\r\n</safari_cache_list>\r\n");
    // Tab-delimited leaves the markup as plain text but pictures the tab so it cannot split the
    // header.
    EXPECT_EQ(Text(tab), u"<img src=x onerror=u>\tA&B\u2409C\t\r\nu\ts\t\r\n");
}
