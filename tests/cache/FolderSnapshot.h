#pragma once
// What a folder holds, to show that reading a cache database left it as it
// was: every file below it with its size, modification time and bytes, and
// every folder (itself included) with its modification time, which changes
// when a file is created or deleted in it, even for a moment. A symbolic
// link is kept as what it says, and a pipe or other special file by its
// name and time only (reading one would wait).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace snapshot {

struct FileState {
    std::uintmax_t size;
    std::filesystem::file_time_type modified;
    std::string content;
    bool operator==(const FileState& o) const { return size == o.size && modified == o.modified && content == o.content; }
};

// Keyed by the path below the folder ("." for the folder itself).
using Snapshot = std::map<std::string, FileState>;

inline Snapshot Take(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    Snapshot files;
    files["."] = FileState{0, fs::last_write_time(folder), {}};
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string name = item.path().lexically_relative(folder).generic_string();
        if (item.is_symlink())
            files[name] = FileState{0, {}, "-> " + fs::read_symlink(item.path()).generic_string()};
        else if (!item.is_directory() && !item.is_regular_file())
            files[name] = FileState{0, item.last_write_time(), "special"};
        else if (item.is_directory())
            files[name] = FileState{0, item.last_write_time(), {}};
        else
            files[name] = FileState{item.file_size(), item.last_write_time(), testsupport::ReadFileBytes(item.path())};
    }
    return files;
}

inline std::vector<std::string> Names(const Snapshot& files) {
    std::vector<std::string> names;
    for (const auto& entry : files) names.push_back(entry.first);
    return names;
}

}  // namespace snapshot
