#include "cachelist/SafeFileName.h"

#include "platform/Text.h"

namespace {

constexpr std::size_t kNameChars = 255;   // the longest name of one folder entry on common file systems

// The bidirectional controls (Unicode's Bidi_Control characters): they
// reorder what a name shows, so "\u202Etxt.exe.txt" reads as a harmless name.
bool IsBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsRefused(char16_t c) {
    switch (c) {
    case u'<': case u'>': case u':': case u'"': case u'/': case u'\\': case u'|': case u'?': case u'*':
        return true;
    default:
        return c < 32 || c == 127 || IsBidiControl(c);
    }
}

bool IsSuperscriptDigit(char16_t c) { return c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

}  // namespace

bool IsReservedDeviceName(std::u16string_view name) {
    // The device is named by the part before the first dot, trailing spaces ignored.
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
        if (platform::EqualsIgnoreAsciiCase(base, device)) return true;
    if (base.size() == 4 && (platform::EqualsIgnoreAsciiCase(base.substr(0, 3), u"COM") ||
                             platform::EqualsIgnoreAsciiCase(base.substr(0, 3), u"LPT"))) {
        const char16_t digit = base[3];
        return (digit >= u'0' && digit <= u'9') || IsSuperscriptDigit(digit);
    }
    return false;
}

std::u16string SafeFileName(std::u16string_view name) {
    if (name.size() > kNameChars) {
        std::size_t keep = kNameChars;
        if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) --keep;   // a lone high surrogate
        name = name.substr(0, keep);
    }
    std::u16string safe(name);
    for (char16_t& c : safe)
        if (IsRefused(c)) c = u'_';
    // Trailing dots and spaces (this also turns "." and ".." into "_" and "__").
    for (std::size_t i = safe.size(); i > 0 && (safe[i - 1] == u'.' || safe[i - 1] == u' '); --i) safe[i - 1] = u'_';
    if (IsReservedDeviceName(safe)) {
        safe.insert(safe.begin(), u'_');
        if (safe.size() > kNameChars) safe.pop_back();
        if (!safe.empty() && safe.back() >= 0xD800 && safe.back() <= 0xDBFF) safe.pop_back();
    }
    return safe;
}
