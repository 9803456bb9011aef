#pragma once
// Where the program keeps its settings file and its language file.
//   Windows: beside the program file, the program's path with its extension
//            replaced (".cfg", "_lng.ini").
//   POSIX:   $XDG_CONFIG_HOME/drovemark/ (default ~/.config/drovemark/), files
//            drovemark.cfg and drovemark_lng.ini. The folder is created by the
//            first write of a profile value (platform/Profile.h).

#include <string>
#include <string_view>

namespace platform {

// `programPath` with everything from the last dot of its file name on
// removed, then `suffix` appended. A name without a dot keeps its full name,
// also when a folder of the path holds a dot ("C:\v1.2\prog" -> "C:\v1.2\prog.cfg").
std::u16string PathBesideProgram(std::u16string_view programPath, std::u16string_view suffix);

// Full path of the settings file on this system; empty when it cannot be known.
std::u16string SettingsFileLocation();
// Full path of the language file on this system; empty when it cannot be known.
std::u16string LanguageFileLocation();

}  // namespace platform
