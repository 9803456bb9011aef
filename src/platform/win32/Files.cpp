/*
 * Wraps the file system calls the program needs: existence tests, folder creation, deletion,
 * replacing rename, setting a write time and whole-file reads. Two handle-holding classes serve
 * streaming. Each path first goes through SystemPath, and an empty result counts as failure,
 * except in RemoveFile. InputFile::Open must succeed before Read and accepts only regular disk
 * files. OutputFile writes either to a file it created and owns, or to standard output, which
 * Close leaves open. Failures leave the system error code in errorCode_ or in the thread's last
 * error, which LastErrorCode reads.
 */
#include "platform/Files.h"

#include <windows.h>

#include "platform/win32/SystemPath.h"
#include "platform/win32/WideCast.h"

namespace platform {

bool PathExists(std::u16string_view path) {
    const std::wstring name = SystemPath(path);
    return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(std::u16string_view path) {
    const std::wstring name = SystemPath(path);
    if (name.empty()) return false;
    DWORD a = GetFileAttributesW(name.c_str());
    // Unlike PathExists, the directory bit must also be set.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(std::u16string_view path) {
    const std::wstring name = SystemPath(path);
    if (name.empty()) return false;
    if (CreateDirectoryW(name.c_str(), nullptr)) return true;
    // When creation fails, for example because the folder already exists, success is still
    // reported if a folder now stands there. The creation's error is restored so callers see why
    // it failed, not the attribute read's result.
    const DWORD saved = GetLastError();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    SetLastError(saved);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SetLastWriteTime(std::u16string_view path, std::int64_t stamp) {
    const std::wstring name = SystemPath(path);
    if (name.empty()) return false;
    HANDLE h = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FILETIME written;
    // The stamp is split into FILETIME halves unchanged, in the same 100 ns ticks that LookUpFile
    // reports as the modified time.
    written.dwLowDateTime = DWORD(std::uint64_t(stamp) & 0xFFFFFFFFu);
    written.dwHighDateTime = DWORD(std::uint64_t(stamp) >> 32);
    // Only the last write time changes; the null pointers leave creation and access times as they
    // were.
    const bool ok = SetFileTime(h, nullptr, nullptr, &written) != FALSE;
    CloseHandle(h);
    return ok;
}

bool RemoveFile(std::u16string_view path) {
    const std::wstring name = SystemPath(path);
    // An empty system path counts as removed only when the given path was itself empty; otherwise
    // the conversion failed.
    if (name.empty()) return path.empty();   // nothing is at an empty path
    if (DeleteFileW(name.c_str())) return true;
    // A failed delete still succeeds when nothing is left at the path. The error codes checked
    // here are those of GetFileAttributesW.
    return GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
}

bool RenameOver(std::u16string_view from, std::u16string_view to) {
    // MOVEFILE_WRITE_THROUGH returns only once the file is on the disk.
    const std::wstring source = SystemPath(from);
    // The target is converted only when the source converted, so one empty check covers both.
    const std::wstring target = source.empty() ? std::wstring() : SystemPath(to);
    if (target.empty()) return false;
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool ReadWholeFile(std::u16string_view path, std::vector<unsigned char>& out) {
    out.clear();
    const std::wstring name = SystemPath(path);
    if (name.empty()) return false;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // Files of 0x7FFFFFFF bytes or more are refused, which keeps the whole size within one
    // ReadFile call's DWORD count.
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        out.resize(std::size_t(size.QuadPart));
        DWORD read = 0;
        // An empty file succeeds without reading. A short read counts as failure.
        ok = out.empty() || (ReadFile(h, out.data(), DWORD(out.size()), &read, nullptr) && read == out.size());
    }
    // CloseHandle may overwrite the last error, so the read's error is saved across it.
    DWORD saved = GetLastError();
    CloseHandle(h);
    SetLastError(saved);
    if (!ok) out.clear();
    return ok;
}

int LastErrorCode() { return int(GetLastError()); }
bool IsNotFoundError(int code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

std::u16string ProgramPath() {
    // 32768 characters covers the longest extended-length path. A result that fills the buffer may
    // be cut, so it yields an empty string.
    std::wstring buf(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0 || n >= buf.size()) return {};
    return std::u16string(U(buf.data()), n);
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(std::u16string_view path, bool followLinks) {
    // Closing first releases any earlier handle on reopen. Resetting size_ makes a failed open
    // report 0.
    Close();
    size_ = 0;
    // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS; devices
    // and pipes are refused by their type. FILE_FLAG_OPEN_REPARSE_POINT opens
    // a reparse point (a symbolic link, a junction) itself instead of what it
    // leads to, and its attributes then refuse it.
    const std::wstring name = SystemPath(path);
    // errorCode_ takes whatever last error SystemPath left.
    if (name.empty()) { errorCode_ = int(GetLastError()); return false; }
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) { errorCode_ = int(GetLastError()); return false; }
    DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    if (!followLinks) refused |= FILE_ATTRIBUTE_REPARSE_POINT;
    BY_HANDLE_FILE_INFORMATION info;
    // GetFileType turns away devices, pipes and consoles before the attributes are checked. info
    // is read only when both earlier tests pass.
    const bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                         !(info.dwFileAttributes & refused);
    if (!regular) {
        CloseHandle(h);
        errorCode_ = int(ERROR_BAD_FILE_TYPE);
        // errorCode_ and the thread's last error agree, so either reading of the failure gives the
        // same code.
        SetLastError(ERROR_BAD_FILE_TYPE);
        return false;
    }
    size_ = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    handle_ = h;
    return true;
}

bool InputFile::Read(void* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    if (!handle_) { errorCode_ = int(ERROR_INVALID_HANDLE); return false; }
    // Each call asks for at most 0x40000000 bytes (1 GiB). got may be less than capacity, and 0 at
    // end of file, so callers loop.
    DWORD chunk = capacity > 0x40000000 ? 0x40000000 : DWORD(capacity);
    DWORD read = 0;
    if (!ReadFile(static_cast<HANDLE>(handle_), buffer, chunk, &read, nullptr)) {
        errorCode_ = int(GetLastError());
        return false;
    }
    got = read;
    return true;
}

void InputFile::Close() {
    if (!handle_) return;
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(std::u16string_view path) {
    Close();
    const std::wstring name = SystemPath(path);
    if (name.empty()) { errorCode_ = int(GetLastError()); return false; }
    // CREATE_ALWAYS empties an existing file. Others may read it but not write it while it is
    // open.
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) { errorCode_ = int(GetLastError()); return false; }
    handle_ = h;
    ownsHandle_ = true;
    return true;
}

bool OutputFile::OpenStandardOutput() {
    Close();
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) { errorCode_ = int(ERROR_INVALID_HANDLE); return false; }
    handle_ = h;
    // Not owned: Close forgets the standard output handle without closing it.
    ownsHandle_ = false;
    return true;
}

bool OutputFile::Write(const void* bytes, std::size_t count) {
    if (!handle_) { errorCode_ = int(ERROR_INVALID_HANDLE); return false; }
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        DWORD chunk = count > 0x40000000 ? 0x40000000 : DWORD(count);
        DWORD written = 0;
        // A successful write of zero bytes counts as failure, so the loop cannot spin. With no
        // error code set, ERROR_WRITE_FAULT is reported.
        if (!WriteFile(static_cast<HANDLE>(handle_), p, chunk, &written, nullptr) || written == 0) {
            errorCode_ = int(GetLastError());
            if (errorCode_ == 0) errorCode_ = int(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        count -= written;
    }
    return true;
}

void OutputFile::Close() {
    if (!handle_) return;
    if (ownsHandle_) CloseHandle(static_cast<HANDLE>(handle_));
    // handle_ is cleared either way, so a second Close or the destructor does nothing.
    handle_ = nullptr;
}

}  // namespace platform
