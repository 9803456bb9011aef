/*
 * Decodes a profile file's bytes, read from disk by Load or handed to Take, into UTF-16 text held
 * in text_, then indexes every key line once into values_. The index maps a folded section-and-key
 * string from IndexKey to a view of the value. ReadInt, ReadString and Find are therefore single
 * map lookups. Set keeps its value in written_ and points the index at it. The map holds views
 * into text_ and written_, so Clear must empty it before either of them is released or replaced.
 */
#include "platform/ProfileSnapshot.h"

#include <unordered_set>
#include <vector>

#include "platform/Files.h"
#include "platform/IniText.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace platform {

// The section's length goes first, as two 16-bit units, so that section "ab" with key "c" and
// section "a" with key "bc" give different indexes. For example, section " Ab " with key "X" gives
// {2, 0, 'a', 'b', 'x'}.
std::u16string ProfileSnapshot::IndexKey(std::u16string_view section, std::u16string_view key) {
    section = TrimProfileName(section);
    key = TrimProfileName(key);
    std::u16string index;
    index.reserve(2 + section.size() + key.size());
    index.push_back(char16_t(section.size() & 0xFFFF));
    index.push_back(char16_t(section.size() >> 16));
    for (char16_t c : section) index.push_back(FoldAscii(c));
    for (char16_t c : key) index.push_back(FoldAscii(c));
    return index;
}

// Assigning a fresh string drops text_'s buffer as well as its contents; values_ is cleared first
// because its views point into it.
void ProfileSnapshot::Clear() {
    fileName_.clear();
    values_.clear();
    text_ = std::u16string();
    written_.clear();
}

// fileName_ is set before any check, so fileName() names the file even when the load fails and the
// snapshot holds no key.
bool ProfileSnapshot::Load(std::u16string_view fileName) {
    Clear();
    fileName_.assign(fileName);
    std::vector<unsigned char> bytes;
    if (fileName.empty()) return false;
    // A file the profile functions cannot reach reads as missing to them.
    if (!ProfileFileReachable(std::u16string(fileName).c_str())) return false;
    if (!ReadWholeFile(fileName, bytes)) return false;
    bool utf8Mark = false;
    text_ = DecodeProfileText(bytes.data(), bytes.size(), utf8Mark);
    bytes = std::vector<unsigned char>();   // a large file is not held twice while it is indexed
    Index();
    return true;
}

// Take decodes the same way as Load but skips the reachability check; `bytes` is only read during
// the call.
void ProfileSnapshot::Take(std::u16string_view fileName, const unsigned char* bytes, std::size_t count) {
    Clear();
    fileName_.assign(fileName);
    bool utf8Mark = false;
    text_ = DecodeProfileText(bytes, count, utf8Mark);
    Index();
}

// Lines are split at '\n' only. emplace never replaces an entry, so the first of two equal keys in
// the file is the one kept.
void ProfileSnapshot::Index() {
    const ProfileLineRules rules = SystemProfileRules();
    std::u16string_view section;
    bool inSection = false;   // keys before the first header belong to no section
    std::unordered_set<std::u16string> sectionsRead;   // folded names, for firstSectionOnly
    // A last line with no '\n' ends at the text's end; start then passes size() and the loop
    // stops.
    for (std::size_t start = 0; start < text_.size();) {
        std::size_t end = text_.find(u'\n', start);
        if (end == std::u16string::npos) end = text_.size();
        const std::u16string_view line(text_.data() + start, end - start);
        start = end + 1;
        std::u16string_view name, key, raw;
        if (ProfileSectionLine(line, name)) {
            section = name;
            // With firstSectionOnly, insert succeeds only the first time a folded name is seen, so
            // the keys under any later header of that name are skipped.
            inSection = !rules.firstSectionOnly || sectionsRead.insert(IndexKey(name, u"")).second;
        } else if (inSection && ProfileKeyLine(line, key, raw, rules.oddLinesAreKeys)) {
            values_.emplace(IndexKey(section, key), UnquoteProfileValue(raw));
        }
    }
}

bool ProfileSnapshot::Find(std::u16string_view section, std::u16string_view key, std::u16string& value) const {
    const auto found = values_.find(IndexKey(section, key));
    if (found == values_.end()) return false;
    value.assign(found->second);
    return true;
}

// An empty value gives the default, but a value with no digits, such as "abc", gives 0. Reading
// stops at the first non-digit, so "12ab" gives 12. For "-5", n is 5 and 0u - 5 becomes -5 when
// cast.
std::int32_t ProfileSnapshot::ReadInt(const char16_t* section, const char16_t* key, std::int32_t defaultValue) const {
    if (!section || !key) return defaultValue;
    const auto found = values_.find(IndexKey(section, key));
    if (found == values_.end() || found->second.empty()) return defaultValue;
    const std::u16string_view value = found->second;
    std::size_t i = 0;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
    std::uint32_t n = 0;   // wraps like the Windows conversion does on overflow
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) n = n * 10u + std::uint32_t(value[i] - u'0');
    return std::int32_t(negative ? 0u - n : n);
}

// Returns the characters written, cut to capacity - 1; a missing key copies defaultText, and a
// null default gives the empty text.
std::size_t ProfileSnapshot::ReadString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                        char16_t* buffer, std::size_t capacity) const {
    if (!buffer || capacity == 0) return 0;
    if (section && key) {
        const auto found = values_.find(IndexKey(section, key));
        if (found != values_.end()) return CopyCut(found->second, buffer, capacity);
    }
    return CopyCut(defaultText ? defaultText : u"", buffer, capacity);
}

// A deque's emplace_back keeps its earlier elements in place, so the views that values_ holds into
// written_ stay valid. operator[] replaces an existing entry, unlike the emplace in Index.
void ProfileSnapshot::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    written_.emplace_back(UnquoteProfileValue(FirstLineOf(value)));
    values_[IndexKey(section, key)] = written_.back();
}

}  // namespace platform
