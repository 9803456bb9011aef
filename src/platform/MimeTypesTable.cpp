/*
 * Builds and queries a sorted index of mime.types text. Parse splits each line into
 * blank-separated words up to a "#" and keeps lines with a type and at least one extension. It
 * merges them into types_, sorted by lower-cased name, with one entry per name. Lookup gets the
 * entry's index through the memo, which calls Find's binary search only for a text it has not
 * seen, then picks among its extensions by the name's last suffix.
 */
#include "platform/MimeTypesTable.h"

#include <algorithm>

#include "platform/Text.h"

namespace platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void MimeTypesTable::Parse(std::string_view text) {
    // Remembered indices point into types_, and the sort and erase below move and drop entries, so
    // they are no longer valid.
    found_.Forget();
    std::vector<Type> added;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i])) ++i;
            if (i >= line.size() || line[i] == '#') break;
            std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') ++i;
            words.push_back(line.substr(start, i - start));
        }
        if (words.size() < 2) continue;   // comment, blank line, or a type without extensions

        Type type;
        type.name.assign(words[0]);
        // Lower-cased so that Find, which lower-cases its key, can compare names with a plain byte
        // order.
        for (char& c : type.name) c = LowerAscii(c);
        for (std::size_t w = 1; w < words.size(); ++w) type.extensions.push_back(Utf8ToWide(words[w]));
        added.push_back(std::move(type));
    }
    // Earlier lines win: the table's own types first, then the new ones in
    // file order; a stable sort keeps that order among equal names.
    for (Type& t : added) types_.push_back(std::move(t));
    // Duplicates end up next to each other in their earlier order, and unique keeps the first of
    // each run. Existing "text/plain txt" and a new "text/plain text" leave only "txt".
    std::stable_sort(types_.begin(), types_.end(), [](const Type& a, const Type& b) { return a.name < b.name; });
    auto last = std::unique(types_.begin(), types_.end(), [](const Type& a, const Type& b) { return a.name == b.name; });
    types_.erase(last, types_.end());
}

std::ptrdiff_t MimeTypesTable::Find(std::u16string_view contentType) const {
    char key[256];
    // A fixed buffer keeps Find free of allocation; a type of 256 characters or more is reported
    // as not found.
    if (contentType.size() >= sizeof key) return -1;   // longer than any type a file lists
    for (std::size_t i = 0; i < contentType.size(); ++i) {
        char16_t c = contentType[i];
        if (c >= 0x80) return -1;   // the file is ASCII: no such type
        key[i] = LowerAscii(char(c));
    }
    std::string_view wanted(key, contentType.size());
    auto found = std::lower_bound(types_.begin(), types_.end(), wanted,
                                  [](const Type& t, std::string_view k) { return std::string_view(t.name) < k; });
    if (found == types_.end() || found->name != wanted || found->extensions.empty()) return -1;
    return found - types_.begin();
}

bool MimeTypesTable::Lookup(std::u16string_view contentType, std::u16string_view nameSoFar,
                            std::u16string& extension) const {
    extension.clear();
    // Keyed by the text as written, so rows with the same content type skip the lower-casing and
    // the search.
    const std::ptrdiff_t index = found_.Get(contentType, [this](std::u16string_view type) { return Find(type); });
    if (index < 0) return false;
    const Type* found = &types_[std::size_t(index)];

    const std::u16string* chosen = &found->extensions.front();
    // For "page.HTM" with "html htm" listed, the suffix "HTM" matches "htm" and gives ".htm". With
    // no dot, or no match, the first extension is used: ".html".
    std::size_t dot = nameSoFar.rfind(u'.');
    if (dot != std::u16string_view::npos) {
        std::u16string_view last = nameSoFar.substr(dot + 1);
        for (const std::u16string& e : found->extensions) {
            if (EqualsIgnoreAsciiCase(e, last)) {
                chosen = &e;
                break;
            }
        }
    }
    extension.reserve(chosen->size() + 1);
    extension.push_back(u'.');
    extension.append(*chosen);
    return true;
}

}  // namespace platform
