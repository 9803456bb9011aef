#include "i18n/LanguageFile.h"

#include <vector>

#include "Limits.h"
#include "platform/ConfigPaths.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Profile.h"

namespace {

std::u16string ReadGeneralText(const std::u16string& path, const char16_t* key, int capacity) {
    std::vector<char16_t> buffer(std::size_t(capacity), 0);
    std::size_t n = platform::ProfileReadString(u"general", key, u"", buffer.data(), buffer.size(), path.c_str());
    return std::u16string(buffer.data(), n);
}

}  // namespace

void LanguageFile::Load(std::u16string_view candidate) {
    if (stringCache && stringCache->count > 0) retiredCaches_.push_back(std::move(stringCache));
    stringCache.reset();
    rtl = 0;
    charset.clear();
    translatorName.clear();
    translatorUrl.clear();
    path.clear();
    if (candidate.empty() || !platform::PathExists(candidate)) return;
    path.assign(candidate);
    section = u"general";
    rtl = platform::ProfileReadInt(section.c_str(), u"rtl", 0, path.c_str()) == 1 ? 1 : 0;
    charset = ReadGeneralText(path, u"charset", limits::kCharsetChars);
    translatorName = ReadGeneralText(path, u"TranslatorName", limits::kTranslatorNameChars);
    translatorUrl = ReadGeneralText(path, u"TranslatorURL", limits::kTranslatorUrlChars);
}

bool LanguageFile::ReadKey(std::u16string_view key, std::u16string& text) const {
    text.clear();
    if (path.empty()) return false;
    std::vector<char16_t> buffer(limits::kStringWorkChars, 0);
    std::u16string keyText(key);
    std::size_t n = platform::ProfileReadString(section.c_str(), keyText.c_str(), u"", buffer.data(), buffer.size(),
                                                path.c_str());
    text.assign(buffer.data(), n);
    return n > 0;
}

bool LanguageFile::WriteKeyIfEmpty(std::u16string_view key, std::u16string_view value, bool always) {
    std::u16string existing;
    if (!always && ReadKey(key, existing)) return true;
    std::u16string keyText(key), valueText(value);
    return platform::ProfileWriteString(section.c_str(), keyText.c_str(), valueText.c_str(), path.c_str());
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
    char16_t digits[24];   // ungrouped: the decimal digits, "-" in front of a negative number
    return std::u16string(digits, std::size_t(platform::GroupValue(id, u"", "", digits, 24)));
}
