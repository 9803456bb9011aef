#pragma once
// A profile file (platform/Profile.h) read once and held in memory, for a
// run that looks up many of its keys: the settings file while the settings
// are loaded, the language file for as long as it is in use. ProfileReadInt
// and ProfileReadString read the whole file at every call; a snapshot reads
// it when loaded and answers every later lookup from memory, by the same
// rules, with what those functions would give for the file as it was read.
// A change made to the file afterwards is not seen until the next Load,
// except the values the snapshot is told of with Set.
//
// The file is read as the profile functions read it: UTF-16LE or UTF-16BE
// with a byte-order mark, UTF-8 with its mark, otherwise the ANSI code page
// (on POSIX: UTF-8). Lookups take time independent of the file's size.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class ProfileSnapshot {
public:
    ProfileSnapshot() = default;
    // The values are views into the text held: not copied or moved.
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

    // Reads `fileName` whole, replacing what the snapshot held. A file that
    // is missing or cannot be read, or one the profile functions cannot
    // reach (ProfileFileReachable), holds no key; false then.
    bool Load(std::u16string_view fileName);
    // Takes `count` bytes as the contents of the file named `fileName`,
    // replacing what the snapshot held.
    void Take(std::u16string_view fileName, const unsigned char* bytes, std::size_t count);
    // Drops every key; fileName becomes empty.
    void Clear();

    // As ProfileReadInt and ProfileReadString (platform/Profile.h) of the
    // file as read. Null section or key: the default.
    std::int32_t ReadInt(const char16_t* section, const char16_t* key, std::int32_t defaultValue) const;
    std::size_t ReadString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                           char16_t* buffer, std::size_t capacity) const;
    // The value of `key` in `section` as ReadString gives it; false when missing.
    bool Find(std::u16string_view section, std::u16string_view key, std::u16string& value) const;

    // Takes in `value`, just written under `key` with ProfileWriteString, so
    // that later lookups give what the file now holds (the value up to its
    // first line break, read back by the profile rules).
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // The file read by the last Load (or named to Take); empty after Clear.
    const std::u16string& fileName() const { return fileName_; }

private:
    // Indexes the key lines of text_ by the line rules of platform/IniText.h.
    void Index();
    // The index key of a section and key name: both trimmed and folded to
    // lower-case ASCII, the section's length first.
    static std::u16string IndexKey(std::u16string_view section, std::u16string_view key);

    std::u16string fileName_;
    std::u16string text_;                  // the file's text as read
    std::deque<std::u16string> written_;   // the values taken in with Set
    // By IndexKey, the first of equal keys: views into text_ or written_.
    std::unordered_map<std::u16string, std::u16string_view> values_;
};

}  // namespace platform
