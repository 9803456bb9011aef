// The form in which Windows' file functions are given a path: the path as it
// is while its full form is short, the long-path form once it is not; and the
// profile functions, which take no long path in any form, refusing one.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/PathForm.h"
#include "platform/Profile.h"
#include "platform/win32/WideCast.h"
#include "support/TestFiles.h"

namespace {

std::u16string CurrentFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(DWORD(folder.size()), folder.data()));
    return U(folder.c_str());
}

}  // namespace

TEST(SystemPathForm, TheLongPathFormOnlyForAPathWhoseFullFormNeedsIt) {
    const std::u16string x300(300, u'x');
    const std::u16string here = CurrentFolder();
    ASSERT_LT(here.size(), 200u);
    // A full path of 247 characters is the longest a folder can have in the classic form.
    const std::u16string d244(244, u'd');
    const struct {
        const char* what;
        std::u16string path;
        std::u16string form;
    } cases[] = {
        {"short full path", u"C:\\short\\Cache.db", u"C:\\short\\Cache.db"},
        {"short relative path", u"sub\\Cache.db", u"sub\\Cache.db"},
        {"247 characters", u"C:\\" + d244, u"C:\\" + d244},
        {"248 characters", u"C:\\" + d244 + u"d", u"\\\\?\\C:\\" + d244 + u"d"},
        {"long full path", u"C:\\" + x300 + u"\\Cache.db", u"\\\\?\\C:\\" + x300 + u"\\Cache.db"},
        {"slashes and dot segments", u"C:/a/../" + x300 + u"/./Cache.db", u"\\\\?\\C:\\" + x300 + u"\\Cache.db"},
        {"long relative path", x300 + u"\\Cache.db", u"\\\\?\\" + here + u"\\" + x300 + u"\\Cache.db"},
        {"long network path", u"\\\\server\\share\\" + x300, u"\\\\?\\UNC\\server\\share\\" + x300},
        {"already in the long-path form", u"\\\\?\\C:\\" + x300, u"\\\\?\\C:\\" + x300},
        {"empty", u"", u""},
    };
    for (const auto& c : cases) EXPECT_TRUE(platform::SystemPathForm(c.path) == c.form) << c.what;

    // Longer than the long-path form takes: refused, never cut.
    SetLastError(0);
    EXPECT_EQ(platform::SystemPathForm(u"C:\\" + std::u16string(32764, u'y')), u"");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(platform::SystemPathForm(u"C:\\" + std::u16string(32759, u'y')).size(), 32766u);
}

TEST(ProfileFileReachable, AProfileFileAtALongPathIsNeitherReadNorWritten) {
    testsupport::ScratchFolder dir;
    const testsupport::CutPath path = testsupport::LongPathWithDecoy(dir.path(), ".cfg");
    testsupport::WriteFileBytes(path.full, "[General]\r\nKey=long\r\n");
    testsupport::WriteFileBytes(path.decoy, "[General]\r\nKey=decoy\r\n");
    const std::u16string file = testsupport::ToWide(path.full);
    EXPECT_FALSE(platform::ProfileFileReachable(file.c_str()));
    EXPECT_TRUE(platform::ProfileFileReachable(testsupport::ToWide(path.decoy).c_str()));

    char16_t value[32] = u"?";
    EXPECT_EQ(platform::ProfileReadString(u"General", u"Key", u"none", value, 32, file.c_str()), 4u);
    EXPECT_EQ(std::u16string(value), u"none");
    EXPECT_EQ(platform::ProfileReadInt(u"General", u"Key", 7, file.c_str()), 7);
    EXPECT_FALSE(platform::ProfileWriteString(u"General", u"Key", u"written", file.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(testsupport::ReadFileBytes(path.full), "[General]\r\nKey=long\r\n");
    EXPECT_EQ(testsupport::ReadFileBytes(path.decoy), "[General]\r\nKey=decoy\r\n");
}
