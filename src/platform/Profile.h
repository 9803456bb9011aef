#pragma once
// INI profile files: the settings file and the language file. Lines are
// "key=value" under "[section]" headers. Section and key names match without
// regard to letter case; a value loses its outer spaces and then one
// enclosing pair of double or single quotes. Files in the ANSI code page (on
// POSIX: UTF-8) and in UTF-16LE with a byte-order mark are read.
//
// Windows: GetPrivateProfileIntW / GetPrivateProfileStringW /
// WritePrivateProfileStringW. POSIX: the program's own reader and writer
// (IniText) with the same rules; it writes UTF-8.
//
// The two read functions read the whole file at every call; a run that
// looks up many keys reads the file once into a ProfileSnapshot
// (platform/ProfileSnapshot.h), which answers by the same rules.
//
// Every text argument is zero-terminated; fileName is a full path. A value
// is written up to its first line break, so it can never add lines. On
// Windows a missing or empty file is started with the UTF-16LE byte-order
// mark, so values keep characters outside the ANSI code page; on POSIX the
// first write creates the missing folders of the path. (The names avoid
// <windows.h>'s WriteProfileString macro.)

#include <cstddef>
#include <cstdint>

namespace platform {

// The value of `key` read as a decimal integer: outer spaces skipped, an
// optional sign, then the digits up to the first other character ("12abc"
// gives 12, "abc" gives 0). `defaultValue` when the file, the section or the
// key is missing, or the value is empty.
std::int32_t ProfileReadInt(const char16_t* section, const char16_t* key, std::int32_t defaultValue,
                            const char16_t* fileName);

// Copies the value of `key` into `buffer` (at most capacity - 1 characters
// and a terminator) and returns the number of characters copied. A missing
// key copies `defaultText` (null = empty text) the same way. capacity 0
// copies nothing and returns 0.
std::size_t ProfileReadString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                              char16_t* buffer, std::size_t capacity, const char16_t* fileName);

// Writes `value` under `key`, replacing an existing value and creating the
// section or the file as needed. A null `value` deletes the key; a null `key`
// deletes the whole section. False when the file cannot be written.
bool ProfileWriteString(const char16_t* section, const char16_t* key, const char16_t* value,
                        const char16_t* fileName);

// Whether these functions can read and write the file at `fileName` at all.
// Windows' profile functions take no path of MAX_PATH (260) characters or
// more, in any form: such a file reads as missing and is never written (the
// caller says so). POSIX: every path the system takes.
bool ProfileFileReachable(const char16_t* fileName);

// Where the two builds' profile functions read odd lines differently.
// Windows takes a line that starts with ";" and one with nothing before its
// "=" as keys, and reads only the first section of a name; the POSIX reader
// (IniText) ignores such lines and looks in every section of the name. A
// ProfileSnapshot answers as the functions of its own build.
struct ProfileLineRules {
    bool oddLinesAreKeys;    // ";" lines and empty names are keys
    bool firstSectionOnly;   // a later section of the same name is not read
};
ProfileLineRules SystemProfileRules();

}  // namespace platform
