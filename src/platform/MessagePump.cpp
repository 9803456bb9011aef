#include "platform/MessagePump.h"

#include "platform/MessagePumpHook.h"

namespace platform {

namespace {
BetweenRowsHook hookFunction = nullptr;
void* hookContext = nullptr;
}  // namespace

void SetBetweenRowsHook(BetweenRowsHook hook, void* context) {
    hookFunction = hook;
    hookContext = hook ? context : nullptr;
}

void RunBetweenRowsHook() {
    if (hookFunction) hookFunction(hookContext);
}

}  // namespace platform
