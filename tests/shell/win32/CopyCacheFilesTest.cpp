// Copy Selected Cache Files (F4) from the main window: the selected rows'
// cached bodies copied from the last row up into the folder the dialog
// confirms, flat or in the web site's folders, on a copy of the real capture
// of today's cache and on a small database with clashing names; a folder
// that cannot be made; Cancel.

#include "shell/win32/MainWindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cache/FolderSnapshot.h"
#include "cachelist/CacheItem.h"
#include "cachelist/SafeFileName.h"
#include "cachelist/CacheFileCopy.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "resources/resource.h"

using namespace windowtest;
namespace fs = std::filesystem;

namespace {

constexpr wchar_t kDialogCaption[] = L"Copy Selected Files To...";

HWND FindCopyDialog() {
    std::vector<HWND> found = guitest::ThreadDialogs(kDialogCaption);
    return found.empty() ? nullptr : found.front();
}

// The texts of a dialog's static controls.
std::vector<std::u16string> StaticTexts(HWND dialog) {
    std::vector<std::u16string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = L"";
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Static") == 0) texts.push_back(guitest::WindowText(child));
    }
    return texts;
}

// The last-write time of a file (100-nanosecond intervals since 1601).
std::int64_t LastWriteTime(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.wstring().c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::int64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::int64_t Stamp(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{year, month, 0, day, hour, minute, second, 0};
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return (std::int64_t(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

class CopyCacheFilesTest : public MainWindowTest {
protected:
    // Opens the window on a copy of the real capture of today's cache
    // (../shared/fixtures/real/ios17_safari: rows in the -wal file, two
    // bodies in fsCachedData) and notes what the copy holds.
    void OpenOnCapture() {
        const fs::path source = testsupport::SharedPath("fixtures/real/ios17_safari");
        capture = folder / "capture";
        fs::create_directory(capture);
        for (const char* name : {"Cache.db", "Cache.db-wal", "Cache.db-shm"}) fs::copy_file(source / name, capture / name);
        fs::copy(source / "fsCachedData", capture / "fsCachedData", fs::copy_options::recursive);
        for (const auto& item : fs::recursive_directory_iterator(capture))
            fs::permissions(item.path(), fs::perms::owner_read | fs::perms::owner_write |
                                             (item.is_directory() ? fs::perms::owner_exec : fs::perms::none));
        captureBefore = snapshot::Take(capture);
        Open(u"/loadfile \"" + testsupport::ToWide(capture / "Cache.db") + u"\"");
        ASSERT_EQ(Rows(), 6);
    }

    const CacheItem& RowItem(int row) { return *static_cast<const CacheItem*>(app->list.ItemAtRow(row)); }
    // The rows of the items with these entry numbers, top to bottom.
    std::vector<int> RowsOf(std::initializer_list<std::int32_t> entries) {
        std::vector<int> rows;
        for (int row = 0; row < Rows(); ++row)
            for (std::int32_t entry : entries)
                if (RowItem(row).entryId == entry) rows.push_back(row);
        return rows;
    }
    void SelectAllRows() {
        Command(IDM_SELECT_ALL);
        Settle();
    }
    void SelectEntries(std::initializer_list<std::int32_t> entries) {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
        for (int row : RowsOf(entries)) ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
        Settle();
    }

    // Sets the copy options, runs the command and presses OK in its dialog.
    // With `warned`, the texts of the warning the command shows afterwards
    // are kept in `warning`.
    void CopyInto(const fs::path& target, std::int32_t siteDirs, std::int32_t modifiedTime, bool warned = false,
                  std::int32_t newNameIfExist = 1) {
        platform::CopyCut(testsupport::ToWide(target), app->options.copy.copyFilesFolder, 260);
        app->options.copy.newNameIfExist = newNameIfExist;
        app->options.copy.useWebSiteDirStructure = siteDirs;
        app->options.copy.updateModifiedTime = modifiedTime;
        warning.clear();
        guitest::WhenShown(FindCopyDialog, [this, warned](HWND dialog) {
            if (warned) AnswerWarning();
            guitest::Click(dialog, IDOK);
        });
        Command(IDM_COPY_CACHE_FILES);
    }
    // Keeps the texts of the program's next warning box in `warning` and closes it.
    void AnswerWarning() {
        guitest::WhenShown(
            [] {
                std::vector<HWND> found = guitest::ThreadDialogs(L"Drovemark");
                return found.empty() ? nullptr : found.front();
            },
            [this](HWND box) {
                for (const std::u16string& text : StaticTexts(box)) warning += text;
                SendMessageW(box, WM_COMMAND, IDOK, 0);
            });
    }
    // Waits until the copy, when it was to show a warning, has shown it.
    bool Warned() {
        return Pump([this] { return !warning.empty(); }, 2000);
    }

    // The body of an entry of the capture: its file in fsCachedData, or the
    // inline blob as the fixture script read it.
    std::string CaptureBody(std::int32_t entry) {
        if (entry == 1) return testsupport::ReadFileBytes(capture / "fsCachedData" / "A0C0E4C7-5449-4D66-B901-5BAEEC7D2E89");
        if (entry == 4) return testsupport::ReadFileBytes(capture / "fsCachedData" / "33A68DE5-BF77-4EA2-A5FD-93B92F7C247E");
        return testsupport::ReadFileBytes(testsupport::FixturePath("ios17_body_" + std::to_string(entry) + ".bin"));
    }

    // Every file below `root` but the copy's manifest, by its path relative
    // to it (with '/'), and its bytes. The manifest must be there, listing
    // each of them.
    static std::map<std::string, std::string> FilesBelow(const fs::path& root) {
        std::map<std::string, std::string> files;
        if (!fs::exists(root)) return files;
        for (const auto& item : fs::recursive_directory_iterator(root))
            if (item.is_regular_file())
                files[item.path().lexically_relative(root).generic_string()] = testsupport::ReadFileBytes(item.path());
        const auto manifest = files.find("manifest.csv");
        EXPECT_NE(manifest, files.end()) << "the copy wrote no manifest";
        if (manifest == files.end()) return files;
        std::string listed = manifest->second;   // its paths in the system's form: '\\' between folders
        std::replace(listed.begin(), listed.end(), '\\', '/');
        files.erase(manifest);
        for (const auto& [name, bytes] : files)
            EXPECT_NE(listed.find("," + name + ","), std::string::npos) << name << " is not in the manifest";
        return files;
    }
    // Every file of the scratch folder lies in the capture or below `out`; the capture is as it was.
    void ExpectOnlyTheFolderWritten(const fs::path& out) {
        for (const auto& item : fs::recursive_directory_iterator(folder.path())) {
            if (!item.is_regular_file()) continue;
            const std::string inCapture = item.path().lexically_relative(capture).generic_string();
            const std::string inOut = item.path().lexically_relative(out).generic_string();
            EXPECT_TRUE(inCapture.rfind("..", 0) != 0 || inOut.rfind("..", 0) != 0) << item.path().string();
        }
        EXPECT_TRUE(snapshot::Take(capture) == captureBefore) << "the cache's files changed";
    }

    fs::path capture;
    snapshot::Snapshot captureBefore;
    std::u16string warning;
    guitest::Watchdog watchdog;
};

}  // namespace

TEST_F(CopyCacheFilesTest, FlatCopyOfTheSelectedRowsOfTheRealCaptureHasTheCachesBodies) {
    OpenOnCapture();
    SelectEntries({1, 3, 4, 6});   // both bodies kept in files and two inline ones
    const fs::path out = folder / "out";
    CopyInto(out, 0, 0);

    std::map<std::string, std::string> expected;
    for (std::int32_t entry : {1, 3, 4, 6}) {
        const int row = RowsOf({entry}).front();
        const std::u16string name = SafeFileName(app->list.FileNameText(RowItem(row)));
        expected[fs::path(std::wstring(W(name.c_str()))).generic_string()] = CaptureBody(entry);
    }
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_GT(CaptureBody(1).size(), 100000u);   // the large body kept in fsCachedData
    EXPECT_EQ(FilesBelow(out), expected);
    EXPECT_EQ(GetFocus(), List());
    ExpectOnlyTheFolderWritten(out);
}

TEST_F(CopyCacheFilesTest, WebSiteFoldersOfTheRealCaptureGiveTheLowerOfTwoSamePathsThePlainName) {
    OpenOnCapture();
    SelectAllRows();
    const fs::path out = folder / "site";
    CopyInto(out, 1, 0);

    // Entries 3 and 4 both name https://cdn2.smoot.apple.com/image?...: the lower row is copied first.
    const std::vector<int> imageRows = RowsOf({3, 4});
    ASSERT_EQ(imageRows.size(), 2u);
    const std::int32_t lower = RowItem(imageRows[1]).entryId;
    const std::int32_t upper = RowItem(imageRows[0]).entryId;
    const std::string safari = "configuration.apple.com/configurations/internetservices/safari/";
    const std::map<std::string, std::string> expected = {
        {safari + "AutoFillQuirks-1.plist", CaptureBody(1)},
        {"cdn.smoot.apple.com/images/iphone_cXJaVF/NoImage-Safari-60-Azden_2x.png", CaptureBody(2)},
        {"cdn2.smoot.apple.com/image", CaptureBody(lower)},
        {"cdn2.smoot.apple.com/image~1", CaptureBody(upper)},   // "image~1." as Windows stores it
        {safari + "OfflineSearchRemoteDisablement-1.plist", CaptureBody(5)},
        {"bag.itunes.apple.com/bag.xml", CaptureBody(6)},
    };
    EXPECT_EQ(FilesBelow(out), expected);
    ExpectOnlyTheFolderWritten(out);
}

// Entries 1, 2 and 3 of copy_items.db all derive "logo.gif"; entry 3 has a
// Last-Modified time, entry 40 no body.
TEST_F(CopyCacheFilesTest, ClashingNamesGoBottomUpAndTheServerTimeIsAppliedWhenAsked) {
    OpenOn("copy_items.db");
    const std::int64_t lastModified = Stamp(2013, 6, 10, 14, 30, 40);
    for (std::int32_t modifiedTime : {1, 0}) {
        SCOPED_TRACE(modifiedTime);
        SelectEntries({1, 2, 3, 40});
        const std::vector<int> rows = RowsOf({1, 2, 3});
        ASSERT_EQ(rows.size(), 3u);
        const fs::path out = folder / ("out" + std::to_string(modifiedTime));
        CopyInto(out, 0, modifiedTime, true);

        auto body = [&](int row) { return "body " + std::to_string(RowItem(row).entryId); };
        const std::map<std::string, std::string> expected = {
            {"logo.gif", body(rows[2])}, {"logo~1.gif", body(rows[1])}, {"logo~2.gif", body(rows[0])}};
        EXPECT_EQ(FilesBelow(out), expected);
        // Entry 40 has no body: one warning says so.
        EXPECT_EQ(warning, u"3 cached bodies were copied; 1 could not be copied: 1 with no body in the cache.");

        for (const auto& file : expected) {
            const bool fromEntry3 = file.second == "body 3";
            const std::int64_t written = LastWriteTime(out / file.first);
            if (fromEntry3 && modifiedTime)
                EXPECT_EQ(written, lastModified) << file.first;
            else
                EXPECT_GT(written, Stamp(2020, 1, 1, 0, 0, 0)) << file.first;   // the time it was written
        }
    }
}

// Into the cache's own folder, replacing files and setting the server's
// times (tests/fixtures/fx_evidence.py: URLs that name the cache's files):
// the cache's files stay as they were, and the warning says why those bodies
// were not copied. Into its body folder, nothing at all is made.
TEST_F(CopyCacheFilesTest, NothingOfTheCacheIsEverWrittenAndTheWarningSaysWhy) {
    const fs::path cache = folder / "cache";
    fs::copy(testsupport::FixturePath("evidence_cache"), cache, fs::copy_options::recursive);
    auto evidence = [&] {
        snapshot::Snapshot files = snapshot::Take(cache);
        for (auto it = files.begin(); it != files.end();)
            it = it->first.rfind("Cache.db", 0) == 0 || it->first.rfind("fsCachedData", 0) == 0 ? std::next(it)
                                                                                                 : files.erase(it);
        return files;
    };
    const snapshot::Snapshot before = evidence();
    Open(u"/loadfile \"" + testsupport::ToWide(cache / "Cache.db") + u"\"");
    ASSERT_EQ(Rows(), 9);
    SelectAllRows();
    CopyInto(cache, 0, 1, true, 0);
    EXPECT_TRUE(Warned());
    EXPECT_EQ(warning, u"3 cached bodies were copied; 6 could not be copied: "
                       u"6 whose target is part of the cache being read.");
    EXPECT_TRUE(evidence() == before);
    EXPECT_EQ(testsupport::ReadFileBytes(cache / "control.txt"), "attacker 7");

    const fs::path inside = cache / "fsCachedData" / "copies";
    CopyInto(inside, 0, 1, true, 0);
    EXPECT_TRUE(Warned());
    EXPECT_NE(warning.find(u"Refused to write \"" + testsupport::ToWide(inside) + u"\""), std::u16string::npos);
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_TRUE(evidence() == before);
}

TEST_F(CopyCacheFilesTest, AFolderThatCannotBeMadeIsReportedAndNothingIsCopied) {
    OpenOn("copy_items.db");
    testsupport::WriteFileBytes(folder / "afile", "x");
    // Below a file, and a file itself.
    for (const fs::path& target : {folder / "afile" / "sub", folder / "afile"}) {
        SCOPED_TRACE(target.string());
        SelectAllRows();
        std::vector<std::u16string> texts;
        HWND owner = nullptr;
        guitest::WhenShown(FindCopyDialog, [&](HWND dialog) {
            guitest::WhenShown(
                [] {
                    std::vector<HWND> found = guitest::ThreadDialogs(L"Drovemark");
                    return found.empty() ? nullptr : found.front();
                },
                [&](HWND box) {
                    texts = StaticTexts(box);
                    owner = GetWindow(box, GW_OWNER);
                    SendMessageW(box, WM_COMMAND, IDOK, 0);
                });
            guitest::Click(dialog, IDOK);
        });
        platform::CopyCut(testsupport::ToWide(target), app->options.copy.copyFilesFolder, 260);
        Command(IDM_COPY_CACHE_FILES);

        EXPECT_NE(std::find(texts.begin(), texts.end(), u"Failed to access the specified folder !"), texts.end());
        EXPECT_EQ(owner, main->window);
        EXPECT_EQ(std::u16string(app->options.copy.copyFilesFolder), testsupport::ToWide(target));
        std::vector<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(folder.path()))
            names.push_back(item.path().lexically_relative(folder.path()).generic_string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"afile", "copy_items.db"}));
        EXPECT_EQ(testsupport::ReadFileBytes(folder / "afile"), "x");
    }
}

TEST_F(CopyCacheFilesTest, CancelChangesNothingButFillingInTheDefaultFolder) {
    OpenOn("copy_items.db");
    SelectAllRows();
    const std::u16string defaultFolder = DefaultCopyFilesFolder(platform::ProgramPath());
    ASSERT_NE(defaultFolder.find(u"CacheFiles"), std::u16string::npos);
    ASSERT_FALSE(platform::PathExists(defaultFolder));
    const struct {
        const char16_t* saved;
        std::u16string expected;
    } cases[] = {{u"", defaultFolder}, {u"X:\\kept", u"X:\\kept"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        platform::CopyCut(c.saved, app->options.copy.copyFilesFolder, 260);
        app->options.copy.newNameIfExist = 0;
        app->options.copy.useWebSiteDirStructure = 1;
        app->options.copy.updateModifiedTime = 1;
        std::u16string shown;
        guitest::WhenShown(FindCopyDialog, [&](HWND dialog) {
            shown = guitest::WindowText(GetDlgItem(dialog, IDC_COPY_FOLDER));
            SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"Y:\\typed");
            guitest::Click(dialog, IDC_COPY_NEW_NAME);
            guitest::Click(dialog, IDCANCEL);
        });
        Command(IDM_COPY_CACHE_FILES);
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(std::u16string(app->options.copy.copyFilesFolder), c.expected);
        EXPECT_EQ(app->options.copy.newNameIfExist, 0);
        EXPECT_EQ(app->options.copy.useWebSiteDirStructure, 1);
        EXPECT_EQ(app->options.copy.updateModifiedTime, 1);
    }
    EXPECT_FALSE(platform::PathExists(defaultFolder));
}
