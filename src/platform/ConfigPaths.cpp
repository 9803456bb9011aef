/*
 * Derives a path beside the program from the program's own path: the file name's extension is cut
 * off and a suffix appended.
 */
#include "platform/ConfigPaths.h"

namespace platform {

std::u16string PathBesideProgram(std::u16string_view programPath, std::u16string_view suffix) {
    std::size_t nameStart = programPath.find_last_of(u"\\/");
    nameStart = nameStart == std::u16string_view::npos ? 0 : nameStart + 1;
    std::size_t dot = programPath.rfind(u'.');
    // A dot before nameStart lies in a folder name, so it stays.
    if (dot != std::u16string_view::npos && dot >= nameStart) programPath = programPath.substr(0, dot);
    std::u16string out(programPath);
    out += suffix;
    return out;
}

}  // namespace platform
