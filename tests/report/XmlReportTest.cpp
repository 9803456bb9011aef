// The XML format, byte for byte, and element names.

#include <gtest/gtest.h>

#include <string>

#include "i18n/LanguageFile.h"
#include "report/XmlReport.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

TEST(XmlReport, DocumentOfItems) {
    FakeItemList list;
    list.ShowColumns({2, 11, 0});
    list.Add({{2, u"http://x/?a=1&b=\"2\"<>"}, {11, u"it's"}, {0, u""}});
    list.Add({{2, u"two\nlines"}});
    std::u16string expected = u"<?xml version=\"1.0\" ?>\r\n"
                              u"<safari_cache_list>\r\n"
                              u"<item>\r\n"
                              u"<url>http://x/?a=1&amp;b=&quot;2&quot;&lt;&gt;</url>\r\n"
                              u"<cache-control>it's</cache-control>\r\n"
                              u"<filename></filename>\r\n"
                              u"</item>\r\n"
                              u"<item>\r\n"
                              u"<url>two&#10;lines</url>\r\n"   // a line feed stays a line feed, as XML
                              u"<cache-control></cache-control>\r\n"
                              u"<filename></filename>\r\n"
                              u"</item>\r\n"
                              u"</safari_cache_list>\r\n";
    EXPECT_EQ(RunReport(list, ReportFormat::Xml), kUtf16Bom + Utf16Bytes(expected));
}

TEST(XmlReport, EmptyListAndTranslatedTitlesKeepBuiltInNames) {
    ScratchFolder folder;
    WriteFileBytes(folder / "lang.ini", "[strings]\r\n8=Liste\r\n1010=Verweis\r\n");
    GetLanguageFile().Load(ToWide(folder / "lang.ini"));
    FakeItemList list;
    list.ShowColumns({9});
    std::string empty = RunReport(list, ReportFormat::Xml);
    list.Add({{9, u"r"}});
    std::string one = RunReport(list, ReportFormat::Xml);
    std::string tab = RunReport(list, ReportFormat::TabDelimited);
    GetLanguageFile().Load(ToWide(folder / "none.ini"));

    EXPECT_EQ(empty, kUtf16Bom + Utf16Bytes(u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n</safari_cache_list>\r\n"));
    EXPECT_EQ(one, kUtf16Bom + Utf16Bytes(u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n"
                                          u"<item>\r\n<referrer>r</referrer>\r\n</item>\r\n</safari_cache_list>\r\n"));
    EXPECT_EQ(tab, kUtf16Bom + Utf16Bytes(u"Verweis\t\r\nr\t\r\n"));   // the display title is translated
}

TEST(MakeXmlName, ReplacesSeparatorsAndLowersAsciiCapitals) {
    EXPECT_EQ(MakeXmlName(u"Last Modified Time"), u"last_modified_time");
    EXPECT_EQ(MakeXmlName(u"Cache-Control"), u"cache-control");
    EXPECT_EQ(MakeXmlName(u"a\\b/c(d) E"), u"a_b_c_d__e");
    EXPECT_EQ(MakeXmlName(u"\u00C4rger 1.X"), u"\u00C4rger_1.x");   // non-ASCII letters pass unchanged
    EXPECT_EQ(MakeXmlName(std::u16string(300, u'A')), std::u16string(255, u'a'));
}

TEST(MakeXmlName, AlwaysMakesANameXmlAllows) {
    const struct Case { std::u16string title, name; } cases[] = {
        {u"9lives", u"_9lives"},
        {u"-x", u"_-x"},
        {u"", u"_"},
        {u"a<b>&c\"d'e=f", u"a_b__c_d_e_f"},
        {u"ns:name", u"ns_name"},
        {u"tab\there\x01", u"tab_here_"},
        {u"\U00010000ok\xD800", u"\U00010000ok_"},   // a pair may stand in a name; a lone half may not
        {u"\u00B7dot", u"_\u00B7dot"},                 // may follow, not begin
        {u"_" + std::u16string(253, u'x') + u"\U00010000", u"_" + std::u16string(253, u'x')},   // 255 at most, no half
    };
    for (const Case& c : cases) EXPECT_EQ(MakeXmlName(c.title), c.name) << c.title.size();
}

// An element line keeps 8191 characters with its closing tag and line end;
// its value's references and pairs are never cut in the middle: around that
// length, values of references and of plain characters give the same lines
// however the writer builds them.
TEST(XmlReport, ElementLinesAreCutAt8191Characters) {
    struct Case {
        std::u16string value;
        std::u16string line;   // the element line, cut
    };
    auto quotes = [](std::size_t n) {
        std::u16string text;
        for (std::size_t i = 0; i < n; ++i) text += u"&quot;";
        return text;
    };
    const Case cases[] = {
        {std::u16string(1363, u'"'), u"<url>" + quotes(1363) + u"</url>\r\n"},   // 8191 exactly
        {std::u16string(1364, u'"'), u"<url>" + quotes(1363) + u"</url>\r\n"},   // no 1364th whole
        {std::u16string(8178, u'x'), u"<url>" + std::u16string(8178, u'x') + u"</url>\r\n"},
        {std::u16string(8179, u'x'), u"<url>" + std::u16string(8178, u'x') + u"</url>\r\n"},
        {std::u16string(8177, u'x') + u"\U0001F600", u"<url>" + std::u16string(8177, u'x') + u"</url>\r\n"},
        {std::u16string(100, u'x') + u"\n<", u"<url>" + std::u16string(100, u'x') + u"&#10;&lt;</url>\r\n"},
    };
    for (const Case& c : cases) {
        FakeItemList list;
        list.ShowColumns({2});
        list.Add({{2, c.value}});
        const std::u16string expected = u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n<item>\r\n" + c.line +
                                        u"</item>\r\n</safari_cache_list>\r\n";
        const std::string report = RunReport(list, ReportFormat::Xml);
        EXPECT_TRUE(report == kUtf16Bom + Utf16Bytes(expected)) << "value of " << c.value.size() << " characters";
    }
}
