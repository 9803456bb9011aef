// The record of the evidence: what a snapshot lists of a cache and with which
// digests, how two snapshots compare, and the record's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Time.h"
#include "report/EvidenceRecord.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

// Digests from the published test vectors of SHA-256, not from the program's hashing.
constexpr char kEmptyDigest[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr char kAbcDigest[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr char kTwoBlockDigest[] = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
// The 56-byte message that spans two SHA-256 blocks; its size is sizeof minus the terminating
// null.
constexpr char kTwoBlockText[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// Linear search by wide path; null when the snapshot does not list the path.
const EvidenceFile* FileAt(const EvidenceSnapshot& snapshot, const std::filesystem::path& path) {
    for (const EvidenceFile& file : snapshot.files)
        if (file.path == ToWide(path)) return &file;
    return nullptr;
}

// A regular-file entry with notRead left at its default, which the tests treat as read whole.
EvidenceFile Regular(const std::u16string& path, std::uint64_t size, std::int64_t modified, const std::string& sha) {
    EvidenceFile file;
    file.path = path;
    file.kind = platform::FileKind::Regular;
    file.size = size;
    file.modified = modified;
    file.sha256 = sha;
    return file;
}

constexpr std::int64_t kStamp = 133500000000000000;   // 2024-01-17T21:20:00Z

}  // namespace

// The snapshot lists the database, those of its side files that exist, and the fsCachedData folder
// walked with each folder before its contents in name order; folders get no digest, and other
// files beside the database are left out.
TEST(EvidenceSnapshot, ListsTheDatabaseItsSideFilesAndEveryBodyFileWithTheirDigests) {
    ScratchFolder folder;
    WriteFileBytes(folder / "Cache.db", "abc");
    WriteFileBytes(folder / "Cache.db-wal", kTwoBlockText);
    std::filesystem::create_directories(folder / "fsCachedData" / "inner");
    WriteFileBytes(folder / "fsCachedData" / "B0DY", "");
    WriteFileBytes(folder / "fsCachedData" / "inner" / "deeper", "abc");
    WriteFileBytes(folder / "unrelated.txt", "not evidence");

    const EvidenceSnapshot snapshot = TakeEvidenceSnapshot(ToWide(folder / "Cache.db"));
    std::vector<std::u16string> paths;
    for (const EvidenceFile& file : snapshot.files) paths.push_back(file.path);
    const std::vector<std::u16string> expected = {
        ToWide(folder / "Cache.db"), ToWide(folder / "Cache.db-wal"), ToWide(folder / "fsCachedData"),
        ToWide(folder / "fsCachedData" / "B0DY"), ToWide(folder / "fsCachedData" / "inner"),
        ToWide(folder / "fsCachedData" / "inner" / "deeper")};
    EXPECT_EQ(paths, expected);   // no -shm or -journal: none is there

    struct Want {
        std::filesystem::path path;
        const char* sha;
        std::uint64_t size;
    } wants[] = {
        {folder / "Cache.db", kAbcDigest, 3},
        {folder / "Cache.db-wal", kTwoBlockDigest, sizeof kTwoBlockText - 1},
        {folder / "fsCachedData" / "B0DY", kEmptyDigest, 0},
        {folder / "fsCachedData" / "inner" / "deeper", kAbcDigest, 3},
    };
    for (const Want& want : wants) {
        const EvidenceFile* file = FileAt(snapshot, want.path);
        ASSERT_NE(file, nullptr) << want.path;
        EXPECT_EQ(file->sha256, want.sha) << want.path;
        EXPECT_EQ(file->size, want.size) << want.path;
        EXPECT_TRUE(file->notRead.empty()) << want.path;
        // Modification times are ticks counted past the platform's Unix epoch offset, so a real
        // file's time must lie beyond it.
        EXPECT_GT(file->modified, platform::kUnixEpochTicks) << want.path;
    }
    const EvidenceFile* bodies = FileAt(snapshot, folder / "fsCachedData");
    ASSERT_NE(bodies, nullptr);
    EXPECT_EQ(bodies->kind, platform::FileKind::Folder);
    EXPECT_TRUE(bodies->sha256.empty());

    // A missing database is listed all the same, so that its absence shows.
    std::filesystem::create_directories(folder / "empty");
    // A missing database still gives exactly one entry, of kind Missing, with no digest.
    const EvidenceSnapshot none = TakeEvidenceSnapshot(ToWide(folder / "empty" / "Cache.db"));
    ASSERT_EQ(none.files.size(), 1u);
    EXPECT_EQ(none.files[0].kind, platform::FileKind::Missing);
    EXPECT_TRUE(none.files[0].sha256.empty());
}

TEST(EvidenceSnapshot, TwoSnapshotsOfUntouchedFilesAreEqualAndATouchedFileShows) {
    ScratchFolder folder;
    WriteFileBytes(folder / "Cache.db", "abc");
    std::filesystem::create_directories(folder / "fsCachedData");
    WriteFileBytes(folder / "fsCachedData" / "B0DY", "body");
    const std::u16string database = ToWide(folder / "Cache.db");
    const EvidenceSnapshot before = TakeEvidenceSnapshot(database);
    EXPECT_TRUE(CompareSnapshots(before, TakeEvidenceSnapshot(database)).empty());

    // Same size, different content: only the digest can tell this change apart.
    WriteFileBytes(folder / "fsCachedData" / "B0DY", "bodY");   // same size
    WriteFileBytes(folder / "Cache.db-shm", "");
    // Changes to listed files come first, then the file that appeared, so the new -shm is second.
    const std::vector<std::u16string> changes = CompareSnapshots(before, TakeEvidenceSnapshot(database));
    ASSERT_EQ(changes.size(), 2u);
    // rfind with position 0 tests that the line begins with the path and ": ".
    EXPECT_EQ(changes[0].rfind(ToWide(folder / "fsCachedData" / "B0DY") + u": ", 0), 0u) << changes[0].size();
    EXPECT_NE(changes[0].find(u"SHA-256 "), std::u16string::npos);
    EXPECT_EQ(changes[1], ToWide(folder / "Cache.db-shm") + u": appeared");
}

TEST(CompareSnapshots, NamesEachKindOfChange) {
    const std::string a(64, 'a'), b(64, 'b');
    EvidenceSnapshot before;
    before.files = {Regular(u"db", 10, kStamp, a), Regular(u"wal", 10, kStamp, a), Regular(u"shm", 10, kStamp, a),
                    Regular(u"gone", 1, kStamp, a), Regular(u"body", 5, kStamp, a), Regular(u"same", 5, kStamp, a)};
    EvidenceSnapshot after = before;
    after.files[0].size = 12;                                   // db: size (and digest)
    after.files[0].sha256 = b;
    after.files[1].modified = kStamp + 5 * platform::kTicksPerSecond;   // wal: time alone
    after.files[2].modified = kStamp + 1;                       // shm: a tick, same second
    after.files.erase(after.files.begin() + 3);                 // gone
    after.files[3].kind = platform::FileKind::Link;             // body: now a link, not read
    after.files[3].sha256.clear();
    after.files.push_back(Regular(u"new", 0, kStamp, a));

    // Lines follow the order of the before list, with a disappeared file in its place and appeared
    // files last; a change of less than a second is still reported, flagged as within the same
    // second.
    const std::vector<std::u16string> expected = {
        u"db: size 10 -> 12 bytes; SHA-256 " + std::u16string(a.begin(), a.end()) + u" -> " +
            std::u16string(b.begin(), b.end()),
        u"wal: modified 2024-01-17T21:20:00Z -> 2024-01-17T21:20:05Z",
        u"shm: modified 2024-01-17T21:20:00Z -> 2024-01-17T21:20:00Z (within the same second)",
        u"gone: disappeared",
        u"body: was a file, now a symbolic link; SHA-256 " + std::u16string(a.begin(), a.end()) + u" -> (not read)",
        u"new: appeared",
    };
    EXPECT_EQ(CompareSnapshots(before, after), expected);
    // Comparing a snapshot with itself yields no lines.
    EXPECT_TRUE(CompareSnapshots(after, after).empty());
}

TEST(EvidenceRecordText, SaysWhatWasReadTheVerdictAndTheRowsBySource) {
    const std::string a(64, 'a'), b(64, 'b');
    EvidenceRecord record;
    record.databasePath = u"/cases/7/Cache.db";
    record.runAt = kStamp;
    record.before.takenAt = kStamp;
    // The second file has control characters in its name, which the record escapes, and a zero
    // time, which the record prints as "unknown".
    record.before.files = {Regular(u"/cases/7/Cache.db", 3, kStamp, a), Regular(u"/cases/7/odd\nname\t", 0, 0, "")};
    record.before.files[1].sha256.clear();
    // A file that was not read shows "not read: " and this reason in place of its digest.
    record.before.files[1].notRead = u"symbolic link, not followed";
    record.after = record.before;
    record.after.takenAt = kStamp + platform::kTicksPerSecond;
    record.rows.Add(EntrySource::Main);
    record.rows.Add(EntrySource::Main);
    record.rows.Add(EntrySource::LogHistory);
    // The label printed beside "Rows by source".
    record.rowsFrom = u"this run's read";

    const std::string text = EvidenceRecordText(record);
    const std::string expectedFiles = "SHA-256\tBytes\tModified\tPath\n" + a +
                                      "\t3\t2024-01-17T21:20:00Z\t/cases/7/Cache.db\n"
                                      "not read: symbolic link, not followed\t0\tunknown\t/cases/7/odd\\x0Aname\\x09\n";
    // The verdict counts every listed file (2) and those read whole (1, the one with a digest);
    // every source is listed with its count, zero included, followed by the total.
    const std::string expected = "Drovemark evidence record\n"
                                 "Program\tDrovemark 1.0.0\n"
                                 "Run\t2024-01-17T21:20:00Z\n"
                                 "Database\t/cases/7/Cache.db\n"
                                 "\n"
                                 "Before the read\t2024-01-17T21:20:00Z\n" + expectedFiles +
                                 "\n"
                                 "After the read\t2024-01-17T21:20:01Z\n" + expectedFiles +
                                 "\n"
                                 "Verdict\tunchanged: the 2 files listed have the same kind, size, modification time "
                                 "and SHA-256 after the read as before it (1 of them read whole), and none appeared or "
                                 "disappeared\n"
                                 "\n"
                                 "Rows by source\tthis run's read\n"
                                 "main\t2\nlog\t0\nlog-history\t1\nfree-pages\t0\nbody-file\t0\ntotal\t3\n";
    EXPECT_EQ(text, expected);

    // One changed digest turns the verdict to CHANGED with a Change line per file, and a read
    // problem adds a "Read stopped" line.
    record.after.files[0].sha256 = b;
    record.readProblem = u"database disk image is malformed";
    const std::string changed = EvidenceRecordText(record);
    EXPECT_NE(changed.find("\nVerdict\tCHANGED: 1 file differs after the read from before it\n"
                           "Change\t/cases/7/Cache.db: SHA-256 " + a + " -> " + b + "\n"),
              std::string::npos) << changed;
    EXPECT_NE(changed.find("\nRead stopped\tdatabase disk image is malformed\n"), std::string::npos);
}

TEST(EvidenceRecord, IsWrittenAsItsTextAndAFailedWriteSaysSo) {
    ScratchFolder folder;
    EvidenceRecord record;
    record.databasePath = u"Cache.db";
    int error = -1;
    // The file written holds exactly the record's text.
    ASSERT_TRUE(WriteEvidenceRecord(ToWide(folder / "record.txt"), record, error));
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "record.txt"), EvidenceRecordText(record));
    // Parent folders are not created, so this write fails, returns false and sets a nonzero error.
    EXPECT_FALSE(WriteEvidenceRecord(ToWide(folder / "no" / "such" / "record.txt"), record, error));
    EXPECT_NE(error, 0);
}
