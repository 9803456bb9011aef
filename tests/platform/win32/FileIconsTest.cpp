// The file-type icon of a derived file name: asked once per extension, the
// answer is the one the shell gives for each name itself.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/FileIcons.h"

namespace {
// The shell's own answer for `name`, asked the long way (an icon made and released).
int ShellIconIndex(const wchar_t* name) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(name, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES)) return 0;
    if (info.hIcon) DestroyIcon(info.hIcon);
    return info.iIcon;
}
}  // namespace

TEST(SmallIconIndex, AnswersAsTheShellDoesForEveryNameWhateverWasAskedBefore) {
    // Names that share an extension in other letter case, and ones that do not.
    const wchar_t* names[] = {L"logo.png",  L"LOGO.PNG", L"readme.txt", L"notes.TXT", L"page.htm",  L"page.html",
                              L"noextension", L"archive.tar.gz", L"setup.exe", L"other.exe", L".htaccess", L"a.",
                              L"logo.png"};
    for (int round = 0; round < 2; ++round)
        for (const wchar_t* name : names)
            EXPECT_EQ(platform::SmallIconIndex(reinterpret_cast<const char16_t*>(name)), ShellIconIndex(name))
                << round << " " << std::wstring(name).size();
}
