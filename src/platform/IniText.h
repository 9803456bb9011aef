#pragma once
// The text of one INI file held as lines, for the POSIX profile functions
// (platform/Profile.h): lookups follow the profile rules, and changes touch
// only the line of the key concerned so comments, blank lines and the order of
// everything else survive a write.
//
// Rules: "[name]" starts a section; "key=value" is a key (first "=" splits);
// lines starting with ";" and lines without "=" are kept but never match.
// Names match ignoring ASCII letter case and outer spaces. A value loses its
// outer white space, then one enclosing pair of double or single quotes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniText {
public:
    // Replaces the content with the decoded file bytes (DecodeProfileText;
    // a UTF-8 byte-order mark is written back later). Line ends LF or CR LF.
    void Parse(const unsigned char* bytes, std::size_t count);

    // The value of `key` in the first section named `section` that holds it.
    bool Find(std::u16string_view section, std::u16string_view key, std::u16string& value) const;

    // Replaces the value of an existing key or adds the key at the end of
    // its section (a new section at the end of the text). A line break in
    // `value` ends it there, so a value can never add lines of its own.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // Removes the key from every section of that name; true when a line went.
    bool RemoveKey(std::u16string_view section, std::u16string_view key);
    // Removes every section of that name with all its lines; true when a line went.
    bool RemoveSection(std::u16string_view section);

    // The text as UTF-8 bytes, with the line end the file used (LF when it had none).
    std::string Serialize() const;

    const std::vector<std::u16string>& lines() const { return lines_; }

private:
    std::vector<std::u16string> lines_;
    bool utf8Mark_ = false;
    bool crlf_ = false;
};

// A value as the profile reader gives it: outer white space trimmed, then
// one enclosing pair of equal quote characters (" or ') removed.
std::u16string_view UnquoteProfileValue(std::u16string_view raw);

// The text of a profile file's bytes, decoded as IniText::Parse decodes
// them: UTF-16LE or UTF-16BE after a byte-order mark, UTF-8 after its mark
// (`utf8Mark` set), otherwise the ANSI code page (on POSIX: UTF-8).
std::u16string DecodeProfileText(const unsigned char* bytes, std::size_t count, bool& utf8Mark);

// The line rules above, one line at a time. A section header: its name,
// trimmed. A key line: its name, trimmed, and its value as written (false
// for comments, lines without "=" and an empty name; with `oddLinesAreKeys`,
// as Windows reads them, false only for lines without "=").
bool ProfileSectionLine(std::u16string_view line, std::u16string_view& name);
bool ProfileKeyLine(std::u16string_view line, std::u16string_view& key, std::u16string_view& rawValue,
                    bool oddLinesAreKeys = false);
// A name with its outer white space removed, as names are compared.
std::u16string_view TrimProfileName(std::u16string_view name);

// `value` up to its first line break (CR or LF): what a profile line can hold.
std::u16string_view FirstLineOf(std::u16string_view value);

}  // namespace platform
