// The floor of the export benchmark: opens a cache database read-only and
// steps through its blob table reading the entry number and both blobs, as
// the program's scan does, and nothing more. Prints the rows and bytes seen.
// Usage: blob_scan DATABASE

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: blob_scan DATABASE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT entry_ID, response_object, request_object FROM cfurl_cache_blob_data", -1,
                           &statement, nullptr) != SQLITE_OK)
        return 1;
    long long rows = 0, bytes = 0, check = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        check += sqlite3_column_int(statement, 0);
        for (int column = 1; column <= 2; ++column) {
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            int n = sqlite3_column_bytes(statement, column);
            if (blob && n > 0) check += blob[n - 1];   // touch the bytes, as a decoder would
            bytes += n;
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("%lld rows, %lld blob bytes (%lld)\n", rows, bytes, check);
    return 0;
}
