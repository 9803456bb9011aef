/*
 * Places the settings and language files beside the program, named with the suffixes .cfg and
 * _lng.ini; when the program's path is unknown, both are empty.
 */
#include "platform/ConfigPaths.h"

#include "platform/Files.h"

namespace platform {

std::u16string SettingsFileLocation() {
    std::u16string program = ProgramPath();
    return program.empty() ? std::u16string() : PathBesideProgram(program, u".cfg");
}

std::u16string LanguageFileLocation() {
    std::u16string program = ProgramPath();
    return program.empty() ? std::u16string() : PathBesideProgram(program, u"_lng.ini");
}

}  // namespace platform
