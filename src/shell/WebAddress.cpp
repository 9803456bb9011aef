#include "shell/WebAddress.h"

#include "platform/Text.h"

bool IsWebAddress(std::u16string_view url) {
    const std::size_t colon = url.find(u':');
    if (colon == std::u16string_view::npos) return false;
    const std::u16string_view scheme = url.substr(0, colon);
    if (!platform::EqualsIgnoreAsciiCase(scheme, u"http") && !platform::EqualsIgnoreAsciiCase(scheme, u"https") &&
        !platform::EqualsIgnoreAsciiCase(scheme, u"ftp"))
        return false;
    for (char16_t c : url)
        if (c <= u' ' || c == u'"' || c == 0x7F) return false;
    return true;
}
