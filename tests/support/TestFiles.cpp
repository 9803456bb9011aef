/*
 * Finds fixture, shared and source files under folders fixed by preprocessor macros, and makes
 * scratch folders in the temp directory that are deleted with their contents when a ScratchFolder
 * is destroyed. It also reads and writes whole files as raw bytes and builds UTF-16LE byte
 * strings, with or without the FF FE mark. LongPathWithDecoy builds a path that runs past 259
 * characters, where those first 259 characters name a separate decoy file.
 */
#include "support/TestFiles.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace testsupport {

fs::path FixturePath(const std::string& name) { return fs::path(DROVEMARK_FIXTURE_DIR) / name; }
fs::path SharedPath(const std::string& relative) { return fs::path(DROVEMARK_SHARED_DIR) / relative; }
fs::path SourcePath(const std::string& relative) { return fs::path(DROVEMARK_SOURCE_DIR) / relative; }

ScratchFolder::ScratchFolder() {
    // Shared by every ScratchFolder in the process. Together with the random number and the clock
    // stamp, it keeps folder names apart.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = base / ("drovemark-test-" + std::to_string(rd()) + "-" + std::to_string(stamp) + "-" +
                             std::to_string(counter++));
        std::error_code ec;
        // create_directory returns false when the name already exists, so another name is tried.
        // After 100 failures path_ stays empty, and the destructor removes nothing.
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::u16string ToWide(const fs::path& p) { return p.u16string(); }

std::string ReadFileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // An unopenable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

std::string Utf16File(const std::u16string& text) { return "\xFF\xFE" + Utf16Bytes(text); }

CutPath LongPathWithDecoy(const fs::path& base, const std::string& tail) {
    constexpr std::size_t kCut = 259;      // the characters a classic path buffer keeps
    constexpr std::size_t kDecoyName = 40;
    // base, separator, one folder, separator, the decoy's name: 259 characters.
    const std::size_t used = base.u16string().size() + 2 + kDecoyName;
    // For example, with a 30-character base, used is 72 and the folder name is 187 L's: 30 + 1 +
    // 187 + 1 + 40 = 259. If used is 259 or more, the folder name is a single L and the decoy runs
    // past 259 characters.
    const fs::path folder = base / std::string(used < kCut ? kCut - used : 1, 'L');
    fs::create_directories(folder);
    CutPath path;
    path.decoy = folder / std::string(kDecoyName, 'c');
    // full is the decoy's name with the tail added in the same folder, so cutting full at 259
    // characters gives the decoy's path.
    path.full = folder / (std::string(kDecoyName, 'c') + tail);
    return path;
}

}  // namespace testsupport
