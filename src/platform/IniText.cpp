/*
 * Decodes a profile file's bytes into lines, then looks up, sets and removes keys and whole
 * sections in them, and writes the lines back as UTF-8. Parse must run first: it fills lines_ and
 * records whether the text had a UTF-8 mark and CRLF line ends, which Serialize reproduces. Find,
 * Set, RemoveKey and RemoveSection each walk lines_ from the top. They track whether the last
 * header names the wanted section, with names trimmed and ASCII case ignored. Lines that are
 * neither headers nor keys pass through unchanged.
 */
#include "platform/IniText.h"

#include "platform/Text.h"

namespace platform {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The section name of a header line, or false when the line is no header.
bool HeaderName(std::u16string_view line, std::u16string_view& name) {
    std::u16string_view t = Trim(line);
    // Only a leading '[' is needed: without a ']' the rest of the line is the name, so "[Main"
    // gives "Main".
    if (t.empty() || t[0] != u'[') return false;
    t.remove_prefix(1);
    std::size_t close = t.find(u']');
    name = Trim(close == std::u16string_view::npos ? t : t.substr(0, close));
    return true;
}

// Splits a key line into trimmed name and raw value; false for comments,
// lines without "=" and an empty name.
bool KeyLine(std::u16string_view line, std::u16string_view& key, std::u16string_view& rawValue,
             bool oddLinesAreKeys = false) {
    std::u16string_view t = Trim(line);
    // A line starting with '[' is never a key. With oddLinesAreKeys, ";x=1" gives key ";x" and
    // "=1" gives an empty key.
    if (t.empty() || (t[0] == u';' && !oddLinesAreKeys) || t[0] == u'[') return false;
    std::size_t eq = t.find(u'=');
    if (eq == std::u16string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    // The value keeps its spaces and quotes here; UnquoteProfileValue trims them later.
    rawValue = t.substr(eq + 1);
    return oddLinesAreKeys || !key.empty();
}

std::u16string DecodeUtf16(const unsigned char* p, std::size_t count, bool bigEndian) {
    std::u16string out;
    out.reserve(count / 2);
    // Each byte pair forms one UTF-16 unit in the given order, and an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < count; i += 2)
        out.push_back(bigEndian ? char16_t((p[i] << 8) | p[i + 1]) : char16_t(p[i] | (p[i + 1] << 8)));
    return out;
}

}  // namespace

std::u16string DecodeProfileText(const unsigned char* bytes, std::size_t count, bool& utf8Mark) {
    utf8Mark = false;
    if (!bytes || count == 0) return std::u16string();
    // The byte-order mark decides the decoding; text without one is read in the ANSI code page.
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes + 2, count - 2, false);
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes + 2, count - 2, true);
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        utf8Mark = true;
        return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(bytes + 3), count - 3));
    }
    return AnsiToWide(reinterpret_cast<const char*>(bytes), count);
}

bool ProfileSectionLine(std::u16string_view line, std::u16string_view& name) { return HeaderName(line, name); }

bool ProfileKeyLine(std::u16string_view line, std::u16string_view& key, std::u16string_view& rawValue,
                    bool oddLinesAreKeys) {
    return KeyLine(line, key, rawValue, oddLinesAreKeys);
}

std::u16string_view TrimProfileName(std::u16string_view name) { return Trim(name); }

std::u16string_view UnquoteProfileValue(std::u16string_view raw) {
    std::u16string_view v = Trim(raw);
    // Only a matching pair of quotes is removed: "\"a b\"" gives "a b", but "\"a" stays as it is.
    if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

std::u16string_view FirstLineOf(std::u16string_view value) {
    // Set stores only this first line, so a value cannot add lines to the file.
    std::size_t cut = value.find_first_of(u"\r\n");
    return cut == std::u16string_view::npos ? value : value.substr(0, cut);
}

void IniText::Parse(const unsigned char* bytes, std::size_t count) {
    lines_.clear();
    crlf_ = false;
    const std::u16string text = DecodeProfileText(bytes, count, utf8Mark_);
    std::size_t start = 0;
    // For "a\r\nb\n" this gives "a" and "b" with crlf_ set: a text ending in a line break yields
    // no empty last line.
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == u'\r') {
            --lineEnd;
            crlf_ = true;
        }
        lines_.emplace_back(text, start, lineEnd - start);
        start = end + 1;
    }
}

bool IniText::Find(std::u16string_view section, std::u16string_view key, std::u16string& value) const {
    bool inSection = false;
    for (const auto& line : lines_) {
        std::u16string_view name, k, raw;
        if (HeaderName(line, name)) {
            // A later header of the same name opens the section again, and the first matching key
            // met wins.
            inSection = EqualsIgnoreAsciiCase(name, Trim(section));
        } else if (inSection && KeyLine(line, k, raw) && EqualsIgnoreAsciiCase(k, Trim(key))) {
            value.assign(UnquoteProfileValue(raw));
            return true;
        }
    }
    return false;
}

void IniText::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    value = FirstLineOf(value);
    std::u16string_view wantedSection = Trim(section), wantedKey = Trim(key);
    bool inSection = false;
    std::size_t firstSectionEnd = std::u16string::npos;   // where a new key of the first match goes
    bool firstSectionDone = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::u16string_view name, k, raw;
        if (HeaderName(lines_[i], name)) {
            // After the first matching section ends, firstSectionEnd stops moving, but a key in a
            // later section of that name is still replaced.
            if (inSection) firstSectionDone = true;
            inSection = EqualsIgnoreAsciiCase(name, wantedSection);
            if (inSection && !firstSectionDone) firstSectionEnd = i + 1;
        } else if (inSection && KeyLine(lines_[i], k, raw)) {
            if (EqualsIgnoreAsciiCase(k, wantedKey)) {
                // The key keeps its spelling from the file, while the old value and any spaces
                // around '=' are replaced.
                lines_[i] = std::u16string(k) + u"=" + std::u16string(value);
                return;
            }
            if (!firstSectionDone) firstSectionEnd = i + 1;
        } else if (inSection && !firstSectionDone && !Trim(lines_[i]).empty()) {
            firstSectionEnd = i + 1;   // comments stay above the added key
        }
    }
    std::u16string line = std::u16string(wantedKey) + u"=" + std::u16string(value);
    // For "[A]", "x=1", "", "[B]", Set("A","y","2") inserts "y=2" at index 2, so the blank line
    // stays at the section's end. With no matching section, a header and the key are appended.
    if (firstSectionEnd != std::u16string::npos) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(firstSectionEnd), line);
        return;
    }
    lines_.push_back(u"[" + std::u16string(wantedSection) + u"]");
    lines_.push_back(line);
}

bool IniText::RemoveKey(std::u16string_view section, std::u16string_view key) {
    bool inSection = false, removed = false;
    for (std::size_t i = 0; i < lines_.size();) {
        std::u16string_view name, k, raw;
        if (HeaderName(lines_[i], name)) {
            inSection = EqualsIgnoreAsciiCase(name, Trim(section));
        } else if (inSection && KeyLine(lines_[i], k, raw) && EqualsIgnoreAsciiCase(k, Trim(key))) {
            // Every matching key in every matching section is erased; i stays because the next
            // line has moved into its place.
            lines_.erase(lines_.begin() + std::ptrdiff_t(i));
            removed = true;
            continue;
        }
        ++i;
    }
    return removed;
}

bool IniText::RemoveSection(std::u16string_view section) {
    bool inSection = false, removed = false;
    for (std::size_t i = 0; i < lines_.size();) {
        std::u16string_view name;
        // The matching header is erased too, and so is each line up to the next header of another
        // name; every section of that name goes.
        if (HeaderName(lines_[i], name)) inSection = EqualsIgnoreAsciiCase(name, Trim(section));
        if (inSection) {
            lines_.erase(lines_.begin() + std::ptrdiff_t(i));
            removed = true;
            continue;
        }
        ++i;
    }
    return removed;
}

std::string IniText::Serialize() const {
    // The mark is written only when the parsed text had one, and every line, the last included,
    // gets a line end.
    std::string out = utf8Mark_ ? "\xEF\xBB\xBF" : "";
    const char* lineEnd = crlf_ ? "\r\n" : "\n";
    for (const auto& line : lines_) {
        out += WideToUtf8(line);
        out += lineEnd;
    }
    return out;
}

}  // namespace platform
