#include "platform/MessagePump.h"

#include "platform/MessagePumpHook.h"

namespace platform {

// No window messages here.
bool DispatchWaitingMessages() { return true; }

}  // namespace platform
