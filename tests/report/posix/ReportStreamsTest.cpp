// The report run on POSIX streams: standard output for an empty path, a
// device that refuses writes, and the error message on standard error.

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/ErrorText.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

namespace {

// Points file descriptor `fd` at a scratch file while it lives.
class Redirect {
public:
    Redirect(int fd, const std::filesystem::path& file) : fd_(fd) {
        std::fflush(nullptr);
        saved_ = dup(fd);
        int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, fd);
        close(target);
    }
    ~Redirect() {
        std::fflush(nullptr);
        dup2(saved_, fd_);
        close(saved_);
    }

private:
    int fd_;
    int saved_;
};

class ReportStreamsTest : public testing::Test {
protected:
    void SetUp() override {
        list_.ShowColumns({0, 2});
        list_.Add({{0, u"a.gif"}, {2, u"http://x/a.gif"}});
        list_.Add({{0, u"b.gif"}, {2, u"http://x/b.gif"}});
    }
    FakeItemList list_;
    ScratchFolder folder_;
};

}  // namespace

TEST_F(ReportStreamsTest, EmptyPathWritesTheWholeReportToStandardOutput) {
    bool written;
    {
        Redirect out(STDOUT_FILENO, folder_ / "stdout");
        written = WriteBatchReport(list_, u"", ReportFormat::HtmlVertical);
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadFileBytes(folder_ / "stdout"), RunReport(list_, ReportFormat::HtmlVertical));
}

TEST_F(ReportStreamsTest, RefusedWriteShowsTheErrorOnStandardError) {
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    platform::ErrorMessageSink previous = platform::SetErrorMessageSinkForTest(nullptr);
    bool written;
    {
        Redirect err(STDERR_FILENO, folder_ / "stderr");
        written = WriteBatchReport(list_, u"/dev/full", ReportFormat::TabDelimited);
    }
    platform::SetErrorMessageSinkForTest(previous);
    EXPECT_FALSE(written);
    // One message, for the first record; the title line's failure is ignored.
    EXPECT_EQ(ReadFileBytes(folder_ / "stderr"), "/dev/full: Error 28: No space left on device\n");
}
