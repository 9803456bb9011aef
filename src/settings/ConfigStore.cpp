/*
 * Carries each setting between a variable and one section of the INI settings file, in the
 * direction fixed when the store is made. A loading store reads the file into contents_ once, in
 * its constructor, and answers every Exchange call from that copy. A saving store writes each key
 * straight to the file through Write, which records any failure in writeFailed. The word, short,
 * long and bool kinds pass through ExchangeInt, and the real kind through ExchangeString.
 */
#include "settings/ConfigStore.h"

#include <charconv>
#include <vector>

#include "Limits.h"
#include "platform/ConfigPaths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "settings/HexText.h"

namespace {
// A function-local static: empty until a test sets it, and shared by every call.
std::u16string& TestConfigFilePath() {
    static std::u16string path;
    return path;
}
}  // namespace

std::u16string ConfigFilePath() {
    if (!TestConfigFilePath().empty()) return TestConfigFilePath();
    return platform::SettingsFileLocation();
}

void SetConfigFilePathForTest(std::u16string_view path) { TestConfigFilePath() = std::u16string(path); }

std::u16string ConfigFilePath(std::u16string_view programPath) {
    return platform::PathBesideProgram(programPath, u".cfg");
}

namespace {

// True when the profile reader would not give `text` back as written: it
// trims outer white space and removes one enclosing pair of quotes.
bool NeedsQuotes(std::u16string_view text) {
    // Any double quote forces quoting, so the reader's removal of one enclosing pair strips only
    // the pair added on saving.
    if (text.find(u'"') != std::u16string_view::npos) return true;
    if (text.empty()) return false;
    auto space = [](char16_t c) { return c == u' ' || c == u'\t'; };
    if (space(text.front()) || space(text.back())) return true;
    // A text such as 'abc' would lose its single quotes on reading, so it is quoted; a lone ' is
    // not a pair, as the size must be at least 2.
    return text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'';
}

}  // namespace

ConfigStore::ConfigStore(std::int32_t writing, const char16_t* fileName, const char16_t* section)
    : writing(writing), fileName(fileName ? fileName : u""), section(section ? section : u"") {
    // Only a loading store reads the file; a saving store never looks at what the file holds.
    if (!writing) contents_.Load(this->fileName);
}

bool ConfigStore::Write(const char16_t* key, const char16_t* value) {
    const bool written = platform::ProfileWriteString(section.c_str(), key, value, fileName.c_str());
    // The flag is never cleared, so a later successful write does not hide an earlier failure.
    if (!written) writeFailed = true;
    return written;
}

bool ConfigStore::ExchangeLong(const char16_t* key, std::int32_t& value, std::int32_t defaultValue) {
    return ExchangeInt(key, value, defaultValue);
}

bool ConfigStore::ExchangeBool(const char16_t* key, std::int32_t& flag, std::int32_t defaultValue) {
    return ExchangeInt(key, flag, defaultValue);
}

bool ConfigStore::ExchangeInt(const char16_t* key, std::int32_t& value, std::int32_t defaultValue) {
    if (writing) {
        // Write's result is not returned; a failure shows only through writeFailed.
        Write(key, platform::DecimalText(value).c_str());
    } else {
        value = contents_.ReadInt(section.c_str(), key, defaultValue);
    }
    return true;
}

bool ConfigStore::ExchangeBinary(const char16_t* key, void* bytes, std::int32_t byteCount) {
    if (writing) {
        std::u16string text;
        EncodeHex(bytes, byteCount, text);
        return Write(key, text.c_str());
    }
    // Room for the longest text EncodeHex produces plus its terminator, so a saved value reads
    // back whole.
    std::vector<char16_t> text(limits::kHexTextChars + 1);
    std::size_t length = contents_.ReadString(section.c_str(), key, u"", text.data(), text.size());
    // A missing or empty key leaves the bytes untouched and reports false.
    if (length == 0) return false;
    std::int32_t count = byteCount;
    DecodeHex(text.data(), count, bytes);
    return true;
}

bool ConfigStore::ExchangeString(const char16_t* key, char16_t* text, const char16_t* defaultText,
                                 std::int32_t capacity) {
    // A null buffer is neither read nor written, yet the call reports success.
    if (!text) return true;
    if (writing) {
        std::u16string_view value(text);
        if (NeedsQuotes(value)) {
            std::u16string quoted;
            quoted.reserve(value.size() + 2);
            quoted += u'"';
            // The value is cut so that, with both quotes, it holds at most kQuotedValueChars - 1
            // characters.
            quoted += value.substr(0, limits::kQuotedValueChars - 3);
            quoted += u'"';
            Write(key, quoted.c_str());
        } else {
            Write(key, text);
        }
    } else if (capacity > 0) {
        contents_.ReadString(section.c_str(), key, defaultText, text, std::size_t(capacity));
    }
    return true;
}

bool ConfigStore::ExchangeWord(const char16_t* key, std::uint16_t& value, std::uint16_t defaultValue) {
    std::int32_t wide = value;
    ExchangeInt(key, wide, defaultValue);
    // Only the low 16 bits survive: a stored 70000 loads as 4464 (70000 - 65536).
    value = std::uint16_t(wide);
    return true;
}

bool ConfigStore::ExchangeShort(const char16_t* key, std::int16_t& value, std::int16_t defaultValue) {
    std::int32_t wide = value;
    ExchangeLong(key, wide, defaultValue);
    // The cast through uint16_t keeps the low 16 bits: 65535 loads as -1 and 40000 as -25536.
    value = std::int16_t(std::uint16_t(wide));
    return true;
}

bool ConfigStore::RemoveKey(const char16_t* key) {
    // A null value removes the key, even in a loading store, whose contents_ still holds the old
    // key.
    if (key) Write(key, nullptr);
    return true;
}

bool ConfigStore::ExchangeReal(const char16_t* key, std::int32_t decimals, double& value, double defaultValue) {
    char16_t text[limits::kRealTextChars + 1];
    if (writing) {
        if (decimals < 0) decimals = 0;
        if (decimals > limits::kRealTextChars) decimals = limits::kRealTextChars;
        char digits[1024];
        auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        // A failed conversion gives empty text, and longer text is cut to kRealTextChars, so a
        // very large value loses the end of its digits.
        std::size_t n = result.ec == std::errc() ? std::size_t(result.ptr - digits) : 0;
        if (n > std::size_t(limits::kRealTextChars)) n = limits::kRealTextChars;
        for (std::size_t i = 0; i < n; ++i) text[i] = char16_t(digits[i]);
        text[n] = 0;
        // Number text has no quotes or outer spaces, so it is written unquoted.
        return ExchangeString(key, text, u"", limits::kRealTextChars + 1);
    }
    // Starts as empty text; a missing key also reads as the empty default, which then loads
    // defaultValue.
    text[0] = 0;
    ExchangeString(key, text, u"", limits::kRealTextChars + 1);
    char digits[limits::kRealTextChars + 1];
    std::size_t n = 0;
    // Characters outside ASCII become '?', which from_chars rejects, so they end the number.
    for (; text[n] != 0; ++n) digits[n] = text[n] < 0x80 ? char(text[n]) : '?';
    double parsed = 0;
    auto result = std::from_chars(digits, digits + n, parsed);
    // from_chars reads a leading number and ignores the rest: "2.5kg" loads 2.5, while "kg" or an
    // empty text loads defaultValue.
    value = (n > 0 && result.ec == std::errc()) ? parsed : defaultValue;
    return true;
}
