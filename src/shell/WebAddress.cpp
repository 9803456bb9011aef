#include "shell/WebAddress.h"

#include <initializer_list>

#include "platform/Text.h"

namespace {

// Whether the text before the first ":" of `url` is one of `schemes`, ignoring ASCII case.
bool HasSchemeOf(std::u16string_view url, std::initializer_list<std::u16string_view> schemes) {
    const std::size_t colon = url.find(u':');
    if (colon == std::u16string_view::npos) return false;
    const std::u16string_view scheme = url.substr(0, colon);
    for (std::u16string_view allowed : schemes)
        if (platform::EqualsIgnoreAsciiCase(scheme, allowed)) return true;
    return false;
}

// No space, quotation mark or control character: nothing that could end the
// address inside the command line of the program the shell starts for it.
bool StaysOneArgument(std::u16string_view url) {
    for (char16_t c : url)
        if (c <= u' ' || c == u'"' || c == 0x7F) return false;
    return true;
}

}  // namespace

bool IsWebAddress(std::u16string_view url) {
    return HasSchemeOf(url, {u"http", u"https", u"ftp"}) && StaysOneArgument(url);
}

bool IsWebOrMailAddress(std::u16string_view url) {
    return HasSchemeOf(url, {u"http", u"https", u"mailto"}) && StaysOneArgument(url);
}
