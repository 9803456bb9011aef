#pragma once
// Paths and scratch folders for tests. Test databases are made by the scripts
// in tests/fixtures at build time; tests never work on the files in ../shared
// themselves, only on copies in a scratch folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

std::filesystem::path FixturePath(const std::string& name);      // a made test database
std::filesystem::path SharedPath(const std::string& relative);   // a file under ../shared
std::filesystem::path SourcePath(const std::string& relative);   // a file of the repository

// A fresh empty folder, removed with everything in it when the object ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::u16string ToWide(const std::filesystem::path& p);
std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);
// The UTF-16LE bytes of `text`, without a byte-order mark (to look for a
// text inside a file the program wrote).
std::string Utf16Bytes(std::u16string_view text);
// The bytes of a UTF-16LE text file with its byte-order mark.
std::string Utf16File(const std::u16string& text);

// A path of more than 259 characters below `base` whose first 259 characters
// name another path, the decoy: what a path cut to the classic buffer would
// reach instead. Its folder exists (made here); neither file is made.
struct CutPath {
    std::filesystem::path full;    // the folder, then the decoy's name and `tail`
    std::filesystem::path decoy;   // the first 259 characters of `full`
};
CutPath LongPathWithDecoy(const std::filesystem::path& base, const std::string& tail = "_case2_evidence.db");

}  // namespace testsupport
