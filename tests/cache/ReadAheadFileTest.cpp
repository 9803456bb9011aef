// The read-ahead VFS: every read answers as the wrapped VFS's would, and a
// new transaction never sees a block read under an earlier one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cache/ReadAheadFile.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;

namespace {

// A file opened through one VFS's xOpen, closed when the object ends.
class OpenFile {
public:
    OpenFile(sqlite3_vfs* vfs, const std::string& path)
        : storage_(std::size_t(vfs->szOsFile) / sizeof(std::uint64_t) + 1) {
        int flags = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY;
        opened_ = vfs->xOpen(vfs, path.c_str(), file(), flags, &flags) == SQLITE_OK;
    }
    ~OpenFile() {
        if (file()->pMethods) file()->pMethods->xClose(file());
    }
    bool opened() const { return opened_; }
    // The return code, and the bytes read (SQLite zero-fills a short read).
    int Read(std::vector<unsigned char>& out, int amount, sqlite3_int64 offset) {
        out.assign(std::size_t(amount), 0xCD);
        return file()->pMethods->xRead(file(), out.data(), amount, offset);
    }

private:
    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(storage_.data()); }
    std::vector<std::uint64_t> storage_;   // zeroed, aligned for the file object
    bool opened_ = false;
};

struct ReadCase {
    sqlite3_int64 offset;
    int amount;
};

TEST(ReadAheadFile, EveryReadAnswersAsTheWrappedFile) {
    ASSERT_NE(ReadAheadVfsName(), nullptr);
    ScratchFolder dir;
    const int kSize = 700 * 1024 + 123;   // not a multiple of a page or a block
    std::string bytes(std::size_t(kSize), '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) c = char((state = state * 1103515245u + 12345u) >> 24);
    std::string path = (dir / "data.db").string();
    testsupport::WriteFileBytes(path, bytes);

    OpenFile plain(sqlite3_vfs_find(nullptr), path);
    OpenFile ahead(sqlite3_vfs_find(ReadAheadVfsName()), path);
    ASSERT_TRUE(plain.opened());
    ASSERT_TRUE(ahead.opened());

    std::vector<ReadCase> cases = {
        {0, 100},                      // the header read at open
        {kSize - 1, 1},                // the last byte
        {kSize - 100, 200},            // across the end: a short read
        {kSize, 1},                    // just past the end
        {sqlite3_int64(1) << 40, 4096},  // far past the end
        {4096 * 10 + 1, 4096},         // not page-aligned
        {100, 64 * 1024},              // larger than any read-ahead request
    };
    for (int page = 0; page < kSize / 4096 + 2; ++page) cases.push_back({sqlite3_int64(page) * 4096, 4096});
    for (int page = kSize / 4096; page >= 0; page -= 7) cases.push_back({sqlite3_int64(page) * 4096, 4096});
    for (int i = 0; i < 400; ++i) {   // scattered reads shrink the block; runs grow it again
        state = state * 1103515245u + 12345u;
        sqlite3_int64 offset = (state >> 8) % (kSize + 8192);
        cases.push_back({offset, 1 + int(state % 16384)});
        if (i % 50 == 0)
            for (int run = 0; run < 40; ++run) cases.push_back({offset + run * 4096, 4096});
    }

    std::vector<unsigned char> want, got;
    for (const ReadCase& c : cases) {
        int wantCode = plain.Read(want, c.amount, c.offset);
        int gotCode = ahead.Read(got, c.amount, c.offset);
        ASSERT_EQ(gotCode, wantCode) << "offset " << c.offset << ", " << c.amount << " bytes";
        ASSERT_EQ(got, want) << "offset " << c.offset << ", " << c.amount << " bytes";
    }
}

// A connection through the read-ahead VFS reads a table; another connection
// rewrites it; the first one's next read must see the new rows, in both
// journal modes (WAL: after a checkpoint has put the rows in the database
// file). The database fits in one block, so a block kept from the first read
// would answer every page of the second.
TEST(ReadAheadFile, ANewTransactionSeesWhatAnotherConnectionWrote) {
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        ScratchFolder dir;
        std::string path = (dir / "live.db").string();
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
        std::string setup = std::string("PRAGMA journal_mode=") + mode +
                            ";"
                            "CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
                            " INSERT INTO t SELECT i, zeroblob(100 + i) FROM n;"
                            "PRAGMA wal_checkpoint(TRUNCATE);";
        ASSERT_EQ(sqlite3_exec(writer, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, ReadAheadVfsName()), SQLITE_OK);
        auto total = [](sqlite3* db) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*), sum(length(body)), sum(hex(substr(body, 1, 1)) = '78') FROM t", -1,
                               &statement, nullptr);
            std::string result = "no row";
            if (statement && sqlite3_step(statement) == SQLITE_ROW)
                result = std::to_string(sqlite3_column_int64(statement, 0)) + " " +
                         std::to_string(sqlite3_column_int64(statement, 1)) + " " +
                         std::to_string(sqlite3_column_int64(statement, 2));
            sqlite3_finalize(statement);
            return result;
        };
        EXPECT_EQ(total(reader), "60 7830 0");

        // Rewrites every row with its length kept, adds rows at the end.
        const char* change =
            "UPDATE t SET body = CAST(printf('%.*c', 100 + id, 'x') AS BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 61 UNION ALL SELECT i + 1 FROM n WHERE i < 70)"
            " INSERT INTO t SELECT i, zeroblob(50) FROM n;"
            "PRAGMA wal_checkpoint(TRUNCATE);";
        ASSERT_EQ(sqlite3_exec(writer, change, nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(total(writer), "70 8330 60");
        EXPECT_EQ(total(reader), "70 8330 60");
        sqlite3_close(reader);
        sqlite3_close(writer);
    }
}

}  // namespace
