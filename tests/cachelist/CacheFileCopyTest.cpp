#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
        ASSERT_TRUE(list.Initialize());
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

// With every new name taken, the item fails by its reason and no file is replaced.
TEST_F(CacheFileCopyTest, WhenEveryNewNameIsTakenTheItemFailsAndNothingIsReplaced) {
    ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
    WriteFileBytes(target / "logo.gif", "taken");
    for (int n = 1; n <= 9999; ++n) WriteFileBytes(target / ("logo~" + std::to_string(n) + ".gif"), "taken");
    CacheFileCopy copy(list, options.copy);
    ASSERT_TRUE(copy.Open(database.c_str()));
    EXPECT_FALSE(copy.CopyItem(Entry(1)));
    copy.Close();
    EXPECT_EQ(copy.written, 0);
    EXPECT_EQ(copy.failures[int(BodyOutcome::NoTargetName)], 1);
    ASSERT_EQ(copy.manifest.size(), 1u);
    EXPECT_EQ(copy.manifest[0].outcome, BodyOutcome::NoTargetName);
    EXPECT_EQ(ReadFileBytes(target / "logo.gif"), "taken");
    EXPECT_EQ(ReadFileBytes(target / "logo~9999.gif"), "taken");
    // One name freed: the copy takes it.
    fs::remove(target / "logo~5000.gif");
    ASSERT_TRUE(copy.Open(database.c_str()));
    EXPECT_TRUE(copy.CopyItem(Entry(1)));
    copy.Close();
    EXPECT_EQ(ReadFileBytes(target / "logo~5000.gif"), "body 1");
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

// A copy into the cache's own folder, by settings that replace files and
// set their times, of a cache whose URLs name its own files
// (tests/fixtures/fx_evidence.py): every file of the cache stays as it was,
// its time included; the other bodies are copied.
TEST(CacheFileCopy, ACopyIntoTheCachesOwnFolderLeavesEveryFileOfTheCacheAsItWas) {
    for (std::int32_t siteFolders : {0, 1}) {
        SCOPED_TRACE(siteFolders ? "in the web site's folders" : "flat");
        ScratchFolder scratch;
        const fs::path cache = scratch / "cache";
        fs::copy(testsupport::FixturePath("evidence_cache"), cache, fs::copy_options::recursive);
        const fs::path body = cache / "fsCachedData" / "0123ABCD-4567-89AB-CDEF-0123456789AB";
        // Every file of the cache with its bytes and time; the journal is not there.
        auto evidence = [&] {
            std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
            for (const fs::path& p : {cache / "Cache.db", cache / "Cache.db-wal", cache / "Cache.db-shm", body})
                files[p.filename().string()] = {ReadFileBytes(p), fs::last_write_time(p)};
            files["entries in fsCachedData"] = {
                std::to_string(std::distance(fs::directory_iterator(cache / "fsCachedData"), fs::directory_iterator())),
                fs::last_write_time(cache / "fsCachedData")};
            files["journal"] = {fs::exists(cache / "Cache.db-journal") ? "there" : "none", {}};
            return files;
        };
        const auto before = evidence();

        AppOptions options;
        SetText(options.cacheDbFilename, ToWide(cache / "Cache.db"));
        SetText(options.copy.copyFilesFolder, ToWide(cache));
        options.copy.newNameIfExist = 0;
        options.copy.updateModifiedTime = 1;
        options.copy.useWebSiteDirStructure = siteFolders;
        CacheItemList list(options);
        ASSERT_TRUE(list.Initialize());
        list.itemCount = 0;
        list.LoadItems();
        ASSERT_EQ(list.itemCount, 9);
        CacheFileCopy copy(list, options.copy);
        ASSERT_TRUE(copy.Open(options.cacheDbFilename));
        for (std::int32_t i = list.itemCount - 1; i >= 0; --i)
            copy.CopyItem(*reinterpret_cast<const CacheItem*>(list.ItemAt(i)));
        copy.Close();

        EXPECT_TRUE(evidence() == before);
        const int refused = copy.failures[int(BodyOutcome::TargetIsEvidence)];
        if (siteFolders) {
            // Only the body file itself is named by a URL ("http://fsCachedData/<name>").
            EXPECT_EQ(refused, 1);
            EXPECT_EQ(copy.failures[int(BodyOutcome::NoBody)], 1);   // entry 8, in its own folder
            EXPECT_EQ(copy.written, 7);
            EXPECT_EQ(ReadFileBytes(cache / "evil.example" / "Cache.db"), "attacker 1");
            EXPECT_EQ(ReadFileBytes(cache / "good.example" / "kept.bin"), "the body kept in its own file");
        } else {
            // Cache.db (twice), its three side files, fsCachedData.
            EXPECT_EQ(refused, 6);
            EXPECT_EQ(copy.written, 3);
            EXPECT_EQ(ReadFileBytes(cache / "control.txt"), "attacker 7");
            EXPECT_EQ(ReadFileBytes(cache / "kept.bin"), "the body kept in its own file");
        }
        EXPECT_EQ(copy.failed, siteFolders ? 2 : 6);
        EXPECT_NE(copy.FailureReasons().find(platform::DecimalText(refused) +
                                             u" whose target is part of the cache being read"),
                  std::u16string::npos);
    }
}

TEST_F(CacheFileCopyTest, EveryFailureIsCountedByItsReason) {
    struct Case {
        const char* name;
        std::u16string folder;            // the copy folder; empty: the test's own
        bool openDatabase;
        std::int32_t written;
        std::vector<std::pair<BodyOutcome, std::int32_t>> failures;
        std::u16string reasons;
    };
    const std::u16string missingFolder = ToWide(target / "not made");
    const Case cases[] = {
        {"one body missing", u"", true, 3, {{BodyOutcome::NoBody, 1}}, u"1 with no body in the cache"},
        {"no database", u"", false, 0, {{BodyOutcome::NoDatabase, 4}},
         u"4 because the cache database could not be opened"},
        {"a folder that was never made", missingFolder, true, 0,
         {{BodyOutcome::NoBody, 1}, {BodyOutcome::TargetNotWritten, 3}},
         u"1 with no body in the cache, 3 whose file could not be made or written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder fresh;
        target = fresh / "out";
        ASSERT_TRUE(CreateDirectoryPath(ToWide(target)));
        SetText(options.copy.copyFilesFolder, c.folder.empty() ? ToWide(target) : c.folder);
        CacheFileCopy copy(list, options.copy);
        if (c.openDatabase) ASSERT_TRUE(copy.Open(database.c_str()));
        CopyBottomUp(copy, {1, 2, 3, 40});
        copy.Close();
        EXPECT_EQ(copy.written, c.written);
        std::int32_t failed = 0;
        for (const auto& f : c.failures) {
            EXPECT_EQ(copy.failures[int(f.first)], f.second) << int(f.first);
            failed += f.second;
        }
        EXPECT_EQ(copy.failed, failed);
        EXPECT_EQ(copy.FailureReasons(), c.reasons);
    }
    // An item whose URL gives no file name has no target.
    CacheItem nameless = Entry(1);
    nameless.fileName = -1;
    CacheFileCopy copy(list, options.copy);
    ASSERT_TRUE(copy.Open(database.c_str()));
    EXPECT_FALSE(copy.CopyItem(nameless));
    EXPECT_EQ(copy.failures[int(BodyOutcome::NoTargetName)], 1);
    EXPECT_EQ(copy.FailureReasons(), u"1 without a usable file name");
}

TEST_F(CacheFileCopyTest, ABodyTooLargeIsToldWithItsSize) {
    CacheFileCopy copy(list, options.copy);
    EXPECT_EQ(copy.FailureReasons(), u"");
    copy.failed = 3;
    copy.failures[int(BodyOutcome::BodyTooLarge)] = 2;
    copy.failures[int(BodyOutcome::BodyFileUnusable)] = 1;
    copy.largestRefusedBody = 21474836480ull;
    EXPECT_EQ(copy.FailureReasons(),
              u"1 whose body file is missing or no regular file, 2 too large (the largest 21474836480 bytes; "
              u"a body file of more than 1073741824 bytes is not copied)");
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
