// The evidence of a cache: every path that would write, create or re-time one
// of its files is caught by the files' identities, whatever its spelling,
// and every other path is not. Tests work on a copy of evidence_cache
// (tests/fixtures/fx_evidence.py) in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cache/EvidenceSet.h"
#include "platform/Folders.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

const char kBodyName[] = "0123ABCD-4567-89AB-CDEF-0123456789AB";

// A copy of evidence_cache in "cache", and an empty folder "elsewhere" beside it.
class EvidenceSetTest : public testing::Test {
protected:
    void SetUp() override {
        cache = scratch / "cache";
        fs::copy(testsupport::FixturePath("evidence_cache"), cache, fs::copy_options::recursive);
        elsewhere = scratch / "elsewhere";
        fs::create_directory(elsewhere);
        database = cache / "Cache.db";
    }
    // `relative` below the scratch folder, with '/' as written here.
    std::u16string Path(const std::string& relative) const {
        std::u16string path = ToWide(scratch.path()) + platform::PathSeparator();
        for (char c : relative) path += c == '/' ? platform::PathSeparator() : char16_t(c);
        return path;
    }

    ScratchFolder scratch;
    fs::path cache, elsewhere, database;
};

}  // namespace

TEST_F(EvidenceSetTest, CatchesEveryPathToTheCachesFilesAndNoOther) {
    fs::create_hard_link(database, elsewhere / "linked.db");
    fs::create_hard_link(cache / "Cache.db-wal", elsewhere / "linked-wal");
    fs::create_hard_link(cache / "fsCachedData" / kBodyName, elsewhere / "linked-body");
    fs::copy_file(database, cache / "copy.db");   // the same bytes, another file
    const EvidenceSet evidence(ToWide(database));

    const std::string body = std::string("cache/fsCachedData/") + kBodyName;
    const struct {
        std::string path;
        bool evidence;
    } cases[] = {
        {"cache/Cache.db", true},
        {"cache/Cache.db-wal", true},
        {"cache/Cache.db-shm", true},
        {"cache/Cache.db-journal", true},                  // missing: creating it would make a journal
        {"cache/CACHE.DB-Journal", true},                  // the same name in another case
        {"cache/fsCachedData", true},
        {body, true},
        {"cache/fsCachedData/new.txt", true},              // a new file among the bodies
        {"cache/fsCachedData/new/deeper/file.txt", true},  // and the folders it would need
        {"cache/./Cache.db", true},
        {"cache/fsCachedData/../Cache.db-wal", true},
        {"cache//Cache.db-shm", true},
        {"elsewhere/linked.db", true},                     // hard links
        {"elsewhere/linked-wal", true},
        {"elsewhere/linked-body", true},
        // Beside the cache, and anywhere else, other files may be written.
        {"cache/report.html", false},
        {"cache/Cache.db.txt", false},
        {"cache/Cache.db-walrus", false},
        {"cache/copy.db", false},
        {"cache/new/fsCachedData", false},
        {"cache", false},                                  // the folder itself is not written
        {"elsewhere/report.txt", false},
        {"elsewhere/new/Cache.db-wal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(evidence.Contains(Path(c.path)), c.evidence);
    }
    EXPECT_FALSE(evidence.Contains(u""));
}

TEST_F(EvidenceSetTest, AnEmptySetHoldsNothing) {
    for (const EvidenceSet& empty : {EvidenceSet(), EvidenceSet(u"")}) {
        EXPECT_FALSE(empty.Contains(ToWide(database)));
        EXPECT_FALSE(empty.Contains(ToWide(cache / "Cache.db-journal")));
    }
    // Gathered again, for no database, it forgets what it held.
    EvidenceSet evidence(ToWide(database));
    ASSERT_TRUE(evidence.Contains(ToWide(database)));
    evidence.Gather(u"");
    EXPECT_FALSE(evidence.Contains(ToWide(database)));
}

TEST_F(EvidenceSetTest, AMissingDatabaseStillKeepsItsPlaceAndItsSideFiles) {
    // A database that is not there yet is no file to protect, but the
    // names beside where it would be still are.
    const EvidenceSet evidence(ToWide(elsewhere / "later.db"));
    EXPECT_TRUE(evidence.Contains(Path("elsewhere/later.db-wal")));
    EXPECT_TRUE(evidence.Contains(Path("elsewhere/fsCachedData")));
    EXPECT_FALSE(evidence.Contains(Path("elsewhere/report.txt")));
    EXPECT_FALSE(evidence.Contains(ToWide(database)));   // another cache's database
}

TEST(EvidenceRefusal, NamesThePath) {
    const std::u16string message = EvidenceRefusal(u"some/Cache.db");
    EXPECT_NE(message.find(u"\"some/Cache.db\""), std::u16string::npos);
    EXPECT_NE(message.find(u"never changed"), std::u16string::npos);
}
