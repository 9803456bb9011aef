/*
 * Writes UTF-16 text to standard output or standard error as UTF-8. WriteErrorLine calls
 * ClearTransientLine before writing its text and a newline.
 */
#include "platform/Console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Text.h"

namespace platform {

namespace {
// write may send only part of the bytes, so the loop continues from where it stopped and retries
// calls interrupted by a signal. It gives up silently on any other error or a zero write.
void WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= std::size_t(n);
    }
}
}  // namespace

void WriteOutputText(std::u16string_view text) { WriteAll(STDOUT_FILENO, WideToUtf8(text)); }

void WriteErrorLine(std::u16string_view text) {
    ClearTransientLine();
    WriteAll(STDERR_FILENO, WideToUtf8(text) + "\n");
}

void WriteErrorText(std::u16string_view text) { WriteAll(STDERR_FILENO, WideToUtf8(text)); }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
