// The read-only VFS: even a connection that asks to write changes no file
// and creates none, and a new read transaction sees what a writer has added
// to the log since the last one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "cache/FolderSnapshot.h"
#include "cache/ReadAheadFile.h"
#include "cache/ReadOnlyFile.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;

namespace {

std::string Query(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result = "no row";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) result = sqlite3_errmsg(db);
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
        result.clear();
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            result += (i ? " " : "") + std::to_string(sqlite3_column_int64(statement, i));
    }
    sqlite3_finalize(statement);
    return result;
}

}  // namespace

TEST(ReadOnlyFile, AConnectionThatAsksToWriteChangesNothing) {
    ASSERT_NE(ReadOnlyVfsName(), nullptr);
    ScratchFolder dir;
    fs::path db = dir / "Cache.db";
    fs::copy_file(testsupport::FixturePath("wal_live.db"), db);
    fs::copy_file(testsupport::FixturePath("wal_live.db-wal"), dir / "Cache.db-wal");
    auto before = snapshot::Take(dir.path());

    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.u8string().c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              ReadOnlyVfsName()),
              SQLITE_OK);
    EXPECT_EQ(Query(connection, "SELECT count(*) FROM cfurl_cache_blob_data"), "5");   // two of them only in the log
    for (const char* change : {"INSERT INTO cfurl_cache_blob_data(entry_ID) VALUES (77)",
                               "DELETE FROM cfurl_cache_blob_data", "CREATE TABLE t(x)", "PRAGMA user_version = 5",
                               "VACUUM"}) {
        SCOPED_TRACE(change);
        EXPECT_NE(sqlite3_exec(connection, change, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // These may answer without an error; they must still change nothing.
    for (const char* change : {"PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA journal_mode = DELETE"})
        sqlite3_exec(connection, change, nullptr, nullptr, nullptr);
    EXPECT_EQ(Query(connection, "SELECT count(*) FROM cfurl_cache_blob_data"), "5");
    EXPECT_EQ(sqlite3_close(connection), SQLITE_OK);

    // A path at which nothing exists is not created.
    connection = nullptr;
    EXPECT_NE(sqlite3_open_v2((dir / "new.db").u8string().c_str(), &connection,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, ReadOnlyVfsName()),
              SQLITE_OK);
    sqlite3_close(connection);

    auto after = snapshot::Take(dir.path());
    EXPECT_EQ(snapshot::Names(after), snapshot::Names(before));
    EXPECT_TRUE(after == before);
}

// A writer adds rows to the log, restarts the log after a checkpoint and
// rewrites rows; a reader through the read-only VFS (alone, and under the
// read-ahead VFS as the scan uses it) sees each change in its next read.
TEST(ReadOnlyFile, ANewReadTransactionSeesWhatAWriterAddedToTheLog) {
    ASSERT_NE(ReadOnlyVfsName(), nullptr);
    for (const char* vfs : {ReadOnlyVfsName(), ReadAheadVfsName(ReadOnlyVfsName())}) {
        ASSERT_NE(vfs, nullptr);
        SCOPED_TRACE(vfs);
        ScratchFolder dir;
        std::string path = (dir / "live.db").u8string();
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
        auto write = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(writer, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
        write("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
              "CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
              " INSERT INTO t SELECT i, zeroblob(100 + i) FROM n;");

        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, vfs), SQLITE_OK);
        const char* total = "SELECT count(*), sum(length(body)), sum(hex(substr(body, 1, 1)) = '78') FROM t";
        EXPECT_EQ(Query(reader, total), "60 7830 0");

        write("INSERT INTO t VALUES (61, zeroblob(10));");   // the log grows
        EXPECT_EQ(Query(reader, total), "61 7840 0");

        write("PRAGMA wal_checkpoint(TRUNCATE);"   // the log starts again with new salts
              "UPDATE t SET body = CAST(printf('%.*c', 100 + id, 'x') AS BLOB) WHERE id <= 60;");
        EXPECT_EQ(Query(reader, total), "61 7840 60");

        write("PRAGMA wal_checkpoint(TRUNCATE); DELETE FROM t WHERE id > 30;");
        EXPECT_EQ(Query(reader, total), "30 3465 30");
        EXPECT_EQ(sqlite3_close(reader), SQLITE_OK);
        EXPECT_EQ(sqlite3_close(writer), SQLITE_OK);
    }
}
