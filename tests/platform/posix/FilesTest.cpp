// A named pipe is no regular file: opening it is refused at once, without
// waiting for a writer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Files.h"
#include "support/TestFiles.h"

TEST(InputFile, RefusesANamedPipeWithoutWaiting) {
    testsupport::ScratchFolder dir;
    auto fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    platform::InputFile in;
    EXPECT_FALSE(in.Open(testsupport::ToWide(fifo)));
    EXPECT_FALSE(in.isOpen());
}
