// Symbolic links to the evidence of a cache, and a database named through
// one, are caught by what they lead to. (The Windows build follows links the
// same way through the system; these cases make POSIX links.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cache/EvidenceSet.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;
using testsupport::ToWide;

TEST(EvidenceSet, SymbolicLinksAreCaughtByWhatTheyLeadTo) {
    ScratchFolder scratch;
    const fs::path cache = scratch / "cache";
    fs::copy(testsupport::FixturePath("evidence_cache"), cache, fs::copy_options::recursive);
    const fs::path elsewhere = scratch / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_symlink(cache / "Cache.db", elsewhere / "to-db");
    fs::create_symlink(cache / "Cache.db-wal", elsewhere / "to-wal");
    fs::create_symlink(cache / "Cache.db-journal", elsewhere / "to-missing-journal");   // leads nowhere yet
    fs::create_symlink(elsewhere / "nothing.txt", elsewhere / "to-nothing");
    fs::create_directory_symlink(cache / "fsCachedData", elsewhere / "to-bodies");
    fs::create_directory_symlink(cache, elsewhere / "to-cache");

    for (const fs::path& named : {cache / "Cache.db", elsewhere / "to-db"}) {
        SCOPED_TRACE(named.string());
        const EvidenceSet evidence(ToWide(named));
        const struct {
            fs::path path;
            bool evidence;
        } cases[] = {
            {elsewhere / "to-db", true},
            {elsewhere / "to-wal", true},
            {elsewhere / "to-missing-journal", true},   // writing there would create the journal
            {elsewhere / "to-bodies", true},
            {elsewhere / "to-bodies" / "new.txt", true},
            {elsewhere / "to-cache" / "Cache.db-shm", true},
            {elsewhere / "to-cache" / "fsCachedData" / "x", true},
            {elsewhere / "to-bodies" / ".." / "Cache.db-journal", true},
            {elsewhere / "to-nothing", false},          // a link to an ordinary new file
            {elsewhere / "to-cache" / "report.txt", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.string());
            EXPECT_EQ(evidence.Contains(ToWide(c.path)), c.evidence);
        }
    }
    // Named through a link, the database's own side files are also those
    // beside the link, as SQLite may look for them there.
    const EvidenceSet throughLink(ToWide(elsewhere / "to-db"));
    EXPECT_TRUE(throughLink.Contains(ToWide(elsewhere / "to-db-wal")));
    EXPECT_FALSE(EvidenceSet(ToWide(cache / "Cache.db")).Contains(ToWide(elsewhere / "to-db-wal")));
}
