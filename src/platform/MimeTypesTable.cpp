#include "platform/MimeTypesTable.h"

#include "platform/Text.h"

namespace platform {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void MimeTypesTable::Parse(std::string_view text) {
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

        std::string type(words[0]);
        for (char& c : type) c = LowerAscii(c);
        auto inserted = extensions_.emplace(std::move(type), std::vector<std::string>());
        if (!inserted.second) continue;   // an earlier line already decided this type
        for (std::size_t w = 1; w < words.size(); ++w) inserted.first->second.emplace_back(words[w]);
    }
}

bool MimeTypesTable::Lookup(std::u16string_view contentType, std::u16string_view nameSoFar,
                            std::u16string& extension) const {
    extension.clear();
    std::string key;
    key.reserve(contentType.size());
    for (char16_t c : contentType) {
        if (c >= 0x80) return false;   // the file is ASCII: no such type
        key.push_back(LowerAscii(char(c)));
    }
    auto found = extensions_.find(key);
    if (found == extensions_.end() || found->second.empty()) return false;

    const std::string* chosen = &found->second.front();
    std::size_t dot = nameSoFar.rfind(u'.');
    if (dot != std::u16string_view::npos) {
        std::u16string_view last = nameSoFar.substr(dot + 1);
        for (const std::string& e : found->second) {
            if (EqualsIgnoreAsciiCase(Utf8ToWide(e), last)) {
                chosen = &e;
                break;
            }
        }
    }
    extension = u".";
    extension += Utf8ToWide(*chosen);
    return true;
}

}  // namespace platform
