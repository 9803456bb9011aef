#pragma once
// ConfigStore: one direction of the settings exchange. Made for loading
// (writing = 0) or saving (writing = 1); the same sequence of Exchange calls
// then reads every setting from the file or writes it there. Every operation
// works in the store's section of the INI file `fileName` by the platform's
// profile rules (platform/Profile.h). A store made for loading reads the
// file once, when it is made, and loads every setting from that reading
// (platform/ProfileSnapshot.h). A missing file or key loads the default; a
// failed write is remembered in `writeFailed`.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ProfileSnapshot.h"

// Full path of the settings file of this system (platform/ConfigPaths.h):
// on Windows the program's path with ".cfg" for its extension.
std::u16string ConfigFilePath();
// The rule behind it: `programPath` with everything from the last dot of its
// file name on removed, then ".cfg" appended.
std::u16string ConfigFilePath(std::u16string_view programPath);
// Test seam: while a path is set, ConfigFilePath() answers it instead of the
// system's place; an empty path puts the system's place back.
void SetConfigFilePathForTest(std::u16string_view path);

class ConfigStore {
public:
    ConfigStore(std::int32_t writing, const char16_t* fileName, const char16_t* section);
    virtual ~ConfigStore() = default;

    // Slots in order; each takes the key first. Defaults are for the load direction.
    // 0: as ExchangeInt.
    virtual bool ExchangeLong(const char16_t* key, std::int32_t& value, std::int32_t defaultValue);
    // 1: as ExchangeInt; a loaded flag keeps its number (7 stays 7).
    virtual bool ExchangeBool(const char16_t* key, std::int32_t& flag, std::int32_t defaultValue);
    // 2: load: the key's decimal integer, or defaultValue when missing; save: signed decimal text. True.
    virtual bool ExchangeInt(const char16_t* key, std::int32_t& value, std::int32_t defaultValue);
    // 3: load: decodes the hexadecimal text (EncodeHex form) into at most byteCount bytes;
    // bytes beyond those decoded keep their contents; true when the key had a value.
    // Save: writes EncodeHex of the bytes; the write's result.
    virtual bool ExchangeBinary(const char16_t* key, void* bytes, std::int32_t byteCount);
    // 4: load: the text cut to capacity - 1 characters, or defaultText when missing.
    // Save: the text, inside one more pair of double quotes when the profile
    // reader would otherwise change it (a double quote in it, outer spaces,
    // enclosing single quotes). True.
    virtual bool ExchangeString(const char16_t* key, char16_t* text, const char16_t* defaultText,
                                std::int32_t capacity);
    // 5: as ExchangeInt on the zero-extended values; the low 16 bits are stored.
    virtual bool ExchangeWord(const char16_t* key, std::uint16_t& value, std::uint16_t defaultValue);
    // 6: as ExchangeLong on the sign-extended values; the low 16 bits are stored.
    virtual bool ExchangeShort(const char16_t* key, std::int16_t& value, std::int16_t defaultValue);
    // 7: removes the key from the file, in both directions. True.
    virtual bool RemoveKey(const char16_t* key);
    // 8: save: fixed-point text with `decimals` decimals (at most 255 characters,
    // "." as the decimal point) through ExchangeString. Load: that text read back;
    // defaultValue when the key is missing or does not begin with a number. True.
    virtual bool ExchangeReal(const char16_t* key, std::int32_t decimals, double& value, double defaultValue);

    std::int32_t writing;
    std::u16string fileName;
    std::u16string section;
    // Set when a write to the file failed: the file does not hold the whole save.
    bool writeFailed = false;

private:
    // Writes or (null `value`) removes one key; false when the file could not be written.
    bool Write(const char16_t* key, const char16_t* value);

    platform::ProfileSnapshot contents_;   // the file as read when made for loading

};
