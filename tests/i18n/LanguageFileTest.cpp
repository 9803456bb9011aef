// The language file: what it translates, what it leaves alone, and its general settings.
#include <gtest/gtest.h>

#include <string>

#include "i18n/GetString.h"
#include "i18n/LanguageFile.h"
#include "i18n/StringIds.h"
#include "platform/Profile.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::Utf16File;
using testsupport::WriteFileBytes;

namespace {

// ASCII only, so the narrow file reads the same as ANSI (Windows) and as UTF-8 (POSIX).
const char kTranslation[] =
    "[General]\r\n"
    "RTL=2\r\n"
    "TranslatorName=Ana\r\n"
    "[Strings]\r\n"
    "8=Liste\r\n"
    "1003=\"Adresse \"\r\n"
    "1004=\r\n"
    "601=Cache-Datenbank\r\n";

// Copies each char into one UTF-16 code unit, so it matches the narrow text only for ASCII input
// such as kTranslation; the wide file is built from it so both files hold the same keys.
std::u16string Widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// GetLanguageFile hands out one shared object, so TearDown loads an empty path after each test to
// drop any translation; the next test's built-in expectations, such as "%d item(s)", depend on it.
class LanguageFileTest : public testing::Test {
protected:
    void TearDown() override { GetLanguageFile().Load(u""); }
    // Copies GetString's pointer into a u16string so EXPECT_EQ compares the characters, not the
    // addresses.
    std::u16string Text(std::int32_t id) { return GetString(id); }
};

}  // namespace

TEST_F(LanguageFileTest, TranslatesExactlyTheStringsItNames) {
    ScratchFolder dir;
    WriteFileBytes(dir / "narrow_lng.ini", kTranslation);
    // Only the UTF-16 file adds key 1005 with non-ASCII characters; the narrow file could not
    // carry them the same way on Windows and POSIX.
    WriteFileBytes(dir / "wide_lng.ini", Utf16File(Widened(kTranslation) + u"1005=Serveur \u00E9\u2603\r\n"));
    for (const char* name : {"narrow_lng.ini", "wide_lng.ini"}) {
        SCOPED_TRACE(name);
        GetLanguageFile().Load(ToWide(dir / name));
        EXPECT_EQ(Text(kStrReportTitle), u"Liste");
        // The file holds 1003="Adresse ", so the quotes are removed and the trailing space kept.
        EXPECT_EQ(Text(kStrColumnUrl), u"Adresse ") << "quotes removed, the space inside kept";
        EXPECT_EQ(Text(kStrColumnContentLength), u"Content Length") << "an empty value is no translation";
        EXPECT_EQ(Text(kStrColumnFilename), u"Filename") << "a string the file does not name";
        EXPECT_EQ(Text(kStrCacheDbFilter), u"Cache-Datenbank") << "a string only the file has";
        EXPECT_EQ(Text(kStrAllFilesFilter), u"");
        // Adding kBuiltInString to an id asks for the built-in text; id 601 exists only in the
        // file, so its built-in text on the next line is empty.
        EXPECT_EQ(Text(kStrReportTitle + kBuiltInString), u"Safari Cache List") << "built-in text is never translated";
        EXPECT_EQ(Text(kStrCacheDbFilter + kBuiltInString), u"");
        // The file says RTL=2, and rtl stays 0.
        EXPECT_EQ(GetLanguageFile().rtl, 0) << "only 1 means right-to-left";
        EXPECT_EQ(GetLanguageFile().translatorName, u"Ana");
    }
    // Runs after the loop, so it sees the wide file, the last one loaded.
    EXPECT_EQ(Text(kStrColumnServerName), u"Serveur \u00E9\u2603");
}

TEST_F(LanguageFileTest, GeneralSettingsAndTheirLimits) {
    ScratchFolder dir;
    const std::string charset70(70, 'c');
    const std::string url300(300, 'u');
    // Written under a lower-case "[general]" header with lower-case keys, so section and key names
    // match without regard to case. The expected lengths show the limits: charset 70 gives 62,
    // name 80 gives 62, URL 300 gives 254.
    WriteFileBytes(dir / "g_lng.ini", "[general]\nrtl=1\ncharset=" + charset70 + "\nTranslatorName=" +
                                          std::string(80, 'n') + "\nTranslatorURL=" + url300 + "\n");
    GetLanguageFile().Load(ToWide(dir / "g_lng.ini"));
    const LanguageFile& language = GetLanguageFile();
    EXPECT_EQ(language.path, ToWide(dir / "g_lng.ini"));
    EXPECT_EQ(language.rtl, 1);
    EXPECT_EQ(language.charset, std::u16string(62, u'c'));
    EXPECT_EQ(language.translatorName, std::u16string(62, u'n'));
    EXPECT_EQ(language.translatorUrl, std::u16string(254, u'u'));

    // `language` is a reference to the shared object, so it shows the reset after a failed load:
    // empty path and charset, rtl 0, built-in texts.
    GetLanguageFile().Load(ToWide(dir / "missing_lng.ini"));
    EXPECT_TRUE(language.path.empty());
    EXPECT_EQ(language.rtl, 0);
    EXPECT_TRUE(language.charset.empty());
    EXPECT_EQ(Text(kStrReportTitle), u"Safari Cache List");
}

TEST_F(LanguageFileTest, ALoadedFileReplacesTextsFoundBefore) {
    ScratchFolder dir;
    // The pointer is taken before Load and read again at the end, so Load must leave texts handed
    // out earlier readable.
    const char16_t* before = GetString(kStrItemCount);
    EXPECT_EQ(std::u16string(before), u"%d item(s)");
    WriteFileBytes(dir / "l_lng.ini", "[strings]\n4=%d Eintraege\n");
    GetLanguageFile().Load(ToWide(dir / "l_lng.ini"));
    EXPECT_EQ(Text(kStrItemCount), u"%d Eintraege");
    EXPECT_EQ(std::u16string(before), u"%d item(s)") << "a text handed out earlier stays valid";
}

TEST_F(LanguageFileTest, KeysAreReadAndFilledInTheCurrentSection) {
    ScratchFolder dir;
    WriteFileBytes(dir / "k_lng.ini", "[menu_102]\n40001=&Speichern\n40002=\n");
    LanguageFile& language = GetLanguageFile();
    language.Load(ToWide(dir / "k_lng.ini"));
    // The file names "[menu_102]"; the upper-case section still finds its keys. IdKey(40001) is
    // the same key as u"40001".
    language.section = u"MENU_102";
    std::u16string text;
    EXPECT_TRUE(language.ReadKey(IdKey(40001), text));
    EXPECT_EQ(text, u"&Speichern");
    EXPECT_FALSE(language.ReadKey(u"40002", text)) << "empty is missing";
    EXPECT_FALSE(language.ReadKey(u"40003", text));

    // The false flag writes only a key that is missing or empty; each call still returns true,
    // even when the translated value is kept.
    EXPECT_TRUE(language.WriteKeyIfEmpty(u"40001", u"&Save", false));   // translated: kept
    EXPECT_TRUE(language.WriteKeyIfEmpty(u"40002", u"E&xit", false));   // empty: filled
    EXPECT_TRUE(language.WriteKeyIfEmpty(u"40003", u"&About", false));  // missing: added
    language.section = u"general";
    EXPECT_TRUE(language.WriteKeyIfEmpty(u"Version", u"1.0", false));
    // With true the value is replaced; it is then read back as "version", in another letter case.
    EXPECT_TRUE(language.WriteKeyIfEmpty(u"Version", u"2.0", true));    // always: replaced
    language.section = u"menu_102";
    for (auto [key, value] : {std::pair{u"40001", u"&Speichern"}, {u"40002", u"E&xit"}, {u"40003", u"&About"}}) {
        EXPECT_TRUE(language.ReadKey(key, text));
        EXPECT_EQ(text, value);
    }
    language.section = u"general";
    EXPECT_TRUE(language.ReadKey(u"version", text));
    EXPECT_EQ(text, u"2.0");
}

TEST_F(LanguageFileTest, TheFileIsReadOnceUntilItIsLoadedAgain) {
    // The file is rewritten after Load: lookups of every section still give
    // what it held when loaded, for strings not looked up before as well.
    ScratchFolder dir;
    const auto path = dir / "once_lng.ini";
    WriteFileBytes(path, "[general]\ncharset=one\n[strings]\n8=Liste\n1003=Adresse\n[menu_102]\n40001=Eins\n");
    LanguageFile& language = GetLanguageFile();
    language.Load(ToWide(path));
    EXPECT_EQ(Text(kStrReportTitle), u"Liste");
    // The rewrite after Load is never read: each lookup below still sees the first contents,
    // including key 1005, which only the new file has.
    WriteFileBytes(path, "[general]\ncharset=two\n[strings]\n8=List2\n1003=Address2\n1005=Server2\n"
                         "[menu_102]\n40001=Zwei\n");
    EXPECT_EQ(Text(kStrColumnUrl), u"Adresse");
    EXPECT_EQ(Text(kStrColumnServerName), u"Server Name") << "a key the file did not have when loaded";
    language.section = u"menu_102";
    std::u16string text;
    EXPECT_TRUE(language.ReadKey(u"40001", text));
    EXPECT_EQ(text, u"Eins");
    // With the file gone, lookups still succeed from what Load read.
    std::filesystem::remove(path);
    EXPECT_TRUE(language.ReadKey(u"40001", text)) << "nor is a missing file looked for again";

    // Loading it again reads it again.
    WriteFileBytes(path, "[general]\ncharset=three\n[strings]\n1003=Address3\n");
    language.Load(ToWide(path));
    EXPECT_EQ(language.charset, u"three");
    EXPECT_EQ(Text(kStrColumnUrl), u"Address3");
    // The third file lacks key 8, so the earlier "Liste" is gone and the built-in title returns.
    EXPECT_EQ(Text(kStrReportTitle), u"Safari Cache List");
}

TEST(IdKey, IsSignedDecimalText) {
    // The literal 2147483648 does not fit an int, so the minimum is written as -2147483647 - 1.
    struct Case { std::int32_t id; std::u16string key; } cases[] = {
        {0, u"0"}, {8, u"8"}, {70001, u"70001"}, {-1, u"-1"}, {-2147483647 - 1, u"-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(IdKey(c.id), c.key);
}
