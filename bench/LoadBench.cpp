// Times CacheItemList::LoadItems on a cache database against a plain SQLite
// scan that only reads the same columns (entry number and the two blobs),
// and measures the load's peak memory against the text its pools hold.
//
// Usage: load_bench DATABASE [REPEATS]
// Times are the process's CPU time (user + system), best of REPEATS runs, so
// that other work on the machine does not count; wall-clock times are shown
// beside them.
// Memory is the peak resident set during the first load minus the resident
// set before it (Linux: /proc/self/clear_refs resets the peak; elsewhere the
// getrusage maximum is used, which can only overstate the baseline).

#include <sqlite3.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cache/CacheDatabase.h"
#include "cachelist/CacheItem.h"
#include "cachelist/CacheItemList.h"
#include "platform/Text.h"
#include "settings/AppOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// CPU and wall-clock seconds and page faults of one call of `work`.
struct Timing {
    double cpu = 1e30;
    double wall = 1e30;
    long faults = 0;
};
template <typename Work>
Timing Time(Work work) {
    long faults = MinorFaults();
    double cpu = CpuNow();
    auto wall = Clock::now();
    work();
    return Timing{CpuNow() - cpu, std::chrono::duration<double>(Clock::now() - wall).count(), MinorFaults() - faults};
}
void KeepBest(Timing& best, const Timing& t) {
    if (t.cpu < best.cpu) best = t;
}

// A value from /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The plain scan: every row's entry number and both blobs, read and touched,
// through SQLite's default VFS. With `readAhead`, the same through the
// read-ahead VFS the program's scan uses, to show what is left of the scan
// itself in a load.
bool PlainScan(const std::u16string& path, long long& rows, long long& bytes, bool readAhead = false) {
    sqlite3* db = OpenCacheDatabase(path.c_str(), readAhead);
    if (!db) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT entry_ID, response_object, request_object FROM cfurl_cache_blob_data", -1,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    rows = bytes = 0;
    unsigned checksum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        checksum += unsigned(sqlite3_column_int(statement, 0));
        for (int column = 1; column <= 2; ++column) {
            int count = sqlite3_column_bytes(statement, column);
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            if (blob && count > 0) checksum += blob[0] + blob[count - 1];
            bytes += count;
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (checksum == 0xFFFFFFFFu) std::puts("");   // keeps the reads
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATABASE [REPEATS]\n", argv[0]);
        return 2;
    }
    int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
#if defined(__GLIBC__)
    // Memory freed by one timed run stays with the process, so that no run
    // (the plain scan's page cache above all) pays for faulting in again
    // what the run before it gave back to the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    std::u16string path = platform::Utf8ToWide(argv[1]);

    AppOptions options;
    if (path.size() >= sizeof options.cacheDbFilename / sizeof(char16_t)) {
        std::fprintf(stderr, "path too long\n");
        return 2;
    }
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));

    long long rows = 0, blobBytes = 0;
    if (!PlainScan(path, rows, blobBytes)) {   // also warms the file cache
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }

    // Memory of the first load, in a fresh list.
    CacheItemList list(options);
    list.Initialize();
    bool exactPeak = ResetPeak();
    long baseKb = exactPeak ? StatusKb("VmRSS") : MaxRssKb();
    Timing firstLoad = Time([&] {
        list.itemCount = 0;
        list.LoadItems();
    });
    long peakKb = exactPeak ? StatusKb("VmHWM") : MaxRssKb();
    long afterKb = StatusKb("VmRSS");
    double textBytes = 2.0 * (double(list.uniqueTexts.charUsed) + double(list.sharedTexts.charUsed));
    double itemBytes = double(list.itemCount) * double(sizeof(CacheItem));

    // Each round times the three back to back; the machine's speed can drift
    // between rounds, so the ratio of each round is kept as well.
    Timing scan, scanAhead, decode, load = firstLoad;
    std::vector<double> ratios;
    for (int r = 0; r < repeats; ++r) {
        Timing roundScan = Time([&] { PlainScan(path, rows, blobBytes); });
        KeepBest(scan, roundScan);
        KeepBest(scanAhead, Time([&] { PlainScan(path, rows, blobBytes, true); }));
        KeepBest(decode, Time([&] {
            CacheEntrySink discard;   // the scan and decoding alone, no items built
            ScanCacheDatabase(discard, path.c_str());
        }));
        Timing roundLoad = Time([&] {
            list.itemCount = 0;
            list.LoadItems();
        });
        KeepBest(load, roundLoad);
        ratios.push_back(roundLoad.cpu / roundScan.cpu);
    }
    std::sort(ratios.begin(), ratios.end());
    const double medianRatio = ratios[ratios.size() / 2];

    double peakBytes = double(peakKb - baseKb) * 1024.0;
    std::printf("rows:             %lld (items %d), blob bytes %.1f MB\n", rows, list.itemCount, blobBytes / 1e6);
    std::printf("CPU seconds, best of %d (wall-clock in brackets):\n", repeats);
    std::printf("plain scan:       %.3f s  [%.3f s]  %ld page faults\n", scan.cpu, scan.wall, scan.faults);
    std::printf("scan, read ahead: %.3f s  [%.3f s]  the same through the program's read-ahead VFS\n", scanAhead.cpu,
                scanAhead.wall);
    std::printf("scan + decoding:  %.3f s  [%.3f s]  %ld page faults; entries decoded, no items built\n", decode.cpu,
                decode.wall, decode.faults);
    std::printf("LoadItems:        %.3f s  [%.3f s]  %ld page faults; first load %.3f s, %ld page faults\n", load.cpu,
                load.wall, load.faults, firstLoad.cpu, firstLoad.faults);
    std::printf("items built:      %.3f s  LoadItems minus scan + decoding\n", load.cpu - decode.cpu);
    std::printf("load / scan:      %.2f best against best, %.2f median of the rounds (target <= 2)\n",
                load.cpu / scan.cpu, medianRatio);
    std::printf("pool text:        %.1f MB (unique %d strings, shared %d strings)\n", textBytes / 1e6,
                list.uniqueTexts.count, list.sharedTexts.count);
    std::printf("item records:     %.1f MB (%zu bytes each)\n", itemBytes / 1e6, sizeof(CacheItem));
    std::printf("peak memory:      %.1f MB above the start of the load (%s)\n", peakBytes / 1e6,
                exactPeak ? "VmHWM after clear_refs" : "ru_maxrss delta");
    std::printf("kept after load:  %.1f MB\n", double(afterKb - baseKb) * 1024.0 / 1e6);
    std::printf("peak / text:      %.2f (target < 3)\n", peakBytes / textBytes);
    return 0;
}
