#include "platform/Text.h"

// On POSIX the "ANSI code page" is UTF-8.
namespace platform {

std::u16string AnsiToWide(const char* bytes, std::size_t count) {
    return Utf8ToWide(std::string_view(bytes, count));
}

std::string WideToAnsi(std::u16string_view text) { return WideToUtf8(text); }

}  // namespace platform
