#include "shell/Startup.h"

// The main window arrives with the window layer's main frame; until then a
// run without an export ends here.
int RunWindowed(AppState&) { return 0; }
