// A web site's folder in the copy target that is a symbolic link or a file:
// the item fails and nothing is written through the link or over the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "cachelist/CacheFileCopy.h"
#include "cachelist/CacheItem.h"
#include "cachelist/CacheItemList.h"
#include "settings/AppOptions.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::ToWide;

namespace {

void SetText(char16_t* out, const std::u16string& text) { text.copy(out, text.size()), out[text.size()] = 0; }

// Copies entry 1 of copy_items.db (to example.com/a/logo.gif, tests/fixtures/fx_copy_db.py) into the
// web site's folders below `target`; true when it was copied. `notWritten` gets the items failed as not written.
bool CopyEntryOne(const fs::path& target, std::int32_t& notWritten) {
    AppOptions options;
    CacheItemList list{options};
    if (!list.Initialize()) return false;
    const std::u16string database = ToWide(testsupport::FixturePath("copy_items.db"));
    SetText(options.cacheDbFilename, database);
    list.itemCount = 0;
    list.LoadItems();
    options.copy.useWebSiteDirStructure = 1;
    SetText(options.copy.copyFilesFolder, ToWide(target));
    CacheFileCopy copy(list, options.copy);
    if (!copy.Open(database.c_str())) return false;
    bool copied = false;
    for (std::int32_t i = 0; i < list.itemCount; ++i) {
        const auto* item = reinterpret_cast<const CacheItem*>(list.ItemAt(i));
        if (item->entryId == 1) copied = copy.CopyItem(*item);
    }
    copy.Close();
    notWritten = copy.failures[int(BodyOutcome::TargetNotWritten)];
    return copied;
}

}  // namespace

TEST(CopyLinks, ASiteFolderThatIsALinkOrAFileFailsTheItemAndNothingIsWrittenThroughIt) {
    testsupport::ScratchFolder scratch;
    const fs::path target = scratch / "out";
    const fs::path elsewhere = scratch / "elsewhere";
    fs::create_directories(elsewhere);
    struct Case {
        const char* name;
        void (*plant)(const fs::path& target, const fs::path& elsewhere);
    } cases[] = {
        {"a link to a folder elsewhere", [](const fs::path& t, const fs::path& e) {
             fs::create_directory_symlink(e, t / "example.com" / "a");
         }},
        {"a link where the site's top folder goes", [](const fs::path& t, const fs::path& e) {
             fs::remove_all(t / "example.com");
             fs::create_directory_symlink(e, t / "example.com");
         }},
        {"a file", [](const fs::path& t, const fs::path&) {
             testsupport::WriteFileBytes(t / "example.com" / "a", "a file");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::create_directories(target / "example.com");
        c.plant(target, elsewhere);
        std::int32_t notWritten = 0;
        EXPECT_FALSE(CopyEntryOne(target, notWritten));
        EXPECT_EQ(notWritten, 1);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        if (std::string(c.name) == "a file") EXPECT_EQ(ReadFileBytes(target / "example.com" / "a"), "a file");
    }
    // A real folder in its place: the copy goes in.
    fs::remove_all(target);
    fs::create_directories(target / "example.com" / "a");
    std::int32_t notWritten = 0;
    EXPECT_TRUE(CopyEntryOne(target, notWritten));
    EXPECT_EQ(ReadFileBytes(target / "example.com" / "a" / "logo.gif"), "body 1");
}
