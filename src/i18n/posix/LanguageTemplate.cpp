#include "i18n/LanguageTemplate.h"

#include <string>

#include "i18n/LanguageFile.h"
#include "i18n/TemplateSections.h"
#include "resources/ProgramVersion.h"

// This build has no menus or dialogs: the template holds the general and
// strings sections.
bool WriteLanguageTemplate() { return WriteLanguageTemplate(LanguageFilePath()); }

bool WriteLanguageTemplate(std::u16string_view path) {
    LanguageFile& language = GetLanguageFile();
    const std::u16string previousPath = language.path;
    language.path.assign(path);
    bool ok = WriteGeneralTemplateSection(language, kProgramVersion);
    ok &= WriteStringsTemplateSection(language);
    language.path = previousPath;
    return ok;
}
