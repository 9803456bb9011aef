#pragma once
// LanguageFile: the process-wide translation component. It finds the
// language file at start-up, reads its general settings (right-to-left
// layout, character set for HTML reports, translator's name and address) and
// serves the translated strings (GetString, i18n/GetString.h). Nothing is
// translated when the file does not exist (`path` empty).
//
// The file is read once, when it is loaded, and every lookup is answered from
// that reading (a ProfileSnapshot): a run reads it once however many strings,
// menus and dialogs it translates, and Load reads it again. GetString keeps
// what it found in `stringCache` for the rest of the run.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/StringCache.h"
#include "platform/ProfileSnapshot.h"

class LanguageFile {
public:
    // Reads `candidate` as the language file: when it exists it becomes
    // `path`, its contents are read and the "general" values taken from
    // them; otherwise `path`, `rtl` and the texts are emptied and every
    // lookup gives the built-in texts. Strings looked up before are looked
    // up afresh afterwards (texts already handed out stay valid).
    void Load(std::u16string_view candidate);

    // The value of `key` in `section` of `path` as the file was read: false
    // when the file or the key is missing or the value empty. Values are
    // read up to 4095 characters. When `path` was set without Load (the
    // template run), the file is read at the first lookup.
    bool ReadKey(std::u16string_view key, std::u16string& text) const;
    // Writes `value` under `key` in `section` of `path` when the key has no
    // value yet, or in every case when `always` is set; later lookups see
    // it. False when a needed write failed.
    bool WriteKeyIfEmpty(std::u16string_view key, std::u16string_view value, bool always);

    // The string cache, made on first use.
    StringCache& Cache();

    std::u16string path;            // the language file in use; empty = no translation
    std::u16string section;         // the section the next lookup reads; set before every read
    std::int32_t rtl = 0;           // 1 when "rtl" is 1 in "general"
    std::u16string charset;         // "charset", at most 62 characters
    std::u16string translatorName;  // "TranslatorName", at most 62 characters
    std::u16string translatorUrl;   // "TranslatorURL", at most 254 characters
    std::unique_ptr<StringCache> stringCache;

private:
    // The contents of `path` as read, read again when `path` has changed.
    const platform::ProfileSnapshot& Contents() const;

    // Caches replaced by Load stay alive: texts from them may still be in use.
    std::vector<std::unique_ptr<StringCache>> retiredCaches_;
    mutable platform::ProfileSnapshot contents_;
};

// The one language file of the process.
LanguageFile& GetLanguageFile();

// Full path of the language file of this system (platform/ConfigPaths.h): on
// Windows the program's path with "_lng.ini" for its extension.
std::u16string LanguageFilePath();
// The rule behind it: `programPath` with everything from the last dot of its
// file name on removed, then "_lng.ini" appended.
std::u16string LanguageFilePath(std::u16string_view programPath);

// At start-up: GetLanguageFile().Load(LanguageFilePath()).
void LoadLanguageFile();

// A string id as the key of the "strings" section: signed decimal text.
std::u16string IdKey(std::int32_t id);
