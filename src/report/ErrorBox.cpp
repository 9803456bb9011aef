/*
 * Formats the system error text as "Error <code>: <text>", prefixes the failing file's name where
 * the platform's messages name one, and shows it through the platform's error message call.
 */
#include "report/ErrorBox.h"

#include <string>

#include "Limits.h"
#include "platform/ErrorText.h"
#include "platform/Files.h"
#include "platform/Text.h"

std::u16string FormatErrorMessage(int code) {
    // A code of 0 is replaced by the thread's last error before anything else can change it.
    if (code == 0) code = platform::LastErrorCode();
    std::u16string message = u"Error ";
    message += platform::DecimalText(code);
    message += u": ";
    message += platform::GetErrorText(code);
    // The cut keeps the message one character under limits::kErrorMessageChars.
    if (message.size() > std::size_t(limits::kErrorMessageChars - 1)) message.resize(limits::kErrorMessageChars - 1);
    return message;
}

std::u16string ErrorBoxMessage(int code, std::u16string_view file) {
    if (file.empty() || !platform::ErrorMessagesNameTheirFile()) return FormatErrorMessage(code);
    std::u16string message(file);
    message += u": ";
    message += FormatErrorMessage(code);
    return message;
}

void ShowErrorBox(int code, platform::WindowHandle owner, std::u16string_view file) {
    platform::ShowErrorMessage(ErrorBoxMessage(code, file), u"Error", owner);
}
