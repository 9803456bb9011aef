/*
 * Keeps the single process-wide LanguageFile: its path, its "general" settings, a ProfileSnapshot
 * of its contents and the StringCache that GetString fills. Load resets everything and then reads
 * the file once. Lookups go through Contents(), which reads the file again only when `path` was
 * changed directly rather than through Load. Writes go to the file and are also copied into the
 * snapshot.
 */
#include "i18n/LanguageFile.h"

#include <vector>

#include "Limits.h"
#include "platform/ConfigPaths.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Profile.h"
#include "platform/ProfileSnapshot.h"

namespace {

// Reads at most `capacity` characters from "general" into a zero-filled buffer; a missing key
// gives the empty text.
std::u16string ReadGeneralText(const platform::ProfileSnapshot& contents, const char16_t* key, int capacity) {
    std::vector<char16_t> buffer(std::size_t(capacity), 0);
    std::size_t n = contents.ReadString(u"general", key, u"", buffer.data(), buffer.size());
    return std::u16string(buffer.data(), n);
}

}  // namespace

void LanguageFile::Load(std::u16string_view candidate) {
    // A cache holding texts is kept because pointers handed out from it must stay valid; an empty
    // one is simply dropped.
    if (stringCache && stringCache->count > 0) retiredCaches_.push_back(std::move(stringCache));
    stringCache.reset();
    rtl = 0;
    charset.clear();
    translatorName.clear();
    translatorUrl.clear();
    path.clear();
    contents_.Clear();
    // A missing file leaves every field cleared, so nothing is translated.
    if (candidate.empty() || !platform::PathExists(candidate)) return;
    path.assign(candidate);
    contents_.Load(path);
    section = u"general";
    // Only the exact value 1 turns on right-to-left; 2 or -1 give 0.
    rtl = contents_.ReadInt(section.c_str(), u"rtl", 0) == 1 ? 1 : 0;
    charset = ReadGeneralText(contents_, u"charset", limits::kCharsetChars);
    translatorName = ReadGeneralText(contents_, u"TranslatorName", limits::kTranslatorNameChars);
    translatorUrl = ReadGeneralText(contents_, u"TranslatorURL", limits::kTranslatorUrlChars);
}

const platform::ProfileSnapshot& LanguageFile::Contents() const {
    // The template writers assign `path` without calling Load, so the snapshot may belong to
    // another file.
    if (contents_.fileName() != path) contents_.Load(path);
    return contents_;
}

bool LanguageFile::ReadKey(std::u16string_view key, std::u16string& text) const {
    text.clear();
    if (path.empty()) return false;
    std::vector<char16_t> buffer(limits::kStringWorkChars, 0);
    std::u16string keyText(key);
    std::size_t n = Contents().ReadString(section.c_str(), keyText.c_str(), u"", buffer.data(), buffer.size());
    text.assign(buffer.data(), n);
    // An empty value counts the same as a missing key.
    return n > 0;
}

bool LanguageFile::WriteKeyIfEmpty(std::u16string_view key, std::u16string_view value, bool always) {
    std::u16string existing;
    // An existing value counts as success, and nothing is written.
    if (!always && ReadKey(key, existing)) return true;
    std::u16string keyText(key), valueText(value);
    if (!platform::ProfileWriteString(section.c_str(), keyText.c_str(), valueText.c_str(), path.c_str())) return false;
    Contents();   // read before the write was taken in, when `path` changed since
    // Updates the snapshot so later ReadKey calls see the value without reading the file again.
    contents_.Set(section, key, value);
    return true;
}

StringCache& LanguageFile::Cache() {
    if (!stringCache) stringCache = std::make_unique<StringCache>();
    return *stringCache;
}

LanguageFile& GetLanguageFile() {
    static LanguageFile languageFile;
    return languageFile;
}

std::u16string LanguageFilePath() { return platform::LanguageFileLocation(); }

std::u16string LanguageFilePath(std::u16string_view programPath) {
    return platform::PathBesideProgram(programPath, u"_lng.ini");
}

void LoadLanguageFile() { GetLanguageFile().Load(LanguageFilePath()); }

std::u16string IdKey(std::int32_t id) {
    // 24 characters hold any int32 with its sign: -2147483648 is 11 characters.
    char16_t digits[24];   // ungrouped: the decimal digits, "-" in front of a negative number
    return std::u16string(digits, std::size_t(platform::GroupValue(id, u"", "", digits, 24)));
}
