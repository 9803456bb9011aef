// Files planted in a cache to stop or mislead the reader: named pipes where
// the database, its side files or a body file should be, and body files or a
// body folder that are symbolic links leading out of the cache. Nothing may
// wait on a pipe (an alarm ends a case that does, failing it), nothing
// outside the cache may be read, and the cache stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cache/CacheDatabase.h"
#include "cache/CacheEntry.h"
#include "cache/FolderSnapshot.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::FixturePath;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

// Ends the test process when a case waits longer than `seconds`: a case that
// blocks on a pipe fails instead of hanging.
struct Deadline {
    explicit Deadline(unsigned seconds) { alarm(seconds); }
    ~Deadline() { alarm(0); }
};

class Counter : public CacheEntrySink {
public:
    void AddEntry(const CacheEntry&) override { ++rows; }
    int rows = 0;
};

void MakePipe(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; }

fs::path CopyInto(const fs::path& from, const fs::path& folder, const std::string& name) {
    fs::copy_file(from, folder / name);
    return folder / name;
}

}  // namespace

TEST(PlantedFiles, APipeAsTheDatabaseIsRefusedWithoutWaiting) {
    Deadline deadline(20);
    ScratchFolder dir;
    const fs::path db = dir / "ff.db";
    MakePipe(db);
    Counter sink;
    std::u16string problem;
    EXPECT_FALSE(ScanCacheDatabase(sink, ToWide(db).c_str(), &problem));
    EXPECT_NE(problem.find(u"no regular file"), std::u16string::npos);
    EXPECT_EQ(OpenCacheDatabase(ToWide(db).c_str()), nullptr);
    EXPECT_FALSE(sink.OpenBodyDatabase(ToWide(db).c_str()));
    EXPECT_EQ(CountCacheRows(ToWide(db).c_str()), -1);
    EXPECT_EQ(sink.rows, 0);
}

TEST(PlantedFiles, ASideFileThatIsNoRegularFileIsReadAsAbsentWithANote) {
    Deadline deadline(20);
    // wal_live.db: rows 1 to 3 in the database file, 4 and 5 only in its log.
    const struct {
        const char* name;
        bool realLog;                    // the real "-wal" lies beside the database
        const char* planted;             // the side file planted, and as what
        bool plantedIsFolder;
        std::vector<std::int32_t> rows;  // the rows read
    } cases[] = {
        {"a pipe as the log", false, "-wal", false, {1, 2, 3}},
        {"a folder as the log", false, "-wal", true, {1, 2, 3}},
        {"a pipe as the journal beside a real log", true, "-journal", false, {1, 2, 3, 4, 5}},
        {"a folder as the journal beside a real log", true, "-journal", true, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const fs::path db = CopyInto(FixturePath("wal_live.db"), dir.path(), "Cache.db");
        if (c.realLog) CopyInto(FixturePath("wal_live.db-wal"), dir.path(), "Cache.db-wal");
        const fs::path planted = dir / (std::string("Cache.db") + c.planted);
        if (c.plantedIsFolder) fs::create_directory(planted);
        else MakePipe(planted);
        auto before = snapshot::Take(dir.path());

        class Ids : public CacheEntrySink {
        public:
            void AddEntry(const CacheEntry& e) override { ids.push_back(e.entryId); }
            std::vector<std::int32_t> ids;
        } sink;
        std::u16string problem, note;
        ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str(), &problem, &note)) << fs::path(problem).string();
        EXPECT_EQ(sink.ids, c.rows);
        EXPECT_NE(note.find(ToWide(planted) + u" is no regular file"), std::u16string::npos)
            << fs::path(note).string();
        EXPECT_EQ(CacheSideFileNote(ToWide(db).c_str()), note);
        EXPECT_EQ(CountCacheRows(ToWide(db).c_str()), std::int64_t(c.rows.size()));
        EXPECT_TRUE(snapshot::Take(dir.path()) == before);
    }
    // Without anything planted there is nothing to note.
    ScratchFolder dir;
    const fs::path db = CopyInto(FixturePath("wal_live.db"), dir.path(), "Cache.db");
    CopyInto(FixturePath("wal_live.db-wal"), dir.path(), "Cache.db-wal");
    Counter sink;
    std::u16string note = u"stale";
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str(), nullptr, &note));
    EXPECT_EQ(sink.rows, 5);
    EXPECT_EQ(note, u"");
}

// bodies_on_disk (fx_body_files.py): entry 1's body is ON_DISK_NAME in fsCachedData.
TEST(PlantedFiles, BodyFilesAreReadOnlyWhenTheyAreRegularFilesInTheBodyFolderItself) {
    Deadline deadline(20);
    const std::string name = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    const std::string own = testsupport::ReadFileBytes(FixturePath("bodies_on_disk.body1"));
    enum Plant { Nothing, LinkToOutside, LinkToBodyInFolder, PipeAsBody, FolderIsLink, FolderLinkInside };
    const struct {
        const char* name;
        Plant plant;
        bool copied;
    } cases[] = {
        {"the body file itself (control)", Nothing, true},
        {"a link to a file outside the cache", LinkToOutside, false},
        {"a link to another body file of the folder", LinkToBodyInFolder, false},
        {"a pipe", PipeAsBody, false},
        {"the body folder a link to a folder elsewhere", FolderIsLink, false},
        {"the body folder a link to a folder in the cache", FolderLinkInside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        ScratchFolder out;
        const fs::path folder = dir / "evidence";
        fs::copy(FixturePath("bodies_on_disk"), folder, fs::copy_options::recursive);
        const fs::path bodies = folder / "fsCachedData";
        const fs::path secret = dir / "secret.txt";
        testsupport::WriteFileBytes(secret, "the examiner's own file");
        switch (c.plant) {
            case Nothing: break;
            case LinkToOutside:
                fs::remove(bodies / name);
                fs::create_symlink(secret, bodies / name);
                break;
            case LinkToBodyInFolder:
                fs::rename(bodies / name, bodies / "other");
                fs::create_symlink("other", bodies / name);
                break;
            case PipeAsBody:
                fs::remove(bodies / name);
                MakePipe(bodies / name);
                break;
            case FolderIsLink:
            case FolderLinkInside: {
                const fs::path moved = c.plant == FolderIsLink ? dir / "bodies-elsewhere" : folder / "kept";
                fs::rename(bodies, moved);
                fs::create_directory_symlink(moved, bodies);
                break;
            }
        }
        auto before = snapshot::Take(dir.path());
        CacheEntrySink sink;
        ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(folder / "Cache.db").c_str()));
        BodyResult result;
        const fs::path target = out / "body";
        EXPECT_EQ(sink.ExtractBody(1, ToWide(target).c_str(), &result), c.copied);
        if (c.copied) {
            EXPECT_TRUE(testsupport::ReadFileBytes(target) == own);
        } else {
            EXPECT_EQ(result.outcome, BodyOutcome::BodyFileUnusable);
            EXPECT_FALSE(fs::exists(target));
        }
        EXPECT_TRUE(sink.ExtractBody(3, ToWide(out / "inline").c_str()));   // a body in its row is unaffected
        sink.CloseBodyDatabase();
        EXPECT_TRUE(snapshot::Take(dir.path()) == before);
    }
}
