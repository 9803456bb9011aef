/*
 * Holds the single registered clear callback with its context, which ClearTransientLine runs.
 */
#include "platform/Console.h"

namespace platform {

namespace {
void (*transientClear)(void*) = nullptr;
void* transientContext = nullptr;
}  // namespace

void SetTransientLine(void (*clear)(void* context), void* context) {
    transientClear = clear;
    // When there is no clear, no context is kept.
    transientContext = clear ? context : nullptr;
}

void ClearTransientLine() {
    if (transientClear) transientClear(transientContext);
}

}  // namespace platform
