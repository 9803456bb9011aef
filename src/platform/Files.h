#pragma once
// Files as the program uses them: whole-file reads, files read front to
// back, files created for writing, standard output, existence checks and the
// program's own path.
// Paths are UTF-16; POSIX builds hand them to the system as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when something exists at the path (its attributes can be read).
bool PathExists(std::u16string_view path);
// True when the path names an existing folder.
bool FolderExists(std::u16string_view path);

// Reads a whole existing file, sharing read and write access with others.
// False when it cannot be opened or read; `out` is then empty.
bool ReadWholeFile(std::u16string_view path, std::vector<unsigned char>& out);

// Creates one folder; its parent must exist. True when a folder stands at
// the path afterwards (also when it was there before).
bool CreateFolder(std::u16string_view path);

// Sets the last-write time of an existing file to `stamp` (100-nanosecond
// intervals since 1 January 1601 UTC); its other times stay. Others may read
// the file meanwhile. False when the file cannot be opened or the time set.
bool SetLastWriteTime(std::u16string_view path, std::int64_t stamp);

// Deletes a file. True when it is gone afterwards (also when there was none);
// false when something remains at the path (a folder, a file that cannot be deleted).
bool RemoveFile(std::u16string_view path);

// Puts the file `from` in the place of `to` in one step: its bytes are flushed
// to the disk, then it is renamed over `to` (replacing an existing file), so
// `to` is at every moment either the old file or the whole new one. Both
// paths lie in the same folder. False when it could not be done; `to` is then
// unchanged and `from` still exists.
bool RenameOver(std::u16string_view from, std::u16string_view to);

// The last system error code of this thread (GetLastError / errno).
int LastErrorCode();
// True when `code` says that nothing is at a path (POSIX ENOENT, ENOTDIR;
// Windows ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND), not why a path cannot be used.
bool IsNotFoundError(int code);

// The full path of the running program file.
std::u16string ProgramPath();

// An existing regular file read front to back, never written; others may
// read, write or delete it meanwhile. Not copyable; closes itself.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the file read-only. False when nothing is there or it is no
    // regular file (a folder, a device, a pipe: opening never waits on one);
    // LastErrorCode() tells why. Without `followLinks` a symbolic link (on
    // Windows any reparse point) standing at the path is refused too: only
    // a regular file that is itself at the path is opened.
    bool Open(std::u16string_view path, bool followLinks = true);
    // The file's size in bytes when it was opened (of a sparse file: its length).
    std::uint64_t size() const { return size_; }
    // Reads the next bytes into `buffer`, at most `capacity`; `got` is 0 at
    // the end of the file. False on a read error, kept in errorCode().
    bool Read(void* buffer, std::size_t capacity, std::size_t& got);
    void Close();
    bool isOpen() const { return handle_ != nullptr; }
    int errorCode() const { return errorCode_; }

private:
    void* handle_ = nullptr;   // HANDLE on Windows, a heap-held descriptor on POSIX
    int errorCode_ = 0;
    std::uint64_t size_ = 0;
};

// A file written front to back: created (replacing an existing file, others
// may read it meanwhile) or standard output. Not copyable; closes itself.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file. False on failure; LastErrorCode() tells why.
    bool Create(std::u16string_view path);
    // Writes to the process's standard output handle; false when there is none.
    bool OpenStandardOutput();
    // Writes all bytes or fails; false on failure with the error code kept in errorCode().
    bool Write(const void* bytes, std::size_t count);
    void Close();
    bool isOpen() const { return handle_ != nullptr; }
    int errorCode() const { return errorCode_; }

private:
    void* handle_ = nullptr;   // HANDLE on Windows, a heap-held descriptor on POSIX
    bool ownsHandle_ = false;
    int errorCode_ = 0;
};

}  // namespace platform
