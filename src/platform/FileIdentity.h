#pragma once
// What a path leads to: which file it is (its identity), what kind of thing
// stands there and how large it is. Looking never opens a file for reading or
// writing, never changes anything, and never waits on a pipe or a device.
// Paths are UTF-16; POSIX builds hand them to the system as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Which file a path leads to: the volume and the file's number on it (device
// and inode on POSIX; volume serial number and file index on Windows). Every
// path to one file - its hard links, a symbolic link to it, another spelling
// of the same path - gives the same identity; two different files that exist
// at the same time never do.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
};
inline bool operator==(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.file == b.file; }
inline bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

enum class FileKind {
    Missing,   // nothing there, or nothing that can be looked at
    Regular,   // a regular file
    Folder,
    Link,      // a symbolic link (on Windows any reparse point), when links are not followed
    Other,     // a named pipe, a device, a socket
};

struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool identified = false;     // identity holds the file's identity (it could be told)
    FileIdentity identity;
    std::uint64_t size = 0;      // bytes of a regular file (of a sparse file: its length, not what it takes on disk)
    std::int64_t modified = 0;   // last-write time as a stamp (platform/Time.h); 0 when it could not be told
};

// What stands at `path`. With `followLinks` a symbolic link (on Windows a
// reparse point) is followed to what it leads to (Missing when that is
// nothing); without, a link is reported as Link with its own identity.
FileFacts LookUpFile(std::u16string_view path, bool followLinks = true);

// The identities of the entries of the folder at `path` ("." and ".." left
// out), links not followed. False when the folder cannot be read; `out` then
// holds what was found before.
bool FolderEntryIdentities(std::u16string_view path, std::vector<FileIdentity>& out);

// The names of the entries of the folder at `path` ("." and ".." left out),
// in the order the system lists them. False when the folder cannot be read;
// `out` then holds what was found before.
bool FolderEntryNames(std::u16string_view path, std::vector<std::u16string>& out);

// The path at which creating a file at `path` would make it. On POSIX that is
// `path`, or, when a symbolic link stands there that leads to nothing yet,
// the place it leads to (links to links followed, up to 40). On Windows it is
// the full path the system opens for `path` ("." and ".." resolved by their
// names, as the system does).
std::u16string CreationPath(std::u16string_view path);

// The path with every symbolic link resolved, as the system's own full path
// of the file (POSIX realpath; on Windows the full path, as CreationPath);
// `path` itself when it cannot be resolved.
std::u16string ResolvedPath(std::u16string_view path);

}  // namespace platform
