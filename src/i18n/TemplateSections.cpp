/*
 * Fills the "general" and "strings" sections of a template through LanguageFile::WriteKeyIfEmpty.
 * It sets `section` before each group of writes and combines every write result into one success
 * flag.
 */
#include "i18n/TemplateSections.h"

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "platform/StringResources.h"

namespace {
// Every id of the string table, in its order.
#define DM_STRING(name, id, text) id,
// Each DM_STRING line of the table expands to its id followed by a comma.
constexpr std::int32_t kStringIds[] = {
#include "resources/StringTable.inc"
};
#undef DM_STRING
}  // namespace

bool WriteGeneralTemplateSection(LanguageFile& language, std::u16string_view version) {
    language.section = u"general";
    bool ok = language.WriteKeyIfEmpty(u"TranslatorName", u"", false);
    ok &= language.WriteKeyIfEmpty(u"TranslatorURL", u"", false);
    // `always` is true here, so Version is rewritten even over an existing value.
    ok &= language.WriteKeyIfEmpty(u"Version", std::u16string(version), true);
    ok &= language.WriteKeyIfEmpty(u"RTL", u"0", false);
    return ok;
}

bool WriteStringsTemplateSection(LanguageFile& language) {
    language.section = u"strings";
    bool ok = true;
    char16_t text[limits::kTranslationTextChars];
    for (std::int32_t id : kStringIds) {
        // Ids whose built-in text is empty are skipped.
        if (platform::LoadBuiltInString(id, text, limits::kTranslationTextChars) == 0) continue;
        ok &= language.WriteKeyIfEmpty(IdKey(id), text, false);
    }
    return ok;
}
