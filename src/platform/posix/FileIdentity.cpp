/*
 * Looks up files by path on POSIX: their device and inode identity, kind, size and modification
 * stamp, the identities or names of a folder's entries, and where a link leads. One helper turns
 * each stat result into FileFacts, moving times onto 100-nanosecond ticks counted from
 * kUnixEpochTicks. Folder listings open the folder without blocking, skip the . and .. entries and
 * append to the caller's vector. Failures give empty facts or false, not errors.
 */
#include "platform/FileIdentity.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"
#include "platform/Time.h"

namespace platform {

namespace {

constexpr int kLinkHops = 40;   // the system's own limit on links in one path (ELOOP)

FileFacts FactsOf(const struct stat& st) {
    FileFacts facts;
    facts.identified = true;
    facts.identity.volume = std::uint64_t(st.st_dev);
    facts.identity.file = std::uint64_t(st.st_ino);
    // Nanoseconds become 100-ns ticks: an mtime of 1 s and 500 ns gives kUnixEpochTicks +
    // kTicksPerSecond + 5.
    facts.modified = kUnixEpochTicks + std::int64_t(st.st_mtim.tv_sec) * kTicksPerSecond + st.st_mtim.tv_nsec / 100;
    if (S_ISREG(st.st_mode)) {
        facts.kind = FileKind::Regular;
        // A negative size reported by the system is kept as 0.
        facts.size = st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
    } else if (S_ISDIR(st.st_mode)) {
        facts.kind = FileKind::Folder;
    } else if (S_ISLNK(st.st_mode)) {
        facts.kind = FileKind::Link;
    } else {
        facts.kind = FileKind::Other;
    }
    return facts;
}

}  // namespace

FileFacts LookUpFile(std::u16string_view path, bool followLinks) {
    // An empty path gives default facts, as does any stat failure below.
    if (path.empty()) return {};
    const std::string name = WideToUtf8(path);
    struct stat st;
    // stat and lstat read the inode only: a pipe or a device is never opened.
    const int rc = followLinks ? stat(name.c_str(), &st) : lstat(name.c_str(), &st);
    if (rc != 0) return {};
    return FactsOf(st);
}

bool FolderEntryIdentities(std::u16string_view path, std::vector<FileIdentity>& out) {
    const std::string name = WideToUtf8(path);
    // O_NONBLOCK: a pipe standing where the folder was expected is not waited on.
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(folder)) {
        const char* n = entry->d_name;
        // Skips . and .. so only real entries are returned.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st;
        // Each entry is looked up relative to the open folder without following links, so a link
        // gives its own identity; an entry that vanishes between listing and lookup is skipped.
        if (fstatat(dirfd(folder), n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        out.push_back(FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)});
    }
    closedir(folder);
    return true;
}

bool FolderEntryNames(std::u16string_view path, std::vector<std::u16string>& out) {
    const std::string name = WideToUtf8(path);
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(folder)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        out.push_back(Utf8ToWide(n));
    }
    closedir(folder);
    return true;
}

// Follows dangling links one hop at a time to give the path where creating through the link would
// put the file; it stops at a non-link, at a link whose target exists, or after kLinkHops hops.
std::u16string CreationPath(std::u16string_view path) {
    std::string name = WideToUtf8(path);
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (stat(name.c_str(), &st) == 0) break;   // the link leads to something: opening reaches that
        char target[PATH_MAX];
        const ssize_t n = readlink(name.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        std::string next(target, std::size_t(n));
        // A relative target is taken against the link's own folder: link /a/b pointing at c
        // becomes /a/c.
        if (next[0] != '/') {
            const std::size_t slash = name.rfind('/');
            if (slash != std::string::npos) next = name.substr(0, slash + 1) + next;
        }
        name = next;
    }
    return Utf8ToWide(name);
}

std::u16string ResolvedPath(std::u16string_view path) {
    char* resolved = realpath(WideToUtf8(path).c_str(), nullptr);
    // When realpath fails the path comes back as given.
    if (!resolved) return std::u16string(path);
    std::u16string result = Utf8ToWide(resolved);
    std::free(resolved);
    return result;
}

}  // namespace platform
