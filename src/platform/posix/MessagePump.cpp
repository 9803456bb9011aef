#include "platform/MessagePump.h"

#include "platform/MessagePumpHook.h"

namespace platform {

// No window messages here: only the hook runs.
bool PumpWaitingMessages() {
    RunBetweenRowsHook();
    return true;
}

}  // namespace platform
