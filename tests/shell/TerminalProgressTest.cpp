/*
 * The progress line is driven through a fake terminal whose clock is the global `now` and whose
 * writer appends to `screen`, so each test can read back exactly what was drawn. Both globals are
 * shared by every test here, which is why each test sets `now` and clears `screen` before it
 * starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Console.h"
#include "shell/TerminalProgress.h"
#include "support/TestFiles.h"

namespace {

// Moved forward by hand; the tests' messages treat its steps as milliseconds.
std::uint64_t now = 0;
std::u16string screen;   // everything written to the terminal

std::uint64_t Clock() { return now; }
void Write(std::u16string_view text) { screen += text; }

// Braced in Terminal's member order: whether standard error is a terminal, then the clock, then
// the writer.
TerminalProgress::Terminal FakeTerminal(bool isTerminal) { return {isTerminal, &Clock, &Write}; }

}  // namespace

TEST(TerminalProgress, ShowsOneLineRedrawnInPlaceAfterHalfASecondAndClearsIt) {
    now = 1000;
    screen.clear();
    const std::u16string db = testsupport::ToWide(testsupport::FixturePath("cache_ten.db"));
    TerminalProgress progress(db, u"/tmp/report.txt", FakeTerminal(true));
    progress.ItemsLoaded(256);
    now += 499;
    progress.ItemsLoaded(512);
    EXPECT_EQ(screen, u"") << "a run shorter than half a second shows nothing";
    // Exactly 500 after the start the line appears with the latest count only; the total comes
    // with the database passed in, so a count past it is drawn as given.
    now += 1;
    progress.ItemsLoaded(768);
    EXPECT_EQ(screen, u"\rReading cache_ten.db: 768 of 10 rows");
    now += 50;
    // 50 after the last drawing: too soon, so nothing is written.
    progress.ItemsLoaded(1024);
    EXPECT_EQ(screen, u"\rReading cache_ten.db: 768 of 10 rows") << "redrawn at most every 100 ms";
    now += 100;
    screen.clear();
    // 150 after the last drawing. Only the output's file name is shown; the 32-character line is
    // padded with 36 − 32 = 4 spaces to cover the 36 of the reading line.
    progress.ItemsWritten(3, 10);
    // The shorter line covers the rest of the longer one.
    EXPECT_EQ(screen, u"\rWriting report.txt: 3 of 10 rows" + std::u16string(4, u' '));
    screen.clear();
    // Finish blanks the widest line drawn, 36 characters, and returns to the line's start.
    progress.Finish();
    EXPECT_EQ(screen, u"\r" + std::u16string(36, u' ') + u"\r");
    screen.clear();
    // A second Finish finds nothing on screen and writes nothing.
    progress.Finish();
    EXPECT_EQ(screen, u"");
}

TEST(TerminalProgress, NothingWhenStandardErrorIsNoTerminal) {
    now = 0;
    screen.clear();
    {
        // An empty output path and no terminal: however many updates come, nothing is written, not
        // even when the object is destroyed.
        TerminalProgress progress(u"Cache.db", u"", FakeTerminal(false));
        for (int i = 0; i < 100; ++i) {
            now += 100;
            progress.ItemsLoaded(i * 256);
            progress.ItemsWritten(i, 100);
        }
    }
    EXPECT_EQ(screen, u"");
}

TEST(TerminalProgress, AMessageOnStandardErrorClearsTheLineFirstAndTheLineComesBackAfterIt) {
    now = 0;
    screen.clear();
    // 29 is the length of "Writing out.txt: 5 of 10 rows", the only line drawn in this test.
    const std::u16string cleared = u"\r" + std::u16string(29, u' ') + u"\r";
    {
        TerminalProgress progress(u"Cache.db", u"out.txt", FakeTerminal(true));
        // 600 is past the half-second delay, so the first update draws at once.
        now += 600;
        progress.ItemsWritten(5, 10);
        ASSERT_EQ(screen, u"\rWriting out.txt: 5 of 10 rows");
        screen.clear();
        // Only the clearing reaches the fake writer; the message's own text does not appear in
        // `screen`.
        platform::WriteErrorLine(u"out.txt: Error 28: No space left on device");
        EXPECT_EQ(screen, cleared) << "the message must start on a clean line";
        screen.clear();
        // 200 after the last drawing is past the 100 limit, so the line is drawn again.
        now += 200;
        progress.ItemsWritten(6, 10);
        EXPECT_EQ(screen, u"\rWriting out.txt: 6 of 10 rows") << "drawn again below the message";
        screen.clear();
    }
    // Leaving the scope destroys the object, which clears the line as Finish does.
    EXPECT_EQ(screen, cleared);
    screen.clear();
    platform::WriteErrorLine(u"a message after the run");   // the line's object is gone: nothing to clear
    EXPECT_EQ(screen, u"");
}
