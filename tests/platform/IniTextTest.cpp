// The POSIX profile writer's text model: a write changes one line and keeps
// everything else of a hand-kept file.
#include <gtest/gtest.h>

#include <string>

#include "platform/IniText.h"

using platform::IniText;

namespace {

IniText Parsed(const std::string& bytes) {
    IniText ini;
    ini.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return ini;
}

}  // namespace

TEST(IniText, ChangesOnlyTheLinesConcerned) {
    IniText ini = Parsed(
        "; translation for testing\n"
        "[general]\n"
        "rtl=0\n"
        "; a note about the charset\n"
        "\n"
        "[strings]\n"
        "8=Liste\n");
    ini.Set(u"GENERAL", u"rtl", u"1");           // replaced in place, the key keeps its spelling
    ini.Set(u"general", u"charset", u"utf-8");    // added after the section's last line, before the blank one
    ini.Set(u"menu_102", u"70001", u"&Datei");     // a new section at the end
    EXPECT_TRUE(ini.RemoveKey(u"Strings", u"8"));
    EXPECT_FALSE(ini.RemoveKey(u"strings", u"8"));
    EXPECT_EQ(ini.Serialize(),
              "; translation for testing\n"
              "[general]\n"
              "rtl=1\n"
              "; a note about the charset\n"
              "charset=utf-8\n"
              "\n"
              "[strings]\n"
              "[menu_102]\n"
              "70001=&Datei\n");
}

TEST(IniText, KeepsLineEndsAndByteOrderMark) {
    IniText ini = Parsed("\xEF\xBB\xBF[a]\r\nk=v\r\n");
    ini.Set(u"a", u"n", u"\u00FC");
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF[a]\r\nk=v\r\nn=\xC3\xBC\r\n");
}

TEST(IniText, RemovesWholeSectionsAndIgnoresComments) {
    IniText ini = Parsed("[a]\nk=1\n;k=commented\n[b]\nk=2\n[A]\nk=3\n");
    std::u16string value;
    EXPECT_TRUE(ini.Find(u"b", u"k", value));
    EXPECT_EQ(value, u"2");
    EXPECT_FALSE(ini.Find(u"a", u";k", value));   // a comment line is no key
    EXPECT_TRUE(ini.RemoveSection(u"a"));   // both sections of that name go
    EXPECT_EQ(ini.Serialize(), "[b]\nk=2\n");
}

TEST(IniText, UnquotesOnlyMatchingOuterQuotes) {
    struct Case { std::u16string raw, value; } cases[] = {
        {u"  \"a\"b\"  ", u"a\"b"}, {u"'x'", u"x"}, {u"\"", u"\""}, {u"\"\"", u""},
        {u"\"x'", u"\"x'"}, {u"\"\"x\"\"", u"\"x\""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::UnquoteProfileValue(c.raw), c.value);
}
