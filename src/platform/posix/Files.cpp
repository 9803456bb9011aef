/*
 * Carries out the program's file work on POSIX: existence checks, folder creation, timestamps,
 * removal, renaming after a flush, whole-file reads, the program's own path, and the InputFile and
 * OutputFile classes. Both classes keep their descriptor in a heap-allocated Descriptor behind an
 * untyped handle_, freed by Close, which Open, Create and the destructors call first. Failing
 * calls record errno in errorCode_, and several helpers restore errno after cleanup so
 * LastErrorCode still reports the first failure.
 */
#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "platform/Text.h"
#include "platform/Time.h"

namespace platform {

namespace {
// Boxes a descriptor so the classes can hold it in their untyped handle_.
struct Descriptor { int fd; };
}

bool PathExists(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat st;
    return stat(WideToUtf8(path).c_str(), &st) == 0;
}

bool FolderExists(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat st;
    return stat(WideToUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(std::u16string_view path) {
    if (path.empty()) return false;
    const std::string name = WideToUtf8(path);
    // A failed mkdir still counts as success when a folder already stands there; errno is kept so
    // a caller still sees why mkdir failed.
    if (mkdir(name.c_str(), 0777) == 0) return true;
    const int saved = errno;
    struct stat st;
    const bool folder = stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    errno = saved;
    return folder;
}

bool SetLastWriteTime(std::u16string_view path, std::int64_t stamp) {
    // Stamps count from 1601; the system's times from 1970.
    const std::int64_t since1970 = stamp - kUnixEpochTicks;
    // Division truncates toward zero, so a stamp before 1970 leaves a negative remainder; -3 ticks
    // becomes kTicksPerSecond - 3 with one second taken away.
    std::int64_t seconds = since1970 / kTicksPerSecond;
    std::int64_t ticks = since1970 % kTicksPerSecond;
    if (ticks < 0) {
        ticks += kTicksPerSecond;
        --seconds;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;   // the access time stays
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = long(ticks * 100);
    const std::string name = WideToUtf8(path);
    struct stat st;
    // Only regular files get a new time.
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
}

bool RemoveFile(std::u16string_view path) {
    const std::string name = WideToUtf8(path);
    if (unlink(name.c_str()) == 0) return true;
    struct stat st;
    // A file already gone counts as removed; lstat confirms that nothing, not even a link, is left
    // at the path.
    return errno == ENOENT && lstat(name.c_str(), &st) != 0;
}

bool RenameOver(std::u16string_view from, std::u16string_view to) {
    const std::string source = WideToUtf8(from);
    const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The source is flushed to disk before the rename; a failed flush keeps its errno across close
    // and skips the rename.
    const bool flushed = fsync(fd) == 0;
    const int saved = errno;
    close(fd);
    if (!flushed) {
        errno = saved;
        return false;
    }
    return rename(source.c_str(), WideToUtf8(to).c_str()) == 0;
}

bool ReadWholeFile(std::u16string_view path, std::vector<unsigned char>& out) {
    out.clear();
    int fd = open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Only regular files are read, and the buffer is sized from fstat; a file that ends early
    // (read gives 0) fails the whole read.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) { ok = false; break; }
            done += std::size_t(n);
        }
    }
    // close may change errno, so the read's error is kept across it.
    int saved = errno;
    close(fd);
    errno = saved;
    if (!ok) out.clear();
    return ok;
}

int LastErrorCode() { return errno; }
// Both a missing entry and a non-folder in the middle of the path count as not found.
bool IsNotFoundError(int code) { return code == ENOENT || code == ENOTDIR; }

std::u16string ProgramPath() {
#if defined(__APPLE__)
    // On Apple systems the loader's path is made canonical, falling back to the raw path when
    // realpath fails.
    char buf[PATH_MAX];
    uint32_t size = sizeof buf;
    if (_NSGetExecutablePath(buf, &size) != 0) return {};
    char real[PATH_MAX];
    if (realpath(buf, real)) return Utf8ToWide(real);
    return Utf8ToWide(buf);
#else
    // readlink cuts the link's text to the buffer without a word: a buffer
    // it fills completely is made larger and the link read again.
    for (std::size_t size = PATH_MAX;; size *= 2) {
        std::string buf(size, '\0');
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n <= 0) return {};
        if (std::size_t(n) < buf.size()) return Utf8ToWide(std::string_view(buf.data(), std::size_t(n)));
    }
#endif
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(std::u16string_view path, bool followLinks) {
    Close();
    size_ = 0;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer. O_NOFOLLOW
    // refuses a symbolic link as the last part of the path (ELOOP); the
    // opened file is then checked for what it is.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    int fd = open(WideToUtf8(path).c_str(), flags);
    if (fd < 0) { errorCode_ = errno; return false; }
    struct stat st;
    // Anything but a regular file fails: EISDIR for a folder, EINVAL for pipes, devices and the
    // rest, or fstat's own error.
    int failure = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (failure) {
        errorCode_ = failure;
        close(fd);
        errno = errorCode_;
        return false;
    }
    // Reads wait again, as they do on every regular file.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size_ = st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
    handle_ = new Descriptor{fd};
    return true;
}

bool InputFile::Read(void* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    if (!handle_) { errorCode_ = EBADF; return false; }
    int fd = static_cast<Descriptor*>(handle_)->fd;
    for (;;) {
        // One read call: got may be less than capacity, and 0 at the end of the file.
        ssize_t n = read(fd, buffer, capacity);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { errorCode_ = errno; return false; }
        got = std::size_t(n);
        return true;
    }
}

void InputFile::Close() {
    if (!handle_) return;
    auto* d = static_cast<Descriptor*>(handle_);
    close(d->fd);
    delete d;
    handle_ = nullptr;
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(std::u16string_view path) {
    Close();
    int fd = open(WideToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) { errorCode_ = errno; return false; }
    handle_ = new Descriptor{fd};
    ownsHandle_ = true;
    return true;
}

bool OutputFile::OpenStandardOutput() {
    Close();
    // Checks that standard output is open before wrapping it; ownsHandle_ false keeps Close from
    // closing it.
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0) { errorCode_ = errno; return false; }
    handle_ = new Descriptor{STDOUT_FILENO};
    ownsHandle_ = false;
    return true;
}

bool OutputFile::Write(const void* bytes, std::size_t count) {
    if (!handle_) { errorCode_ = EBADF; return false; }
    int fd = static_cast<Descriptor*>(handle_)->fd;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is reported as EIO, so the loop cannot spin.
        if (n <= 0) { errorCode_ = n < 0 ? errno : EIO; return false; }
        p += n;
        count -= std::size_t(n);
    }
    return true;
}

void OutputFile::Close() {
    if (!handle_) return;
    auto* d = static_cast<Descriptor*>(handle_);
    if (ownsHandle_) close(d->fd);
    delete d;
    handle_ = nullptr;
}

}  // namespace platform
