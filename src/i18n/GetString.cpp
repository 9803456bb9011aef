/*
 * Gives the text for a string id, answering from the language's StringCache when it was found
 * before. Ids with the kBuiltInString bit set load the built-in text of the id without that bit.
 * Other ids read the "strings" section of the language file and fall back to the built-in text.
 * The text is assembled in the cache's work buffer, and Store copies it into lasting storage.
 */
#include "i18n/GetString.h"

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "platform/StringResources.h"
#include "platform/Text.h"

const char16_t* GetString(std::int32_t id) {
    LanguageFile& language = GetLanguageFile();
    StringCache& cache = language.Cache();
    if (const char16_t* found = cache.Find(id)) return found;

    char16_t* work = cache.work.get();
    const std::size_t capacity = limits::kStringWorkChars;
    std::size_t length = 0;
    // A bit test: 65536 + 7 has the bit set and loads built-in string 7, whatever the language
    // file says.
    if (id & kBuiltInString) {
        length = platform::LoadBuiltInString(id - kBuiltInString, work, capacity);
    } else {
        if (!language.path.empty()) {
            // `section` is shared with every other reader, so it is set again before each read.
            language.section = u"strings";
            std::u16string text;
            if (language.ReadKey(IdKey(id), text)) {
                length = platform::CopyCut(text, work, capacity);
            }
        }
        if (length == 0) length = platform::LoadBuiltInString(id, work, capacity);
    }
    // A string that exists nowhere is not stored: it is looked up again next time.
    const char16_t* stored = cache.Store(id, work, length);
    return stored ? stored : u"";
}
