/*
 * Derives the file name shown and copied for a cached entry from its URL and content type. The
 * URL's last segment is narrowed to its query, or to a single "=" value, and cut to a length
 * limit. The extension registered for the content type is then appended unless the name already
 * starts, at its first dot, with the same four characters. Finally, every character a file name
 * cannot hold is replaced by "_". The two overloads share one implementation, and the second
 * reuses the caller's storage.
 */
#include "cachelist/CacheFileName.h"

#include <cstdint>

#include "Limits.h"
#include "platform/MimeTypes.h"
#include "platform/Text.h"

namespace {

// The first `count` characters of two texts compared ignoring ASCII case, a
// text's end counting as a character of its own (like a bounded wcsnicmp).
bool SameStartIgnoringCase(std::u16string_view a, std::u16string_view b, std::size_t count) {
    // Comparison stops early when both texts end together. Example: ".htm" against ".html" with
    // count 4 matches on all four characters and returns true.
    for (std::size_t i = 0; i < count; ++i) {
        char16_t x = i < a.size() ? platform::FoldAscii(a[i]) : 0;
        char16_t y = i < b.size() ? platform::FoldAscii(b[i]) : 0;
        if (x != y) return false;
        // Both texts ended at the same place, so the compared starts are equal even if count is
        // larger.
        if (x == 0) return true;
    }
    return true;
}

// The characters a file name cannot hold, all below 128, as a bit per character.
struct ForbiddenSet {
    std::uint64_t bits[2] = {};
};
constexpr ForbiddenSet MakeForbiddenSet() {
    ForbiddenSet set;
    // Each character below 128 goes to word c >> 6 (0 or 1) at bit c & 63. For example, '\\' (92)
    // lands in word 1, bit 28.
    for (char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'}) set.bits[c >> 6] |= std::uint64_t(1) << (c & 63);
    return set;
}
constexpr ForbiddenSet kForbidden = MakeForbiddenSet();

// The c < 128 test keeps the word index at 0 or 1, so characters outside ASCII are never
// forbidden.
bool IsForbiddenInFileName(char16_t c) { return c < 128 && (kForbidden.bits[c >> 6] >> (c & 63) & 1); }

}  // namespace

// Only one trailing "/" is removed. "a//" becomes "a/".
std::u16string_view TrimFinalSlash(std::u16string_view url) {
    if (!url.empty() && url.back() == u'/') url.remove_suffix(1);
    return url;
}

// Same as the four-argument form, but with fresh strings allocated on every call.
std::u16string DeriveCacheFileName(std::u16string_view url, std::u16string_view contentType) {
    std::u16string name;
    std::u16string extension;
    DeriveCacheFileName(url, contentType, name, extension);
    return name;
}

void DeriveCacheFileName(std::u16string_view url, std::u16string_view contentType, std::u16string& name,
                         std::u16string& extension) {
    name.clear();
    // A URL without "/" leaves the name empty, so at most the extension can be added.
    std::size_t slash = url.rfind(u'/');
    if (slash != std::u16string_view::npos) {
        std::u16string_view segment = url.substr(slash + 1);
        std::size_t question = segment.find(u'?');
        // The segment narrows to the query only when text follows the "?". "page.php?" stays whole
        // and later becomes "page.php_".
        if (question != std::u16string_view::npos && question + 1 < segment.size())
            segment.remove_prefix(question + 1);
        std::size_t equals = segment.find(u'=');
        // Exactly one "=" keeps only its value: "id=42" gives "42". With two, "x=1&y=2" stays as
        // it is.
        if (equals != std::u16string_view::npos && segment.find(u'=', equals + 1) == std::u16string_view::npos)
            segment.remove_prefix(equals + 1);
        name.assign(segment.substr(0, limits::kFileNameSegmentChars));
    }
    // The first dot is taken before the extension is appended, so only the URL's own text is
    // tested.
    std::size_t firstDot = name.find(u'.');

    std::u16string_view type = contentType.substr(0, limits::kContentTypeChars);
    // Parameters are cut off: "text/html; charset=utf-8" becomes "text/html". Without ";" the find
    // returns npos and the whole text is kept.
    type = type.substr(0, type.find(u';'));
    if (platform::ExtensionForContentType(type, name, extension) && !extension.empty() && extension[0] == u'.') {
        if (extension.size() > std::size_t(limits::kExtensionChars)) extension.resize(limits::kExtensionChars);
        bool append = firstDot == std::u16string::npos ||
                      !SameStartIgnoringCase(extension, std::u16string_view(name).substr(firstDot), 4);
        // When the extension would push the name past the short-path limit, the name is kept
        // without it.
        if (append && name.size() + extension.size() < std::size_t(limits::kShortPathChars)) name += extension;
    }

    // Replacement runs after appending, so it also covers the extension's characters.
    for (char16_t& c : name)
        if (IsForbiddenInFileName(c)) c = u'_';
}
