#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Limits.h"
#include "cachelist/CacheFileCopy.h"
#include "cachelist/CacheItemList.h"
#include "cachelist/SafeFileName.h"
#include "platform/Folders.h"
#include "platform/MimeTypes.h"
#include "platform/Text.h"
#include "settings/AppOptions.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

bool TestRegistry(std::u16string_view type, std::u16string_view, std::u16string& ext) {
    if (type == u"text/html") ext = u".htm";
    else if (type == u"image/gif") ext = u".gif";
    return !ext.empty();
}

void SetText(char16_t* field, const std::u16string& text) {
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

// "a/b/c" with this system's separator.
std::u16string Native(std::u16string path) {
    for (char16_t& c : path)
        if (c == u'/') c = platform::PathSeparator();
    return path;
}

// The items of copy_items.db (tests/fixtures/fx_copy_db.py), loaded once per case.
class CacheFileCopyTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetContentTypeLookupForTesting(&TestRegistry);
        ASSERT_TRUE(list.Initialize(nullptr, 0));
        database = ToWide(testsupport::FixturePath("copy_items.db"));
        SetText(options.cacheDbFilename, database);
        list.itemCount = 0;
        list.LoadItems();
        ASSERT_GT(list.itemCount, 0);
        target = scratch / "out";
        SetText(options.copy.copyFilesFolder, ToWide(target));
    }
    void TearDown() override { platform::SetContentTypeLookupForTesting(nullptr); }

    const CacheItem& Entry(std::int32_t entryId) {
        for (std::int32_t i = 0; i < list.itemCount; ++i) {
            const auto& item = *reinterpret_cast<const CacheItem*>(list.ItemAt(i));
            if (item.entryId == entryId) return item;
        }
        ADD_FAILURE() << "no entry " << entryId;
        return *reinterpret_cast<const CacheItem*>(list.ItemAt(0));
    }
    // Copies the entries as the copy command does: the last one first.
    void CopyBottomUp(CacheFileCopy& copy, std::initializer_list<std::int32_t> entries) {
        for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) copy.CopyItem(Entry(*it));
    }
    // Every file below the scratch folder, by its path relative to the target
    // folder (with '/'), and its content; a file outside the target folder fails the case.
    std::map<std::string, std::string> FilesWritten() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = entry.path().lexically_relative(target);
            if (relative.empty() || *relative.begin() == "..") {
                ADD_FAILURE() << "written outside the target folder: " << entry.path().string();
                continue;
            }
            files[relative.generic_string()] = ReadFileBytes(entry.path());
        }
        return files;
    }

    AppOptions options;
    CacheItemList list{options};
    ScratchFolder scratch;
    fs::path target;
    std::u16string database;
};

}  // namespace

TEST_F(CacheFileCopyTest, FlatCopiesGiveTheBottomItemThePlainNameAndTheOthersNewNames) {
    ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
    CacheFileCopy copy(list, options.copy);
    ASSERT_TRUE(copy.Open(database.c_str()));
    CopyBottomUp(copy, {1, 2, 3, 40});
    copy.Close();

    const std::map<std::string, std::string> expected = {
        {"logo.gif", "body 3"}, {"logo~1.gif", "body 2"}, {"logo~2.gif", "body 1"}};
    EXPECT_EQ(FilesWritten(), expected);
    EXPECT_EQ(copy.written, 3);
    EXPECT_EQ(copy.failed, 1);   // entry 40 has no body row: no file

    // Without new names an existing file is replaced.
    options.copy.newNameIfExist = 0;
    ASSERT_TRUE(copy.Open(database.c_str()));
    EXPECT_TRUE(copy.CopyItem(Entry(1)));
    EXPECT_EQ(ReadFileBytes(target / "logo.gif"), "body 1");
}

TEST_F(CacheFileCopyTest, NewNamesKeepTheFormsDotAndTargetsAreNeverCut) {
    ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
    CacheFileCopy copy(list, options.copy);
    WriteFileBytes(target / "README", "x");
    EXPECT_EQ(copy.MakeUniqueTarget(u"README"), ToWide(target / "README~1."));
    WriteFileBytes(target / "README~1.", "x");
    EXPECT_EQ(copy.MakeUniqueTarget(u"README"), ToWide(target / "README~2."));
    EXPECT_EQ(copy.MakeUniqueTarget(u".."), ToWide(target / "__"));
    EXPECT_EQ(copy.MakeUniqueTarget(u""), u"");
    // Past 259 characters a target is still the folder and the whole name
    // (the system takes it or fails that item).
    for (std::size_t length : {259u, 260u, 300u}) {
        const std::u16string name(length - ToWide(target).size() - 1, u'n');
        EXPECT_EQ(copy.MakeUniqueTarget(name), ToWide(target) + platform::PathSeparator() + name);
    }
}

TEST_F(CacheFileCopyTest, CopiesIntoAFolderOfALongPathLandUnderItsWholeName) {
    // A folder of some 330 characters: every target passes the classic 259,
    // flat and in the web site's folders, and none is cut or dropped.
    target = scratch / "out" / std::string(150, 'l') / std::string(120, 'm');
    SetText(options.copy.copyFilesFolder, ToWide(target));
    ASSERT_GT(ToWide(target).size(), 300u);
    for (std::int32_t site : {0, 1}) {
        SCOPED_TRACE(site);
        options.copy.useWebSiteDirStructure = site;
        ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
        CacheFileCopy copy(list, options.copy);
        ASSERT_TRUE(copy.Open(database.c_str()));
        CopyBottomUp(copy, {1, 2, 21});
        copy.Close();
        EXPECT_EQ(copy.written, 3);
        EXPECT_EQ(copy.failed, 0);
    }
    // Entry 21's path is too long for the site's folders: it keeps its derived name, beside the flat copy.
    // (Each file is asked for by name: the MinGW library cannot list a folder of a long path.)
    const std::map<std::string, std::string> expected = {
        {"logo.gif", "body 2"}, {"logo~1.gif", "body 1"}, {"long.txt", "body 21"},
        {"example.com/a/logo.gif", "body 1"}, {"example.com/b/logo.gif", "body 2"}, {"long~1.txt", "body 21"}};
    for (const auto& [name, body] : expected) EXPECT_EQ(ReadFileBytes(target / fs::path(name)), body) << name;
    EXPECT_FALSE(fs::exists(target / "logo~2.gif"));
    // Nothing under the folder's first 259 characters, where a cut path would lead.
    EXPECT_FALSE(fs::exists(fs::path(ToWide(target).substr(0, 259))));
}

TEST_F(CacheFileCopyTest, WebSiteCopiesStayInsideTheFolderWhateverTheUrlSays) {
    options.copy.useWebSiteDirStructure = 1;
    ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
    CacheFileCopy copy(list, options.copy);
    ASSERT_TRUE(copy.Open(database.c_str()));
    const auto all = {1, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 40};
    CopyBottomUp(copy, all);
    copy.Close();

    auto named = [&](std::int32_t entryId) {
        return platform::WideToUtf8(SafeFileName(list.FileNameText(Entry(entryId))));
    };
    const std::map<std::string, std::string> expected = {
        {"example.com/a/logo.gif", "body 1"},
        {"example.com/" + named(4), "body 4"},          // an HTML page at the host's root
        {"example.com/dir/" + named(5), "body 5"},      // an HTML page named like a folder
        {"example.org/dir", "body 6"},                  // the same path as an image
        {"evil.com/__/__/__/__/tmp/escape.txt", "body 10"},
        {"evil.com/a/_/b/__/__/__/up.txt", "body 11"},
        {"evil.com/C_/Windows/win.ini", "body 12"},
        {"evil.com/_con/_AUX.txt", "body 13"},
        {"evil.com/_lpt1/_com9.tar.gz", "body 14"},
        {"evil.com/file.txt_stream", "body 15"},
        {"evil.com/trail__/dots___", "body 16"},
        {"etc/passwd", "body 17"},                      // "http:///etc/passwd": no host
        {named(18), "body 18"},                         // backslashes only: no folders, the derived name
        {"evil.com/a_b__c_d_e/f", "body 19"},
        {"evil.com/__/abs.txt", "body 20"},
        {named(21), "body 21"},                         // a path too long for folders: the derived name
        {"evil.com/_nul", "body 22"},
    };
    EXPECT_EQ(FilesWritten(), expected);
    EXPECT_EQ(copy.written, 17);
    EXPECT_EQ(copy.failed, 1);
}

TEST_F(CacheFileCopyTest, WebSiteRelativePathKeepsToItsLimits) {
    EXPECT_EQ(WebSiteRelativePath(u"http://host/images/a.gif?v=2"), Native(u"host/images/a.gif"));
    EXPECT_EQ(WebSiteRelativePath(u"http://host/dir/"), Native(u"host/dir/"));
    EXPECT_EQ(WebSiteRelativePath(u"http://host"), u"");
    EXPECT_EQ(WebSiteRelativePath(u"not a url"), u"");
    EXPECT_EQ(WebSiteRelativePath(u"scheme-longer-than-16://host/a"), u"");       // "//" after index 15
    EXPECT_EQ(WebSiteRelativePath(u"http://" + std::u16string(73, u'h') + u"/a"), u"");   // first "/" at 80
    EXPECT_EQ(WebSiteRelativePath(u"http://" + std::u16string(72, u'h') + u"/a"),
              Native(std::u16string(72, u'h') + u"/a"));
    EXPECT_EQ(WebSiteRelativePath(u"http://h/" + std::u16string(172, u'p')), u"");   // path reaches 181
    EXPECT_EQ(WebSiteRelativePath(u"http://h/" + std::u16string(171, u'p')), Native(u"h/" + std::u16string(171, u'p')));
}

TEST_F(CacheFileCopyTest, TheServersLastModifiedTimeIsGivenToTheFileWhenAsked) {
    options.copy.updateModifiedTime = 1;
    ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
    CacheFileCopy copy(list, options.copy);
    ASSERT_TRUE(copy.Open(database.c_str()));
    CopyBottomUp(copy, {1, 3});   // only entry 3 has a Last-Modified time
    copy.Close();

    // The file clock's distance from the system clock, to place the server's time on it.
    const auto fileNow = fs::file_time_type::clock::now();
    const auto systemNow = std::chrono::system_clock::now();
    const auto serverTime = std::chrono::system_clock::from_time_t(1370874640);   // 2013-06-10 14:30:40 UTC
    const auto expected = fileNow - (systemNow - serverTime);
    const auto written = fs::last_write_time(target / "logo.gif");
    EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<std::chrono::seconds>(written - expected)).count(), 3);
    // Without a Last-Modified time the file keeps the time it was written at.
    const auto kept = fs::last_write_time(target / "logo~1.gif");
    EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<std::chrono::seconds>(fileNow - kept)).count(), 60);
}

TEST(DefaultCopyFilesFolder, IsCacheFilesBesideTheProgramUnlessNoPathCouldHoldIt) {
    // Folders of 249 and 250 characters with their separator: 259 and 260 with
    // the name, both paths; a folder that leaves a path buffer no room for it.
    const std::u16string fits = Native(u"/" + std::u16string(247, u'd') + u"/");
    const std::u16string longer = Native(u"/" + std::u16string(248, u'd') + u"/");
    const std::u16string full = Native(u"/" + std::u16string(limits::kPathChars - 12, u'd') + u"/");
    const struct {
        std::u16string program;
        std::u16string expected;
    } cases[] = {
        {Native(u"/tools/drovemark"), Native(u"/tools/CacheFiles")},
        {Native(u"/drovemark"), Native(u"/CacheFiles")},
        {fits + u"drovemark", fits + u"CacheFiles"},
        {longer + u"drovemark", longer + u"CacheFiles"},
        {full + u"drovemark", full},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultCopyFilesFolder(c.program), c.expected);
}
