// The report run: files, open failures, failed writes, one write per record,
// and the error message with the platform's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ErrorText.h"
#include "report/ErrorBox.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

namespace {

struct ShownMessage {
    std::u16string message;
    std::u16string caption;
};
// A function-local static shared by Capture and the tests; SetUp clears it for each test.
std::vector<ShownMessage>& Shown() {
    static std::vector<ShownMessage> shown;
    return shown;
}
// The sink SetUp installs: each message and caption is recorded instead of shown, and the window
// handle is ignored.
void Capture(std::u16string_view message, std::u16string_view caption, platform::WindowHandle) {
    Shown().push_back({std::u16string(message), std::u16string(caption)});
}

// An output whose `failAt`-th write (counting from 1) fails with `error`; it
// writes every record as it ends unless given a block size.
class FailingOutput : public ReportOutput {
public:
    // failAt 0 never matches, since the attempt number is at least 1, so such an output accepts
    // every write; block sets the inherited blockBytes.
    FailingOutput(int failAt, int error, std::size_t block = 0) : failAt_(failAt), error_(error) {
        blockBytes = block;
    }
    std::vector<std::string> writes;   // every write that was accepted

protected:
    bool Deliver(const unsigned char* bytes, std::size_t count, int& error) override {
        // The attempt number is accepted writes plus earlier failures plus one, so exactly the
        // failAt-th attempt fails and later ones are accepted: with failAt 3, attempts 1 and 2
        // pass, 3 fails, and attempt 4 passes.
        if (int(writes.size()) + 1 + failed_ == failAt_) {
            ++failed_;
            error = error_;
            return false;
        }
        writes.emplace_back(reinterpret_cast<const char*>(bytes), count);
        return true;
    }

private:
    int failAt_;
    int error_;
    int failed_ = 0;
};

class ReportRunTest : public testing::Test {
protected:
    void SetUp() override {
        Shown().clear();
        // The previous sink is kept and put back in TearDown.
        previous_ = platform::SetErrorMessageSinkForTest(&Capture);
        list_.ShowColumns({0});
        list_.Add({{0, u"one"}});
        list_.Add({{0, u"two"}});
        list_.Add({{0, u"three"}});
    }
    void TearDown() override { platform::SetErrorMessageSinkForTest(previous_); }

    platform::ErrorMessageSink previous_ = nullptr;
    FakeItemList list_;
    ScratchFolder folder_;
};

}  // namespace

TEST_F(ReportRunTest, WritesFileReplacingAnOldOne) {
    // The old content, 5000 bytes, is longer than the report, so equality shows the file was
    // replaced and not written over in place.
    WriteFileBytes(folder_ / "out.xml", std::string(5000, 'x'));
    EXPECT_TRUE(WriteBatchReport(list_, ToWide(folder_ / "out.xml"), ReportFormat::Xml));
    EXPECT_EQ(ReadFileBytes(folder_ / "out.xml"), RunReport(list_, ReportFormat::Xml));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportRunTest, OutputThatCannotBeCreatedShowsTheSystemError) {
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteBatchReport(list_, ToWide(folder_ / "missing" / "out.txt"), ReportFormat::TextFile));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, u"Error");
    std::u16string message = Shown()[0].message;
    const std::size_t at = message.find(u"Error ");
    ASSERT_NE(at, std::u16string::npos) << std::string(message.begin(), message.end());
    // 6 skips "Error "; std::stoi reads the digits and stops at the text after them.
    int code = std::stoi(std::string(message.begin() + std::ptrdiff_t(at) + 6, message.end()));
    EXPECT_NE(code, 0);
    EXPECT_EQ(message, ErrorBoxMessage(code, ToWide(folder_ / "missing" / "out.txt")));
    EXPECT_NE(platform::GetErrorText(code), u"Unknown Error");
    // A failed run creates no folder on the way.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

TEST_F(ReportRunTest, FailedRecordStopsTheRunButTheEndIsWritten) {
    // Writes: 1 start (byte-order mark and declaration), 2 "one", 3 "two" fails.
    FailingOutput output(3, 28);
    // After the failure "three" is never written, yet the closing element still is; the failed
    // write is not kept, which leaves three accepted writes.
    EXPECT_FALSE(WriteBatchReportTo(list_, output, ReportFormat::Xml, true));
    ASSERT_EQ(output.writes.size(), 3u);
    EXPECT_EQ(output.writes[0], kUtf16Bom + Utf16Bytes(u"<?xml version=\"1.0\" ?>\r\n<safari_cache_list>\r\n"));
    EXPECT_EQ(output.writes[1], Utf16Bytes(u"<item>\r\n<filename>one</filename>\r\n</item>\r\n"));
    EXPECT_EQ(output.writes[2], Utf16Bytes(u"</safari_cache_list>\r\n"));
    ASSERT_EQ(Shown().size(), 1u);
    // A failed write shows only the code's message, without a file name.
    EXPECT_EQ(Shown()[0].message, FormatErrorMessage(28));
}

TEST_F(ReportRunTest, RecordsGoOutInBlocksThatNeverSplitARecord) {
    // Records are gathered until at least 40 bytes are waiting, then delivered together.
    FailingOutput output(0, 0, 40);
    EXPECT_TRUE(WriteBatchReportTo(list_, output, ReportFormat::TabDelimited, true));
    ASSERT_GT(output.writes.size(), 1u);
    std::string all;
    for (std::size_t i = 0; i < output.writes.size(); ++i) {
        const std::string& block = output.writes[i];
        if (i + 1 < output.writes.size()) EXPECT_GE(block.size(), 40u) << i;
        // Every block ends in CR LF as UTF-16LE bytes 0D 00 0A 00, so no line is split across two
        // writes.
        EXPECT_EQ(block.substr(block.size() - 4), std::string("\r\0\n\0", 4)) << "block " << i << " ends inside a line";
        all += block;
    }
    EXPECT_EQ(all, RunReport(list_, ReportFormat::TabDelimited));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportRunTest, AFailedLastBlockFailsTheRunBeforeTheEndIsWritten) {
    // Everything fits one block: its write, after the last record, fails.
    FailingOutput output(1, 28, 1 << 20);
    EXPECT_FALSE(WriteBatchReportTo(list_, output, ReportFormat::Xml, true));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, FormatErrorMessage(28));
    ASSERT_EQ(output.writes.size(), 1u);   // the end of the file is still written after it
    EXPECT_EQ(output.writes[0], Utf16Bytes(u"</safari_cache_list>\r\n"));
}

TEST_F(ReportRunTest, FailuresOfTheFrameAreIgnored) {
    // Error 5 on the first write does not fail the run or show a message, and the three writes
    // after it are accepted.
    FailingOutput output(1, 5);
    EXPECT_TRUE(WriteBatchReportTo(list_, output, ReportFormat::TabDelimited, true));
    EXPECT_EQ(output.writes.size(), 3u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportRunTest, OneWritePerRecord) {
    FailingOutput output(0, 0);   // never fails
    EXPECT_TRUE(WriteBatchReportTo(list_, output, ReportFormat::TextFile, true));
    // The byte-order mark goes with the first record when the format has no start.
    ASSERT_EQ(output.writes.size(), 4u);
    EXPECT_EQ(output.writes[0], kUtf16Bom);
    // The last record in units: 52 for the 50 "=" and CR LF, 20 for "Filename          : ", 5 for
    // "three", 2 for CR LF, 52 for the closing line and 2 for the blank line, 133 units or 266
    // bytes.
    EXPECT_EQ(output.writes[3].size(), 2u * (52 + 20 + 5 + 2 + 52 + 2));
}

TEST_F(ReportRunTest, ItemsTheListExcludesAreSkipped) {
    class Filtered : public FakeItemList {
    public:
        // Only the second item is excluded, so "two" is missing and the others keep their
        // 20-character padding and trailing space.
        bool IncludeInExport(const ListItem* item) override { return item != ItemAt(1); }
    } list;
    list.ShowColumns({0});
    list.Add({{0, u"one"}});
    list.Add({{0, u"two"}});
    list.Add({{0, u"three"}});
    EXPECT_EQ(RunReport(list, ReportFormat::Tabular),
              kUtf16Bom + Utf16Bytes(u"one                  \r\nthree                \r\n"));
}

TEST(ErrorMessage, FormatsCodeAndText) {
    // The message is "Error", the code, a colon and the platform's text for that code.
    EXPECT_EQ(FormatErrorMessage(2), u"Error 2: " + platform::GetErrorText(2));
    EXPECT_FALSE(platform::GetErrorText(2).empty());
}
