#include "platform/FileIdentity.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"

namespace platform {

namespace {

constexpr int kLinkHops = 40;   // the system's own limit on links in one path (ELOOP)

FileFacts FactsOf(const struct stat& st) {
    FileFacts facts;
    facts.identified = true;
    facts.identity.volume = std::uint64_t(st.st_dev);
    facts.identity.file = std::uint64_t(st.st_ino);
    if (S_ISREG(st.st_mode)) {
        facts.kind = FileKind::Regular;
        facts.size = st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
    } else if (S_ISDIR(st.st_mode)) {
        facts.kind = FileKind::Folder;
    } else if (S_ISLNK(st.st_mode)) {
        facts.kind = FileKind::Link;
    } else {
        facts.kind = FileKind::Other;
    }
    // Seconds from 1601 to 1970: 11 644 473 600.
    facts.modified = (std::int64_t(st.st_mtim.tv_sec) + 11644473600LL) * 10000000LL + st.st_mtim.tv_nsec / 100;
    return facts;
}

}  // namespace

FileFacts LookUpFile(std::u16string_view path, bool followLinks) {
    if (path.empty()) return {};
    const std::string name = WideToUtf8(path);
    struct stat st;
    // stat and lstat read the inode only: a pipe or a device is never opened.
    const int rc = followLinks ? stat(name.c_str(), &st) : lstat(name.c_str(), &st);
    if (rc != 0) return {};
    return FactsOf(st);
}

namespace {

// Calls take(name, stat) for each entry of the folder at `path`, links not followed.
template <typename Take>
bool EachFolderEntry(std::u16string_view path, Take take) {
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
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st;
        if (fstatat(dirfd(folder), n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        take(n, st);
    }
    closedir(folder);
    return true;
}

}  // namespace

bool FolderEntryIdentities(std::u16string_view path, std::vector<FileIdentity>& out) {
    return EachFolderEntry(path, [&out](const char*, const struct stat& st) {
        out.push_back(FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)});
    });
}

bool ListFolder(std::u16string_view path, std::vector<FolderEntry>& out) {
    return EachFolderEntry(path, [&out](const char* name, const struct stat& st) {
        out.push_back(FolderEntry{Utf8ToWide(name), FactsOf(st)});
    });
}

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
    if (!resolved) return std::u16string(path);
    std::u16string result = Utf8ToWide(resolved);
    std::free(resolved);
    return result;
}

}  // namespace platform
