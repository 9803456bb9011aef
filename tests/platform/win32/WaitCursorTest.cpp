/*
 * Checks that ShowWaitCursor sets the system wait cursor and returns the cursor it replaced, which
 * RestoreCursor puts back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/WaitCursor.h"

TEST(WaitCursor, ShowsTheHourglassAndPutsBackTheCursorItReplaced) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    void* previous = platform::ShowWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(previous, static_cast<void*>(arrow));
    platform::RestoreCursor(previous);
    EXPECT_EQ(GetCursor(), arrow);
}
