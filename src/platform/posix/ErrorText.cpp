/*
 * Turns system error numbers into display text and shows error messages, either through a test
 * sink held in one file-local pointer or as one line on standard error.
 */
#include "platform/ErrorText.h"

#include <cstring>

#include "Limits.h"
#include "platform/Console.h"
#include "platform/Text.h"

namespace platform {

namespace {
ErrorMessageSink g_sink = nullptr;
}

std::u16string GetErrorText(int code) {
    const char* message = std::strerror(code);
    std::u16string text = (message && *message) ? Utf8ToWide(message) : std::u16string(u"Unknown Error");
    // Keeps at most kErrorMessageChars - 1 characters, leaving one slot of the limit free.
    if (text.size() > std::size_t(limits::kErrorMessageChars - 1)) text.resize(limits::kErrorMessageChars - 1);
    return text;
}

bool ErrorMessagesNameTheirFile() { return true; }

void ShowErrorMessage(std::u16string_view message, std::u16string_view caption, WindowHandle owner) {
    if (g_sink) {
        g_sink(message, caption, owner);
        return;
    }
    // One line on standard error, through the one writer that clears a progress line first.
    if (!message.empty() && message.back() == u'\n') message.remove_suffix(1);
    WriteErrorLine(message);
}

// Returns the sink it replaces so a test can put it back; setting null sends messages to standard
// error again.
ErrorMessageSink SetErrorMessageSinkForTest(ErrorMessageSink sink) {
    ErrorMessageSink previous = g_sink;
    g_sink = sink;
    return previous;
}

}  // namespace platform
