// The free-page recovery of a cache database (cache/FreePageRecovery.h):
// what it found per table shape and how long it took. Time it and its peak
// memory from outside (farm-bench, /usr/bin/time -v).
// Usage: recover_scan DATABASE

#include <chrono>
#include <cstdio>
#include <string>

#include "cache/FreePageRecovery.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: recover_scan DATABASE\n");
        return 2;
    }
    const std::u16string path = platform::Utf8ToWide(argv[1]);
    SqliteConnection out;
    FreePageRecovery result;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RecoverFreePageRecords(path.c_str(), out, result);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %s in %.3f s\n  blob data %llu, response %llu, receiver data %llu, other %llu\n", argv[1],
                ok ? "recovered" : "nothing recovered", seconds, (unsigned long long)result.blobRecords,
                (unsigned long long)result.responseRecords, (unsigned long long)result.receiverRecords,
                (unsigned long long)result.otherRecords);
    if (!result.problem.empty()) std::printf("  problem: %s\n", platform::WideToUtf8(result.problem).c_str());
    return ok ? 0 : 1;
}
