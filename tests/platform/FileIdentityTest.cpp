// What a path leads to: one identity for every path of a file (hard links,
// other spellings), different identities for different files, and the kind
// and size of what stands there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"
#include "platform/Files.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using platform::FileKind;
using testsupport::ScratchFolder;
using testsupport::ToWide;

// The identity must follow the file, not its bytes or its spelling. A hard link and paths through
// "sub/.." or "." match a.db. An equal-content copy, a folder and the scratch folder itself do
// not.
TEST(FileIdentity, EveryPathOfAFileHasItsIdentityAndOtherFilesOthers) {
    ScratchFolder dir;
    testsupport::WriteFileBytes(dir / "a.db", "the same bytes");
    testsupport::WriteFileBytes(dir / "copy.db", "the same bytes");
    // The hard link needs its target to exist, so a.db is written first.
    fs::create_hard_link(dir / "a.db", dir / "hard.db");
    fs::create_directory(dir / "sub");

    const platform::FileFacts a = platform::LookUpFile(ToWide(dir / "a.db"));
    ASSERT_EQ(a.kind, FileKind::Regular);
    ASSERT_TRUE(a.identified);
    // 14 is the length of "the same bytes".
    EXPECT_EQ(a.size, 14u);
    for (const fs::path& same : {dir / "hard.db", dir / "sub" / ".." / "a.db", dir / "." / "a.db"}) {
        SCOPED_TRACE(same.string());
        const platform::FileFacts facts = platform::LookUpFile(ToWide(same));
        EXPECT_TRUE(facts.identified);
        EXPECT_TRUE(facts.identity == a.identity);
    }
    for (const fs::path& other : {dir / "copy.db", dir / "sub", dir.path()}) {
        SCOPED_TRACE(other.string());
        EXPECT_TRUE(platform::LookUpFile(ToWide(other)).identity != a.identity);
    }
}

// Every case is looked up both following and not following links. None of these paths is a link,
// so both lookups must agree.
TEST(FileIdentity, KindsAndSizes) {
    ScratchFolder dir;
    testsupport::WriteFileBytes(dir / "empty", "");
    fs::create_directory(dir / "folder");
    // A sparse file: its length, not what it takes on the disk.
    { testsupport::WriteFileBytes(dir / "sparse", ""); }
    // Growing an empty file to 3 << 30 bytes (3 GiB) leaves it sparse, so the size reported must
    // be its length, not the space it takes on disk.
    fs::resize_file(dir / "sparse", 3ull << 30);
    const struct {
        fs::path path;
        FileKind kind;
        std::uint64_t size;
    } cases[] = {
        {dir / "empty", FileKind::Regular, 0},
        {dir / "sparse", FileKind::Regular, 3ull << 30},
        {dir / "folder", FileKind::Folder, 0},
        {dir / "missing", FileKind::Missing, 0},
        {dir / "missing" / "below", FileKind::Missing, 0},
        {fs::path(), FileKind::Missing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        for (bool follow : {true, false}) {
            const platform::FileFacts facts = platform::LookUpFile(ToWide(c.path), follow);
            EXPECT_EQ(facts.kind, c.kind);
            EXPECT_EQ(facts.size, c.size);
            // Only Missing paths come back without an identity. A folder is identified yet reports
            // size 0, and an empty path or one under a missing folder counts as Missing rather
            // than failing.
            EXPECT_EQ(facts.identified, c.kind != FileKind::Missing);
        }
    }
    // The opened file must report the same 3 GiB length that LookUpFile gave.
    platform::InputFile in;
    ASSERT_TRUE(in.Open(ToWide(dir / "sparse"), false));
    EXPECT_EQ(in.size(), 3ull << 30);
}

// The listing holds one identity per entry, files and subfolders alike. Three results for three
// entries shows that "." and ".." are not listed.
TEST(FileIdentity, AFoldersEntriesAreListedByIdentity) {
    ScratchFolder dir;
    testsupport::WriteFileBytes(dir / "one", "1");
    testsupport::WriteFileBytes(dir / "two", "2");
    fs::create_directory(dir / "inner");
    std::vector<platform::FileIdentity> entries;
    ASSERT_TRUE(platform::FolderEntryIdentities(ToWide(dir.path()), entries));
    ASSERT_EQ(entries.size(), 3u);
    for (const char* name : {"one", "two", "inner"}) {
        const platform::FileIdentity id = platform::LookUpFile(ToWide(dir / name)).identity;
        EXPECT_EQ(std::count(entries.begin(), entries.end(), id), 1) << name;
    }
    // A failed listing leaves the vector as it was, still holding the three identities from the
    // call above.
    EXPECT_FALSE(platform::FolderEntryIdentities(ToWide(dir / "missing"), entries));
    EXPECT_EQ(entries.size(), 3u);
}
