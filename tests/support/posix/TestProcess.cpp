/*
 * Needs no preparation on POSIX, so the function is empty.
 */
#include "support/TestProcess.h"

void PrepareTestProcess() {}
