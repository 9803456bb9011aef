/*
 * Checks that the settings and language files are named after the program. The program's last
 * extension, if any, is dropped, and ".cfg" or "_lng.ini" is put in its place. Both files land in
 * the program's own folder.
 */
#include <gtest/gtest.h>

#include "i18n/LanguageFile.h"
#include "platform/ConfigPaths.h"
#include "settings/ConfigStore.h"

TEST(ConfigPaths, ReplaceTheExtensionOfTheProgramName) {
    // Each row pairs a program path with its two expected names. In "drove.mark.exe" only the last
    // extension goes, and a name with no extension just gets the suffix added.
    struct Case { std::u16string program, config, language; } cases[] = {
        {u"C:\\Tools\\drovemark.exe", u"C:\\Tools\\drovemark.cfg", u"C:\\Tools\\drovemark_lng.ini"},
        {u"C:\\Tools\\drove.mark.exe", u"C:\\Tools\\drove.mark.cfg", u"C:\\Tools\\drove.mark_lng.ini"},
        {u"C:\\Tools\\drovemark", u"C:\\Tools\\drovemark.cfg", u"C:\\Tools\\drovemark_lng.ini"},
        // A dot in a folder name is no extension: the file stays beside the program.
        {u"C:\\v1.2\\drovemark", u"C:\\v1.2\\drovemark.cfg", u"C:\\v1.2\\drovemark_lng.ini"},
        {u"/opt/v1.2/drovemark", u"/opt/v1.2/drovemark.cfg", u"/opt/v1.2/drovemark_lng.ini"},
        {u"drovemark.exe", u"drovemark.cfg", u"drovemark_lng.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigFilePath(c.program), c.config);
        EXPECT_EQ(LanguageFilePath(c.program), c.language);
    }
}

TEST(ConfigPaths, BothFilesShareOneFolder) {
    // Without an argument, both paths are built from the running program itself.
    const std::u16string settings = ConfigFilePath(), language = LanguageFilePath();
    ASSERT_FALSE(settings.empty());
    ASSERT_FALSE(language.empty());
    // The folder is everything before the last backslash or slash, so either separator style gives
    // the same comparison.
    auto folder = [](const std::u16string& p) { return p.substr(0, p.find_last_of(u"\\/")); };
    EXPECT_EQ(folder(settings), folder(language));
    EXPECT_EQ(settings.substr(settings.size() - 4), u".cfg");
    EXPECT_EQ(language.substr(language.size() - 8), u"_lng.ini");
}
