// The decoding speed of property-list blobs, without SQLite: every blob is
// read into memory first and then decoded as the scan decodes it (one
// CacheEntryDecoder, the walk in place), round after round for at least a
// second of CPU time, of which the best round counts. For a cache database
// its rows' request and response blobs are decoded as pairs, and a digest
// of the entries they give is printed, so two builds can be shown to decode
// the same entries; for each blob file, its speed, the work its walk spent
// against what it may spend, and whether the work limit cut it short.
//
// Usage: plist_bench [--rounds N] [--db DATABASE] [BLOB...]
// (--rounds: exactly N rounds each, for counting instructions.)
// Speeds are in MB/s of blob bytes (10^6 bytes per second of CPU time).

#include <sqlite3.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cache/CacheEntryDecoder.h"

namespace {

// Rounds are repeated for this long, unless --rounds asks for a number of them.
constexpr double kMinimumSeconds = 1.0;
int fixedRounds = 0;

double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool MoreRounds(double start, int rounds) {
    return fixedRounds > 0 ? rounds < fixedRounds : CpuNow() - start < kMinimumSeconds;
}

using Blob = std::vector<unsigned char>;

struct Row {
    Blob request;
    Blob response;
};

// FNV-1a over the entry's texts and times.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* bytes, std::size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void Add(const CacheEntry& e) {
        for (std::int32_t index : {e.url, e.server, e.contentType, e.contentLength, e.contentEncoding, e.referer,
                                   e.etag, e.cacheControl}) {
            const std::u16string_view text = e.view(index);
            const std::int64_t size = text.data() ? std::int64_t(text.size()) : -1;
            Add(&size, sizeof size);
            Add(text.data(), text.size() * sizeof(char16_t));
        }
        for (std::int64_t time : {e.serverTime, e.expiresTime, e.lastModifiedTime}) Add(&time, sizeof time);
    }
};

bool ReadRows(const char* path, std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    const std::string uri = std::string("file:") + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT request_object, response_object FROM cfurl_cache_blob_data", -1,
                                 &statement, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        for (int column = 0; column < 2; ++column) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            const int n = sqlite3_column_bytes(statement, column);
            (column == 0 ? row.request : row.response).assign(bytes, bytes + (bytes ? n : 0));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

void Decode(CacheEntryDecoder& decoder, const Blob& blob) {
    if (!blob.empty()) decoder.WalkInPlace(blob.data(), std::uint32_t(blob.size()));
}

void BenchDatabase(const char* path) {
    std::vector<Row> rows;
    if (!ReadRows(path, rows)) {
        std::fprintf(stderr, "plist_bench: cannot read %s\n", path);
        return;
    }
    double bytes = 0;
    double mostWorkPerByte = 0;
    double mostOfLimit = 0;
    CacheEntryDecoder decoder;
    Digest digest;
    bool cut = false;
    for (const Row& row : rows) {
        bytes += double(row.request.size() + row.response.size());
        decoder.entry.Reuse();
        for (const Blob* blob : {&row.request, &row.response}) {
            Decode(decoder, *blob);
            if (blob->empty()) continue;
            const double perByte = double(decoder.workSpent()) / double(blob->size());
            if (perByte > mostWorkPerByte) mostWorkPerByte = perByte;
            const double ofLimit = double(decoder.workSpent()) / double(decoder.workLimit());
            if (ofLimit > mostOfLimit) mostOfLimit = ofLimit;
            cut |= (decoder.checksFired & kCheckWorkBudget) != 0;
        }
        digest.Add(decoder.entry);
    }
    // The best round of at least a second of rounds: other work on the
    // machine only ever makes a round slower.
    double best = 1e30;
    const double start = CpuNow();
    int rounds = 0;
    do {
        const double roundStart = CpuNow();
        for (const Row& row : rows) {
            decoder.entry.Reuse();
            Decode(decoder, row.request);
            Decode(decoder, row.response);
        }
        const double round = CpuNow() - roundStart;
        if (round < best) best = round;
    } while (MoreRounds(start, ++rounds));
    std::printf("%s: %zu rows, %.1f MB, %.0f MB/s, entries digest %016llx, most work %.2f units per blob byte, "
                "at most %.0f%% of a blob's work limit%s\n",
                path, rows.size(), bytes / 1e6, bytes / best / 1e6, (unsigned long long)digest.value,
                mostWorkPerByte, 100 * mostOfLimit, cut ? ", some blob cut by the work limit" : "");
}

void BenchBlob(const char* path) {
    std::ifstream in(path, std::ios::binary);
    Blob blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (blob.empty()) {
        std::fprintf(stderr, "plist_bench: cannot read %s\n", path);
        return;
    }
    CacheEntryDecoder decoder;
    double perRound = 1e30;
    const double start = CpuNow();
    int rounds = 0;
    do {
        const double roundStart = CpuNow();
        decoder.entry.Reuse();
        Decode(decoder, blob);
        const double round = CpuNow() - roundStart;
        if (round < perRound) perRound = round;
    } while (MoreRounds(start, ++rounds));
    std::printf("%s: %.1f MB, %.3f s each, %.0f MB/s, work %.2f of %.2f units per byte%s, entry pool %.1f MB\n",
                path, double(blob.size()) / 1e6, perRound, double(blob.size()) / perRound / 1e6,
                double(decoder.workSpent()) / double(blob.size()), double(decoder.workLimit()) / double(blob.size()),
                (decoder.checksFired & kCheckWorkBudget) ? ", cut by the work limit" : "",
                double(decoder.entry.strings.charCapacity) * 2 / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: plist_bench [--rounds N] [--db DATABASE] [BLOB...]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            fixedRounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc) {
            BenchDatabase(argv[++i]);
        } else {
            BenchBlob(argv[i]);
        }
    }
    return 0;
}
