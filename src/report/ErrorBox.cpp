#include "report/ErrorBox.h"

#include <string>

#include "Limits.h"
#include "platform/ErrorText.h"
#include "platform/Files.h"

std::u16string FormatErrorMessage(int code) {
    if (code == 0) code = platform::LastErrorCode();
    std::string number = std::to_string(code);
    std::u16string message = u"Error ";
    message.append(number.begin(), number.end());
    message += u": ";
    message += platform::GetErrorText(code);
    if (message.size() > std::size_t(limits::kErrorMessageChars - 1)) message.resize(limits::kErrorMessageChars - 1);
    return message;
}

void ShowErrorBox(int code, platform::WindowHandle owner) {
    platform::ShowErrorMessage(FormatErrorMessage(code), u"Error", owner);
}
