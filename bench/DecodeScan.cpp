// The decoding floor of the export benchmark: the program's own scan of a
// cache database, every row's two blobs read and decoded into an entry, with
// the entries dropped: no items are built and nothing is written. What an
// export costs beyond this process is the list, the formatting and the
// writing. Prints the rows decoded. Usage: decode_scan DATABASE

#include <cstdio>
#include <string>

#include "cache/CacheDatabase.h"
#include "cache/CacheEntry.h"
#include "platform/Text.h"

namespace {

// Counts the entries and reads a field of each, so that nothing is left undone.
class CountingSink : public CacheEntrySink {
public:
    void AddEntry(const CacheEntry& entry) override {
        ++rows;
        texts += entry.strings.count;
    }
    long long rows = 0;
    long long texts = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_scan DATABASE\n");
        return 2;
    }
    CountingSink sink;
    std::u16string problem;
    const std::u16string path = platform::Utf8ToWide(argv[1]);
    if (!ScanCacheDatabase(sink, path.c_str(), &problem)) {
        std::fprintf(stderr, "decode_scan: %s\n", platform::WideToUtf8(problem).c_str());
        return 1;
    }
    std::printf("%lld rows, %lld texts\n", sink.rows, sink.texts);
    return 0;
}
