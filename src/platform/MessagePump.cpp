/*
 * Both pump functions run the between-rows hook first, then call the system's
 * DispatchWaitingMessages. They share lastLook and looked, so PumpWhenDue dispatches only once the
 * interval has passed since either of them last looked, and a call to PumpWaitingMessages also
 * restarts that wait.
 */
#include "platform/MessagePump.h"

#include "Limits.h"
#include "platform/Clock.h"
#include "platform/MessagePumpHook.h"

namespace platform {

namespace {
BetweenRowsHook hookFunction = nullptr;
void* hookContext = nullptr;
std::uint64_t interval = limits::kPumpIntervalMs;
std::uint64_t lastLook = 0;
bool looked = false;
}  // namespace

bool PumpWaitingMessages() {
    RunBetweenRowsHook();
    lastLook = MonotonicMilliseconds();
    looked = true;
    return DispatchWaitingMessages();
}

bool PumpWhenDue() {
    RunBetweenRowsHook();
    const std::uint64_t now = MonotonicMilliseconds();
    if (looked && now - lastLook < interval) return true;
    lastLook = now;
    looked = true;
    return DispatchWaitingMessages();
}

void SetPumpIntervalForTest(int milliseconds) {
    interval = milliseconds < 0 ? std::uint64_t(limits::kPumpIntervalMs) : std::uint64_t(milliseconds);
    // Cleared so that the next PumpWhenDue dispatches at once and then waits by the new interval.
    looked = false;
}

void SetBetweenRowsHook(BetweenRowsHook hook, void* context) {
    hookFunction = hook;
    hookContext = hook ? context : nullptr;
}

void RunBetweenRowsHook() {
    if (hookFunction) hookFunction(hookContext);
}

}  // namespace platform
