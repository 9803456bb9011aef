// What a snapshot of the evidence does with what is no regular file of the
// cache: a link in the body folder is listed and never followed, the body
// folder being a link is not walked, a pipe is listed and never opened (the
// snapshot would wait on it for ever), a name holding a line break stays one
// line of the record.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "report/EvidenceRecord.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

const EvidenceFile* FileAt(const EvidenceSnapshot& snapshot, const std::filesystem::path& path) {
    for (const EvidenceFile& file : snapshot.files)
        if (file.path == ToWide(path)) return &file;
    return nullptr;
}

}  // namespace

TEST(EvidenceSnapshotLinks, AreListedNotFollowedAndAPipeIsNeverOpened) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "case");
    WriteFileBytes(folder / "case" / "Cache.db", "abc");
    std::filesystem::create_directories(folder / "case" / "fsCachedData");
    WriteFileBytes(folder / "outside.txt", "secret outside the cache");
    std::filesystem::create_symlink(folder / "outside.txt", folder / "case" / "fsCachedData" / "link");
    ASSERT_EQ(mkfifo((folder / "case" / "fsCachedData" / "pipe").c_str(), 0600), 0);
    WriteFileBytes(folder / "case" / "fsCachedData" / "two\nlines", "abc");
    // A -wal that is a link to a file elsewhere is not read either.
    std::filesystem::create_symlink(folder / "outside.txt", folder / "case" / "Cache.db-wal");

    const EvidenceSnapshot snapshot = TakeEvidenceSnapshot(ToWide(folder / "case" / "Cache.db"));
    const EvidenceFile* link = FileAt(snapshot, folder / "case" / "fsCachedData" / "link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, platform::FileKind::Link);
    EXPECT_TRUE(link->sha256.empty());
    EXPECT_EQ(link->notRead, u"symbolic link, not followed");
    const EvidenceFile* wal = FileAt(snapshot, folder / "case" / "Cache.db-wal");
    ASSERT_NE(wal, nullptr);
    EXPECT_EQ(wal->kind, platform::FileKind::Link);
    EXPECT_TRUE(wal->sha256.empty());
    const EvidenceFile* pipe = FileAt(snapshot, folder / "case" / "fsCachedData" / "pipe");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->kind, platform::FileKind::Other);
    EXPECT_TRUE(pipe->sha256.empty());
    const EvidenceFile* odd = FileAt(snapshot, folder / "case" / "fsCachedData" / "two\nlines");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    EvidenceRecord record;
    record.before = snapshot;
    record.after = snapshot;
    const std::string text = EvidenceRecordText(record);
    EXPECT_NE(text.find("/fsCachedData/two\\x0Alines\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("two\nlines"), std::string::npos);

    // The body folder itself a link: listed, its target's files not walked.
    std::filesystem::create_directories(folder / "other");
    WriteFileBytes(folder / "other" / "Cache.db", "abc");
    std::filesystem::create_symlink(folder / "case" / "fsCachedData", folder / "other" / "fsCachedData");
    const EvidenceSnapshot linked = TakeEvidenceSnapshot(ToWide(folder / "other" / "Cache.db"));
    ASSERT_EQ(linked.files.size(), 2u);
    EXPECT_EQ(linked.files[1].kind, platform::FileKind::Link);
}
