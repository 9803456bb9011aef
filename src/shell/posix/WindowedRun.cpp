#include "shell/Startup.h"

#include <string>

#include "platform/Console.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/Usage.h"

// This build has no window. Without arguments the run explains the command
// line; arguments that ask for nothing it can do are a mistake the caller
// (often a script) must be able to see: what was not understood and the
// usage on standard error, exit code 2.
int RunWindowed(AppState& app) {
    if (app.commandLine.Count() == 0) {
        platform::WriteOutputText(UsageText());
        return 0;
    }
    platform::WriteErrorLine(u"drovemark: " + NothingToDoText(app.commandLine) + u"\n");
    std::u16string_view usage = UsageText();
    if (!usage.empty() && usage.back() == u'\n') usage.remove_suffix(1);
    platform::WriteErrorLine(usage);
    return 2;
}
