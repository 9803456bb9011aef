#pragma once
// Prepares the test process: on Windows a fault becomes a printed failure and
// an exit, never a dialog that waits for someone.
void PrepareTestProcess();
