// The status text after a load: the counts alone, or followed by why the
// database could not be read, never longer than the status bar takes.

#include <gtest/gtest.h>

#include "Limits.h"
#include "shell/ScanStatus.h"

TEST(StatusWithScanProblem, AddsTheReasonOnlyWhenThereIsOneAndKeepsToTheStatusLimit) {
    EXPECT_EQ(StatusWithScanProblem(u"10 item(s), 1 Selected", u""), u"10 item(s), 1 Selected");
    EXPECT_EQ(StatusWithScanProblem(u"0 item(s)", u"the file does not exist"),
              u"0 item(s)  -  the file does not exist");

    const std::u16string longReason(400, u'x');
    const std::u16string cut = StatusWithScanProblem(u"0 item(s)", longReason);
    ASSERT_EQ(cut.size(), std::size_t(limits::kStatusTextChars - 1));
    EXPECT_EQ(cut.substr(0, 14), u"0 item(s)  -  ");
    EXPECT_EQ(cut.back(), u'x');
}
