// Free-page recovery: the rows a cache database still holds on its free
// pages come back whole, sorted into the cache's tables, from the file alone;
// damaged, cut and foreign files end with a reason; the evidence stays as it was.
// The databases are made by tests/fixtures/fx_free_pages.py, which keeps
// every row it gave them in free_pages_expect.db.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cache/FolderSnapshot.h"
#include "cache/FreePageRecovery.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::FixturePath;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

struct Table {
    const char* name;      // in the output
    const char* expected;  // in free_pages_expect.db, after its prefix
    const char* columns;
};
const Table kTables[] = {
    {"cfurl_cache_blob_data", "blob_data", "entry_ID, response_object, request_object, proto_props, user_info"},
    {"cfurl_cache_response", "response",
     "entry_ID, version, hash_value, storage_policy, request_key, time_stamp, partition"},
    {"cfurl_cache_receiver_data", "receiver", "entry_ID, isDataOnFS, receiver_data"},
};

// How the rows of one output table compare with the rows the fixture gave.
struct Comparison {
    int rows = 0;
    int unknown = 0;                  // rows equal to no row given (another entry's values, or damaged)
    int withoutEntry = 0;             // rows whose entry_ID is NULL
    int duplicates = 0;               // rows equal to an earlier row
    std::set<long long> deleted;      // entries of deleted rows found
    std::set<long long> live;         // entries of rows still live found (stale copies)
    std::set<long long> all() const {
        std::set<long long> entries = deleted;
        entries.insert(live.begin(), live.end());
        return entries;
    }
};

Comparison Compare(sqlite3* out, const Table& table, const std::string& prefix) {
    Comparison result;
    sqlite3* expect = nullptr;
    EXPECT_EQ(sqlite3_open_v2(FixturePath("free_pages_expect.db").u8string().c_str(), &expect, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    std::string columns = table.columns;
    std::string match = "SELECT deleted FROM " + prefix + table.expected + " WHERE ";
    int count = 0;
    for (std::size_t start = 0; start < columns.size();) {
        std::size_t end = columns.find(", ", start);
        if (end == std::string::npos) end = columns.size();
        match += count ? " AND " : "";
        ++count;
        match += columns.substr(start, end - start) + " IS ?" + std::to_string(count);
        start = end + 2;
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* find = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(out, ("SELECT " + columns + " FROM " + table.name).c_str(), -1, &rows, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(expect, match.c_str(), -1, &find, nullptr), SQLITE_OK);
    while (rows && find && sqlite3_step(rows) == SQLITE_ROW) {
        ++result.rows;
        sqlite3_reset(find);
        for (int c = 0; c < count; ++c) sqlite3_bind_value(find, c + 1, sqlite3_column_value(rows, c));
        const long long entry = sqlite3_column_int64(rows, 0);
        if (sqlite3_column_type(rows, 0) == SQLITE_NULL) ++result.withoutEntry;
        if (sqlite3_step(find) != SQLITE_ROW)
            ++result.unknown;
        else
            (sqlite3_column_int(find, 0) ? result.deleted : result.live).insert(entry);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(find);
    sqlite3_close(expect);

    sqlite3_stmt* distinct = nullptr;
    const std::string sql = std::string("SELECT (SELECT count(*) FROM ") + table.name + ") - (SELECT count(*) FROM " +
                            "(SELECT DISTINCT " + columns + " FROM " + table.name + "))";
    EXPECT_EQ(sqlite3_prepare_v2(out, sql.c_str(), -1, &distinct, nullptr), SQLITE_OK);
    if (distinct && sqlite3_step(distinct) == SQLITE_ROW) result.duplicates = sqlite3_column_int(distinct, 0);
    sqlite3_finalize(distinct);
    return result;
}

// The entries of `table` ("blob_data", ...) whose records the table leaf
// pages on the free list of database `kind` list, as the fixture script read them.
std::set<long long> OnFreePages(const char* kind, const char* table) {
    std::set<long long> entries;
    sqlite3* expect = nullptr;
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_open_v2(FixturePath("free_pages_expect.db").u8string().c_str(), &expect, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(expect, "SELECT entry_ID FROM on_free_pages WHERE db = ?1 AND tbl = ?2", -1, &select,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(select, 1, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, table, -1, SQLITE_STATIC);
    while (select && sqlite3_step(select) == SQLITE_ROW) entries.insert(sqlite3_column_int64(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(expect);
    return entries;
}

std::set<long long> Range(long long first, long long last) {
    std::set<long long> entries;
    for (long long n = first; n <= last; ++n) entries.insert(n);
    return entries;
}

// The fixture `name` copied into `dir` (the tests never read the made files themselves).
fs::path Copy(const ScratchFolder& dir, const std::string& name) {
    fs::copy_file(FixturePath(name), dir / name);
    return dir / name;
}

}  // namespace

TEST(FreePageRecovery, DeletedRowsComeBackWholeWithTheirEntryNumbers) {
    ScratchFolder dir;
    SqliteConnection out;
    FreePageRecovery result;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(Copy(dir, "free_pages.db")).c_str(), out, result));
    EXPECT_EQ(result.problem, u"");
    ASSERT_NE(out.Get(), nullptr);

    const std::uint64_t counted[] = {result.blobRecords, result.responseRecords, result.receiverRecords};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(kTables[t].name);
        const Comparison c = Compare(out.Get(), kTables[t], "");
        EXPECT_EQ(std::uint64_t(c.rows), counted[t]);
        // Every row found is a row the database was given, values and entry number alike.
        EXPECT_EQ(c.unknown, 0);
        EXPECT_EQ(c.withoutEntry, 0);
        EXPECT_EQ(c.duplicates, 0);
        // Every record the free pages hold, and nothing of the live tables
        // but stale copies SQLite left there when it moved rows between pages.
        EXPECT_EQ(c.all(), OnFreePages("today", kTables[t].expected));
        for (long long entry : c.deleted) EXPECT_TRUE(entry >= 11 && entry <= 40) << entry;
        EXPECT_FALSE(c.deleted.empty());
    }
    // Index records and other tables' records are of no cache table's shape.
    EXPECT_GT(result.otherRecords, 0u);
}

TEST(FreePageRecovery, OlderSchemaWithoutIsDataOnFSGivesEveryRowOfEmptiedTables) {
    ScratchFolder dir;
    SqliteConnection out;
    FreePageRecovery result;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(Copy(dir, "free_pages_old.db")).c_str(), out, result));
    EXPECT_EQ(result.problem, u"");
    EXPECT_EQ(result.blobRecords, 40u);   // each found twice, written once
    EXPECT_EQ(result.responseRecords, 40u);
    EXPECT_EQ(result.receiverRecords, 40u);
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.name);
        const Comparison c = Compare(out.Get(), table, "old_");
        EXPECT_EQ(c.unknown, 0);   // receiver rows read with isDataOnFS 0, as the expectation has them
        EXPECT_EQ(c.deleted, Range(1, 40));
    }
    // A body longer than a page comes back whole from its overflow pages.
    sqlite3_stmt* longBody = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(out.Get(),
                                 "SELECT count(*) FROM cfurl_cache_receiver_data "
                                 "WHERE entry_ID IN (7, 8) AND length(receiver_data) = 9000",
                                 -1, &longBody, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(longBody), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(longBody, 0), 2);
    sqlite3_finalize(longBody);
}

TEST(FreePageRecovery, ATableNamedAsTheLostAndFoundTableIsNoneOfItsRecords) {
    ScratchFolder dir;
    SqliteConnection out;
    FreePageRecovery result;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(Copy(dir, "free_pages_named.db")).c_str(), out, result));
    EXPECT_EQ(result.problem, u"");
    std::set<long long> found;
    sqlite3_stmt* entries = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(out.Get(), "SELECT entry_ID FROM cfurl_cache_blob_data", -1, &entries, nullptr),
              SQLITE_OK);
    while (sqlite3_step(entries) == SQLITE_ROW) found.insert(sqlite3_column_int64(entries, 0));
    sqlite3_finalize(entries);
    EXPECT_EQ(found, OnFreePages("named", "blob_data"));   // 901 to 903 are live rows of the database's own table
    EXPECT_FALSE(found.empty());
}

TEST(FreePageRecovery, FreePagesOfRandomBytesGiveOnlyWhatCanBeRead) {
    ScratchFolder dir;
    SqliteConnection out;
    FreePageRecovery result;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(Copy(dir, "free_pages_random.db")).c_str(), out, result));
    EXPECT_EQ(result.problem, u"");
    // A quarter of the free pages were left as they were: their records are
    // found whole, and noise never passes for a row of the blob or response table.
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(kTables[t].name);
        const Comparison c = Compare(out.Get(), kTables[t], "");
        const std::set<long long> kept = OnFreePages("random", kTables[t].expected);
        for (long long entry : kept) EXPECT_EQ(c.all().count(entry), 1u) << entry;
        if (t < 2) EXPECT_EQ(c.unknown, 0);
    }
    EXPECT_FALSE(OnFreePages("random", "blob_data").empty());
}

TEST(FreePageRecovery, ACutFileKeepsWhatItsPagesHoldAndSaysWhy) {
    ScratchFolder dir;
    const fs::path db = Copy(dir, "free_pages.db");
    SqliteConnection out;
    FreePageRecovery whole;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(db).c_str(), out, whole));
    // Cut inside page 31 of 64: free pages lie on both sides of the cut.
    fs::resize_file(db, 30 * 4096 + 1000);
    FreePageRecovery cut;
    ASSERT_TRUE(RecoverFreePageRecords(ToWide(db).c_str(), out, cut));
    EXPECT_NE(cut.problem.find(u"ends after 30 of the 64 pages"), std::u16string::npos);
    const Comparison c = Compare(out.Get(), kTables[0], "");
    EXPECT_EQ(c.unknown, 0);
    EXPECT_GT(cut.blobRecords, 0u);
    EXPECT_LT(cut.blobRecords, whole.blobRecords);
}

TEST(FreePageRecovery, NothingRecoverableIsFalseWithAReason) {
    ScratchFolder dir;
    fs::create_directory(dir / "folder");
    testsupport::WriteFileBytes(dir / "empty.db", "");
    testsupport::WriteFileBytes(dir / "header_only.db", std::string("SQLite format 3\0", 16) + std::string(84, '\x7f'));
    for (const fs::path& path : {Copy(dir, "not_sqlite.db"), dir / "missing.db", dir / "folder", dir / "header_only.db"}) {
        SCOPED_TRACE(path.string());
        SqliteConnection out;
        FreePageRecovery result;
        result.blobRecords = 7;
        EXPECT_FALSE(RecoverFreePageRecords(ToWide(path).c_str(), out, result));
        EXPECT_NE(result.problem, u"");
        EXPECT_EQ(out.Get(), nullptr);
        EXPECT_EQ(result.blobRecords + result.responseRecords + result.receiverRecords + result.otherRecords, 0u);
    }
    EXPECT_FALSE(fs::exists(dir / "missing.db"));
}

TEST(FreePageRecovery, StopEndsItKeepingWhatWasFound) {
    ScratchFolder dir;
    const std::u16string path = ToWide(Copy(dir, "free_pages.db"));
    SqliteConnection out;
    FreePageRecovery whole;
    ASSERT_TRUE(RecoverFreePageRecords(path.c_str(), out, whole));

    // How many steps the whole recovery takes, then stops before its end.
    int steps = 0;
    ASSERT_TRUE(RecoverFreePageRecords(path.c_str(), out, whole, [&] { return ++steps < 0; }));
    for (int stopAt : {1, steps / 2, steps - 2}) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        FreePageRecovery part;
        ASSERT_TRUE(RecoverFreePageRecords(path.c_str(), out, part, [&] { return ++asked >= stopAt; }));
        EXPECT_EQ(asked, stopAt);
        EXPECT_NE(part.problem, u"");
        EXPECT_NE(out.Get(), nullptr);
        EXPECT_LE(part.blobRecords, whole.blobRecords);
        EXPECT_LE(part.receiverRecords, whole.receiverRecords);
        EXPECT_EQ(std::uint64_t(Compare(out.Get(), kTables[2], "").rows), part.receiverRecords);
    }
}

TEST(FreePageRecovery, EvidenceStaysByteIdenticalAndNothingAppearsBesideIt) {
    ScratchFolder dir;
    fs::copy_file(FixturePath("free_pages.db"), dir / "Cache.db");
    fs::copy_file(FixturePath("wal_live.db"), dir / "Wal.db");
    fs::copy_file(FixturePath("wal_live.db-wal"), dir / "Wal.db-wal");
    const auto before = snapshot::Take(dir.path());
    for (const char* name : {"Cache.db", "Wal.db"}) {
        SCOPED_TRACE(name);
        SqliteConnection out;
        FreePageRecovery result;
        EXPECT_TRUE(RecoverFreePageRecords(ToWide(dir / name).c_str(), out, result));
        EXPECT_EQ(result.problem, u"");
    }
    // The file is read alone: of the five rows of Wal.db, two are only in its "-wal".
    const DatabaseState aloneState{DatabaseState::Kind::MainFileAlone};
    SqliteConnection alone;
    alone.Reset(OpenCacheDatabase(ToWide(dir / "Wal.db").c_str(), false, &aloneState));
    ASSERT_NE(alone.Get(), nullptr);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(alone.Get(), "SELECT count(*) FROM cfurl_cache_blob_data", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    alone.Reset();

    const auto after = snapshot::Take(dir.path());
    EXPECT_EQ(snapshot::Names(after), snapshot::Names(before));
    EXPECT_TRUE(after == before);
}
