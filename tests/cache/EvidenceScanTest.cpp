// Every row a cache's files hold: the log's layout and its damage, each
// earlier state read through the read-only VFS, rows told apart by source,
// deleted rows in their last state, body files without a row - and the
// files left exactly as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cache/CacheEntry.h"
#include "cache/EntryDetails.h"
#include "cache/EvidenceScan.h"
#include "cache/FolderSnapshot.h"
#include "cache/WalLog.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

struct Row {
    std::int32_t id;
    EntrySource source;
    std::string server;
    std::string bodyFile;   // body-file rows: the file's name
    std::string type;       // body-file rows: the sniffed type
    std::string sha256;
};

class Rows : public CacheEntrySink {
public:
    void AddEntry(const CacheEntry& e) override {
        Row row{e.entryId, e.source, Narrow(e.view(e.server)), {}, Narrow(e.view(e.contentType)), {}};
        if (e.details) {
            row.bodyFile = Narrow(e.details->bodyFile);
            row.sha256 = e.details->bodySha256;
        }
        rows.push_back(row);
    }
    static std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }
    // The rows of one source: entry number -> Server.
    std::map<std::int32_t, std::string> Of(EntrySource source) const {
        std::map<std::int32_t, std::string> out;
        for (const Row& r : rows)
            if (r.source == source) out[r.id] = r.server;
        return out;
    }
    std::vector<Row> rows;
};

// A copy of the cache with a log history (tests/fixtures/fx_every_row.py).
fs::path CopyHistory(const ScratchFolder& dir) {
    fs::copy(testsupport::FixturePath("every_row/history"), dir.path(), fs::copy_options::recursive);
    return dir / "Cache.db";
}

std::string Bytes(const fs::path& p) { return testsupport::ReadFileBytes(p); }

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24 |
           std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8 | static_cast<unsigned char>(bytes[at + 3]);
}

// ScanEvidence over the database at `db` with recovery into `rows`; false when the current state cannot be read.
bool Recover(const fs::path& db, Rows& rows, EvidenceScanResult& result, std::u16string* problem = nullptr) {
    EvidenceScanRequest request;
    request.recover = true;
    return ScanEvidence(rows, rows, ToWide(db).c_str(), request, result, problem);
}

std::int64_t Count(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM cfurl_cache_blob_data", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        n = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return n;
}

}  // namespace

TEST(WalLog, FindsEachCommitOfTheLog) {
    const std::string log = Bytes(testsupport::FixturePath("every_row/history/Cache.db-wal"));
    ASSERT_GT(log.size(), 32u);
    const WalLayout layout = ReadWalLayout(log.data(), log.size());
    EXPECT_TRUE(layout.headerValid);
    EXPECT_TRUE(layout.problem.empty());
    ASSERT_EQ(layout.commitEnds.size(), 3u);   // rows added, rows deleted, a row changed
    EXPECT_LT(layout.commitEnds[0], layout.commitEnds[1]);
    EXPECT_LT(layout.commitEnds[1], layout.commitEnds[2]);
    EXPECT_EQ(layout.commitEnds.back(), log.size());
    EXPECT_EQ(layout.committedFrames, (log.size() - 32) / (24 + layout.pageSize));
    EXPECT_EQ(layout.uncommittedFrames + layout.otherSaltFrames + layout.brokenFrames + layout.tailBytes, 0u);
}

TEST(WalLog, DamageEndsTheChainWhereItIs) {
    const std::string log = Bytes(testsupport::FixturePath("every_row/history/Cache.db-wal"));
    const WalLayout whole = ReadWalLayout(log.data(), log.size());
    ASSERT_EQ(whole.commitEnds.size(), 3u);
    const std::size_t frame = 24 + whole.pageSize;
    const std::size_t secondCommitFirstFrame = std::size_t(whole.commitEnds[0]);   // offset of its first frame
    struct Case {
        const char* name;
        std::string bytes;
        bool headerValid;
        std::size_t commits;
        bool otherSalts, broken;
    };
    std::vector<Case> cases;
    {
        std::string b = log;
        b[secondCommitFirstFrame + 24 + 100] ^= 0x40;   // a byte of a page of the second commit
        cases.push_back({"a page's byte changed", b, true, 1, false, true});
    }
    {
        std::string b = log;   // the frames from the second commit on carry other salts: an earlier generation
        for (std::size_t at = secondCommitFirstFrame; at + frame <= b.size(); at += frame) b[at + 11] ^= 1;
        cases.push_back({"another generation", b, true, 1, true, false});
    }
    {
        std::string b = log;
        b[0] = 0x12;
        cases.push_back({"no log's magic", b, false, 0, false, false});
    }
    {
        std::string b = log;
        b[20] ^= 1;   // salt 2 of the header: its checksum no longer holds
        cases.push_back({"header checksum", b, false, 0, false, false});
    }
    cases.push_back({"cut within a frame", log.substr(0, whole.commitEnds[1] + 100), true, 2, false, false});
    cases.push_back({"header alone", log.substr(0, 32), true, 0, false, false});
    cases.push_back({"cut within the header", log.substr(0, 20), false, 0, false, false});
    cases.push_back({"empty", std::string(), false, 0, false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalLayout layout = ReadWalLayout(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(layout.headerValid, c.headerValid);
        EXPECT_EQ(layout.commitEnds.size(), c.commits);
        for (std::size_t i = 0; i < layout.commitEnds.size(); ++i) EXPECT_EQ(layout.commitEnds[i], whole.commitEnds[i]);
        EXPECT_EQ(layout.otherSaltFrames > 0, c.otherSalts);
        EXPECT_EQ(layout.brokenFrames > 0, c.broken);
        if (c.otherSalts || c.broken) EXPECT_FALSE(layout.problem.empty());
    }
}

TEST(EvidenceScan, EachEarlierStateIsReadThroughTheLogCutAfterItsCommit) {
    ScratchFolder dir;
    const fs::path db = CopyHistory(dir);
    const auto before = snapshot::Take(dir.path());
    const WalLayout layout = ReadWalLayoutOfFile(ToWide(db.string() + "-wal"));
    ASSERT_EQ(layout.commitEnds.size(), 3u);
    // State 0 is the main file alone: rows 1 to 6; then 8, 6 and 6 rows.
    const std::int64_t expected[] = {6, 8, 6, 6};
    for (std::size_t k = 0; k <= 3; ++k) {
        SCOPED_TRACE(k);
        DatabaseState state{k == 0 ? DatabaseState::Kind::MainFileAlone : DatabaseState::Kind::LogCut};
        if (k > 0) state.logBytes = layout.commitEnds[k - 1];
        sqlite3* connection = OpenCacheDatabase(ToWide(db).c_str(), false, &state);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(Count(connection), expected[k]);
        sqlite3_close(connection);
    }
    EXPECT_EQ(snapshot::Take(dir.path()), before);
}

TEST(EvidenceScan, TellsEveryRowWhereItCameFromAndChangesNoFile) {
    for (bool withShm : {false, true}) {
        SCOPED_TRACE(withShm ? "with -shm" : "without -shm");
        ScratchFolder dir;
        const fs::path db = CopyHistory(dir);
        // A "-shm" that matches nothing: it is never read nor written.
        if (withShm) testsupport::WriteFileBytes(dir / "Cache.db-shm", std::string(32768, '\x5A'));
        const auto before = snapshot::Take(dir.path());

        Rows rows;

        EvidenceScanResult result;

        std::u16string problem;

        ASSERT_TRUE(Recover(db, rows, result, &problem));
        EXPECT_EQ(rows.Of(EntrySource::Main), (std::map<std::int32_t, std::string>{{1, "server-1"}, {5, "server-5"},
                                                                                   {6, "server-6"}}));
        EXPECT_EQ(rows.Of(EntrySource::Log), (std::map<std::int32_t, std::string>{{4, "server-4-changed"},
                                                                                  {7, "server-7"}, {8, "server-8"}}));
        // Deleted rows in their last state before the delete.
        EXPECT_EQ(rows.Of(EntrySource::LogHistory),
                  (std::map<std::int32_t, std::string>{{2, "server-2"}, {3, "server-3-changed"}}));
        // The files no row names; the file row 5 names and the one row 6 names (missing) are not among them.
        std::vector<Row> files;
        for (const Row& r : rows.rows)
            if (r.source == EntrySource::BodyFile) files.push_back(r);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].bodyFile, "0F0F0F0F-0000-4000-8000-0000000000FF");
        EXPECT_EQ(files[0].type, "image/png");
        EXPECT_EQ(files[0].id, -1);
        EXPECT_EQ(files[1].bodyFile, "notes.txt");
        EXPECT_EQ(files[1].type, "text/plain");
        // SHA-256 of "a note left in the folder\n", by sha256sum.
        EXPECT_EQ(files[1].sha256, "047c753d75421030d0415d30682e9ff7d10e221306cdc8a51f6a7fc0447ef703");
        EXPECT_EQ(result.counts.of(EntrySource::Main), 3u);
        EXPECT_EQ(result.counts.of(EntrySource::Log), 3u);
        EXPECT_EQ(result.counts.of(EntrySource::LogHistory), 2u);
        EXPECT_EQ(result.counts.of(EntrySource::BodyFile), 2u);
        EXPECT_EQ(result.earlierStates, 3u);
        EXPECT_EQ(SourceCountsText(result.counts), u"3 main, 3 log, 2 deleted, 2 body files");

        // The body of a deleted row comes from its own state; a body file's from the file.
        rows.OpenBodyDatabase(ToWide(db).c_str());
        std::vector<unsigned char> body;
        std::uint32_t stateOf2 = 0, stateOfPng = 0;
        for (std::uint32_t s = 1; s < rows.states.size(); ++s) {
            if (rows.states[s].kind == DatabaseState::Kind::BodyFile && rows.states[s].bodyFile.size() == 36) stateOfPng = s;
            if (rows.states[s].kind != DatabaseState::Kind::BodyFile) stateOf2 = s;
        }
        ASSERT_NE(stateOf2, 0u);
        ASSERT_TRUE(rows.ReadBody(2, 1 << 20, body, stateOf2));
        std::string expected;
        for (int i = 0; i < 20; ++i) expected += "body of row 2 ";
        EXPECT_EQ(std::string(body.begin(), body.end()), expected);
        EXPECT_FALSE(rows.ReadBody(2, 1 << 20, body, 0));   // gone from the current state
        ASSERT_NE(stateOfPng, 0u);
        ASSERT_TRUE(rows.ReadBody(-1, 1 << 20, body, stateOfPng));
        EXPECT_EQ(body.size(), 72u);
        rows.CloseBodyDatabase();

        EXPECT_EQ(snapshot::Take(dir.path()), before);
    }
}

TEST(EvidenceScan, WithoutRecoveryTheRowsAreThoseSqliteShows) {
    ScratchFolder dir;
    const fs::path db = CopyHistory(dir);
    for (bool sources : {false, true}) {
        SCOPED_TRACE(sources);
        Rows rows;
        EvidenceScanRequest request;
        request.sources = sources;
        EvidenceScanResult result;
        ASSERT_TRUE(ScanEvidence(rows, rows, ToWide(db).c_str(), request, result));
        EXPECT_EQ(rows.rows.size(), 6u);
        EXPECT_EQ(rows.Of(EntrySource::Log).size(), sources ? 3u : 0u);
        EXPECT_EQ(rows.states.size(), 1u);
    }
}

TEST(EvidenceScan, ADamagedLogGivesTheRowsItStillHoldsAndSaysWhy) {
    const std::string log = Bytes(testsupport::FixturePath("every_row/history/Cache.db-wal"));
    const WalLayout whole = ReadWalLayout(log.data(), log.size());
    ASSERT_EQ(whole.commitEnds.size(), 3u);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t liveRows;   // the state SQLite reads: the last valid commit's
        bool noted;
    };
    std::string broken = log;
    broken[std::size_t(whole.commitEnds[1]) + 24 + 50] ^= 0x01;   // the third commit's page
    std::string otherDatabase;   // a log of another database: its salts and pages are not this one's
    {
        std::string b = log;
        for (std::size_t i = 16; i < 24; ++i) b[i] ^= 0x33;   // other salts, header checksum broken
        otherDatabase = b;
    }
    const Case cases[] = {
        {"a broken checksum in the last commit", broken, 6, true},
        {"a header of another log", otherDatabase, 6, true},
        {"random bytes", std::string(5000, '\x7E'), 6, true},
        {"cut after the first commit", log.substr(0, whole.commitEnds[0]), 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const fs::path db = CopyHistory(dir);
        testsupport::WriteFileBytes(dir / "Cache.db-wal", c.bytes);
        SCOPED_TRACE(c.bytes.size());
        const auto before = snapshot::Take(dir.path());
        Rows rows;
        EvidenceScanResult result;
        std::u16string problem;
        ASSERT_TRUE(Recover(db, rows, result, &problem));
        EXPECT_EQ(result.counts.of(EntrySource::Main) + result.counts.of(EntrySource::Log), c.liveRows);
        EXPECT_EQ(!result.notes.empty(), c.noted);
        EXPECT_EQ(snapshot::Take(dir.path()), before);
    }
    // The log of another database: SQLite applies its pages, which do not
    // fit this file. Whatever it reads, the run ends, says what it could
    // not read and changes nothing.
    ScratchFolder dir;
    const fs::path db = CopyHistory(dir);
    fs::copy_file(testsupport::FixturePath("wal_live.db-wal"), dir / "Cache.db-wal", fs::copy_options::overwrite_existing);
    const auto before = snapshot::Take(dir.path());
    Rows rows;
    EvidenceScanResult result;
    std::u16string problem;
    const bool read = Recover(db, rows, result, &problem);
    EXPECT_TRUE(read || !problem.empty());
    EXPECT_EQ(snapshot::Take(dir.path()), before);
}

TEST(EvidenceScan, RecordsOnFreePagesAreRowsOfTheirOwnButNoCopiesOfLiveOnes) {
    ScratchFolder dir;
    fs::copy(testsupport::FixturePath("every_row/freed"), dir.path(), fs::copy_options::recursive);
    const fs::path db = dir / "Cache.db";
    const auto before = snapshot::Take(dir.path());
    Rows rows;
    EvidenceScanResult result;
    ASSERT_TRUE(Recover(db, rows, result));
    const auto live = rows.Of(EntrySource::Main);
    EXPECT_EQ(live.size(), 20u);
    // Rows 11 to 30 were deleted with secure_delete off. The records on the
    // pages the delete emptied (SQLite frees a page only when no cell is left
    // on it) are found, as they were; the others' cells were moved or
    // overwritten by the tree's rebalancing.
    std::map<std::int32_t, std::string> found;
    for (const Row& r : rows.rows)
        if (r.source == EntrySource::FreePages) {
            EXPECT_EQ(live.count(r.id), 0u) << r.id;   // a copy of a live row is not shown again
            found[r.id] = r.server;
        }
    EXPECT_GE(found.size(), 4u);
    for (const auto& [id, server] : found) {
        EXPECT_TRUE(id >= 11 && id <= 30) << id;
        EXPECT_EQ(server, "server-" + std::to_string(id));
    }
    EXPECT_EQ(result.counts.of(EntrySource::FreePages), found.size());
    EXPECT_NE(SourceCountsText(result.counts).find(u"recovered"), std::u16string::npos);

    // A recovered row's body comes from the recovered records.
    rows.OpenBodyDatabase(ToWide(db).c_str());
    std::uint32_t recovered = 0;
    for (std::uint32_t s = 1; s < rows.states.size(); ++s)
        if (rows.states[s].kind == DatabaseState::Kind::Recovered) recovered = s;
    ASSERT_NE(recovered, 0u);
    int bodies = 0;
    for (const auto& [id, server] : found) {
        std::vector<unsigned char> body;
        if (!rows.ReadBody(id, 1 << 20, body, recovered)) continue;   // its receiver record was not on a free page
        std::string expected;
        for (int i = 0; i < 20; ++i) expected += "body of row " + std::to_string(id) + " ";
        EXPECT_EQ(std::string(body.begin(), body.end()), expected) << id;
        ++bodies;
    }
    EXPECT_GT(bodies, 0);
    rows.CloseBodyDatabase();
    EXPECT_EQ(snapshot::Take(dir.path()), before);
}

TEST(SniffMimeType, KnowsABodyByItsFirstBytes) {
    struct Case {
        std::string bytes;
        const char* type;
    } cases[] = {
        {"\x89PNG\r\n\x1a\n....", "image/png"},
        {"\xFF\xD8\xFF\xE0", "image/jpeg"},
        {"GIF89a..", "image/gif"},
        {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
        {std::string("\0\0\0\x18" "ftypmp42", 12), "video/mp4"},
        {"wOF2....", "font/woff2"},
        {"%PDF-1.7", "application/pdf"},
        {"\x1F\x8B\x08", "application/gzip"},
        {"  <!DOCTYPE html><html>", "text/html"},
        {"<?xml version=\"1.0\"?><a/>", "application/xml"},
        {"{\"a\": 1}", "application/json"},
        {"plain words\n", "text/plain"},
        {"caf\xC3\xA9", "text/plain"},
        {std::string("\0\1\2\3", 4), "application/octet-stream"},
        {"caf\xE9 latin-1", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::u16string type =
            SniffMimeType(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(std::string(type.begin(), type.end()), c.type);
    }
}
