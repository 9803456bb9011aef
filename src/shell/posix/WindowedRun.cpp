#include "shell/Startup.h"

#include "platform/Console.h"
#include "shell/Usage.h"

// This build has no window: the run that would open it explains the command line instead.
int RunWindowed(AppState&) {
    platform::WriteOutputText(UsageText());
    return 0;
}
