#include "shell/Startup.h"

#include <string>

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageTemplate.h"
#include "platform/Console.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"
#include "shell/AppState.h"

int RunProgram(CommandLine& commandLine) {
    AppState app(commandLine);

    // The template is written from the built-in texts: no language file, no
    // settings, no window in this run.
    if (commandLine.Find(u"/savelangfile") >= 0) {
        // A file the profile functions cannot write is refused, not left unwritten unseen.
        const std::u16string path = LanguageFilePath();
        if (!path.empty() && !platform::ProfileFileReachable(path.c_str())) {
            platform::WriteErrorLine(u"The language file \"" + path +
                                     u"\" cannot be written: the system's profile functions take no path of " +
                                     platform::DecimalText(limits::kShortPathChars) + u" characters or more.");
            return 1;
        }
        if (!WriteLanguageTemplate()) {
            platform::WriteErrorLine(u"The language file \"" + path + u"\" could not be written.");
            return 1;
        }
        return 0;
    }
    LoadLanguageFile();
    if (commandLine.Find(u"/deleteregkey") >= 0) return 0;

    // With fewer than two tokens no save switch can have a file name after it.
    if (commandLine.Count() >= 2) {
        int exitCode = 0;
        if (RunCommandLineExport(app, exitCode)) return exitCode;
    }
    return RunWindowed(app);
}
