/*
 * Gathers facts about a path: its kind, last write time, size for regular files and, when a handle
 * opens, a volume-and-index identity. It also lists a folder's entries by name or by identity.
 * LookUpFile reads everything through one attributes-only handle. When another program's open
 * refuses sharing, it falls back to attributes by path, which carry no identity.
 * FolderEntryIdentities runs LookUpFile on each entry without following links, so a link is
 * identified as itself. CreationPath and ResolvedPath both return the full-path form of a name.
 */
#include "platform/FileIdentity.h"

#include <windows.h>

#include "platform/win32/SystemPath.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

// Opening for FILE_READ_ATTRIBUTES reads no data and changes no time;
// FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too. Every sharing mode
// is allowed, so nobody else's open is disturbed.
HANDLE OpenForFacts(std::u16string_view path, bool followLinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    // Without following, a symbolic link or junction is opened itself, so its own facts are
    // reported rather than its target's.
    if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, flags, nullptr);
}

FileKind KindOf(DWORD attributes, bool followLinks) {
    // A reparse point counts as a link only when links are not followed. When they are followed,
    // the target's attributes decide the kind.
    if (!followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return FileKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
    return FileKind::Regular;
}

}  // namespace

FileFacts LookUpFile(std::u16string_view path, bool followLinks) {
    FileFacts facts;
    if (path.empty()) return facts;
    HANDLE h = OpenForFacts(path, followLinks);
    // Every failure other than a sharing violation leaves the facts at their defaults, with
    // identified still false.
    if (h == INVALID_HANDLE_VALUE) {
        // A file another program holds without sharing can still be seen by its attributes.
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetLastError() != ERROR_SHARING_VIOLATION ||
            !GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data))
            return facts;
        facts.kind = KindOf(data.dwFileAttributes, followLinks);
        // The write time stays in FILETIME form, 100 ns ticks since 1601, joined into one 64-bit
        // number.
        facts.modified = std::int64_t((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                      data.ftLastWriteTime.dwLowDateTime);
        // Size is set only for regular files; folders, links and others keep the default.
        if (facts.kind == FileKind::Regular)
            facts.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return facts;
    }
    const DWORD type = GetFileType(h);
    BY_HANDLE_FILE_INFORMATION info;
    // The handle opened but gave no information, so the kind becomes Other and no identity is set.
    if (GetFileInformationByHandle(h, &info)) {
        facts.identified = true;
        facts.identity.volume = info.dwVolumeSerialNumber;
        facts.identity.file = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        // A handle that is not a disk file, such as a device or pipe, is Other whatever its
        // attributes say.
        facts.kind = type == FILE_TYPE_DISK ? KindOf(info.dwFileAttributes, followLinks) : FileKind::Other;
        facts.modified = std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                      info.ftLastWriteTime.dwLowDateTime);
        if (facts.kind == FileKind::Regular)
            facts.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    } else {
        facts.kind = FileKind::Other;
    }
    CloseHandle(h);
    return facts;
}

bool FolderEntryIdentities(std::u16string_view path, std::vector<FileIdentity>& out) {
    std::u16string folder(path);
    // A separator is added only when missing, so "C:\a" and "C:\a\" both search "C:\a\*". An empty
    // path searches "*".
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(SystemPath(folder + u"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const wchar_t* n = found.cFileName;
        // Skips the "." and ".." entries.
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        const FileFacts facts = LookUpFile(folder + U(n), false);
        // Entries whose identity cannot be read are dropped silently. out is appended to, never
        // cleared.
        if (facts.identified) out.push_back(facts.identity);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // True means only that the search started; it does not mean every entry was identified.
    return true;
}

bool FolderEntryNames(std::u16string_view path, std::vector<std::u16string>& out) {
    std::u16string folder(path);
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(SystemPath(folder + u"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const wchar_t* n = found.cFileName;
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        out.emplace_back(U(n));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

std::u16string CreationPath(std::u16string_view path) {
    if (path.empty()) return {};
    const std::wstring name = WZ(path);
    DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::u16string(path);
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    // A length at or above needed means the buffer was too small for the second call. As on any
    // failure, the input comes back unchanged.
    if (length == 0 || length >= needed) return std::u16string(path);
    return std::u16string(U(full.c_str()), length);
}

// Same result as CreationPath; GetFullPathNameW does not resolve links.
std::u16string ResolvedPath(std::u16string_view path) { return CreationPath(path); }

}  // namespace platform
