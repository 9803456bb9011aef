#include "shell/Startup.h"

#include "i18n/LanguageFile.h"
#include "i18n/LanguageTemplate.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"
#include "shell/AppState.h"

int RunProgram(CommandLine& commandLine) {
    AppState app(commandLine);

    // The template is written from the built-in texts: no language file, no
    // settings, no window in this run.
    if (commandLine.Find(u"/savelangfile") >= 0) {
        WriteLanguageTemplate();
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
