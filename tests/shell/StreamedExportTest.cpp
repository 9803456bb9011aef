// The unsorted export written while the database is read: the same bytes as
// loading every row and writing the list, across batches whose texts are
// dropped with them; a failed write stops the reading.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "cachelist/CacheItemList.h"
#include "itemlist/ReportOutput.h"
#include "platform/ErrorText.h"
#include "report/ReportWriter.h"
#include "settings/AppOptions.h"
#include "shell/StreamedExport.h"
#include "support/TestFiles.h"

namespace {

constexpr int kBatchRows = 5000;   // the rows of cache_batches.db

std::vector<std::u16string>& Shown() {
    static std::vector<std::u16string> shown;
    return shown;
}
void Capture(std::u16string_view message, std::u16string_view, platform::WindowHandle) {
    Shown().emplace_back(message);
}

// Counts what the run tells of its progress.
class ProgressSpy : public ListProgress {
public:
    void ItemsLoaded(std::int32_t count) override { loaded.push_back(count); }
    void ItemsWritten(std::int32_t, std::int32_t) override { ++written; }
    std::vector<std::int32_t> loaded;
    int written = 0;
};

// An output whose `failAt`-th block (counting from 1) cannot be written.
class FailingOutput : public ReportOutput {
public:
    explicit FailingOutput(int failAt) : failAt_(failAt) { blockBytes = 64 * 1024; }
    int delivered = 0;

protected:
    bool Deliver(const unsigned char*, std::size_t, int& error) override {
        if (delivered + 1 == failAt_) {
            error = 28;   // no space left on the device
            return false;
        }
        ++delivered;
        return true;
    }

private:
    int failAt_;
};

// Where two reports first differ: npos when they are the same. (A failed
// comparison of whole reports would print megabytes.)
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string::npos : common;
}

class StreamedExportTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::SetErrorMessageSinkForTest(&Capture);
        Shown().clear();
        UseDatabase("cache_batches.db");
        ASSERT_TRUE(list.Initialize());
    }
    void TearDown() override { platform::SetErrorMessageSinkForTest(previous_); }

    void UseDatabase(const std::string& name) {
        const std::u16string path = testsupport::ToWide(testsupport::FixturePath(name));
        ASSERT_LT(path.size(), sizeof options.cacheDbFilename / sizeof(char16_t));
        std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    }
    // The report of loading every row first and writing the list in its order.
    std::string LoadedReport(ReportFormat format) {
        list.itemCount = 0;
        list.LoadItems();
        MemoryReportOutput output;
        EXPECT_TRUE(WriteBatchReportTo(list, output, format, true));
        return output.bytes;
    }

    AppOptions options;
    CacheItemList list{options};
    platform::ErrorMessageSink previous_ = nullptr;
};

}  // namespace

TEST_F(StreamedExportTest, WritesTheBytesOfTheLoadedListInEveryFormat) {
    const ReportFormat formats[] = {ReportFormat::TextFile,       ReportFormat::TabDelimited,
                                    ReportFormat::Tabular,        ReportFormat::CommaDelimited,
                                    ReportFormat::HtmlHorizontal, ReportFormat::HtmlVertical,
                                    ReportFormat::Xml};
    for (ReportFormat format : formats) {
        SCOPED_TRACE(int(format));
        const std::string loaded = LoadedReport(format);
        ASSERT_EQ(list.itemCount, kBatchRows);
        MemoryReportOutput output;
        ProgressSpy progress;
        EXPECT_TRUE(StreamedExport(list, output, format, &progress).Run());
        EXPECT_EQ(FirstDifference(output.bytes, loaded), std::string::npos);
        EXPECT_TRUE(list.scanProblem.empty());
        EXPECT_EQ(list.itemCount, 0);
        // The rows read are told as they come, counted over the whole table.
        ASSERT_EQ(progress.loaded.size(), std::size_t(kBatchRows / kProgressStep));
        EXPECT_EQ(progress.loaded.back(), kBatchRows / kProgressStep * kProgressStep);
        EXPECT_EQ(progress.written, 0);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StreamedExportTest, HoldsOneBatchOfRowsAndTexts) {
    // What the list holds, looked at every time the progress is told.
    class Sampler : public ListProgress {
    public:
        explicit Sampler(const CacheItemList& list) : list_(list) {}
        void ItemsLoaded(std::int32_t) override {
            if (list_.itemCount > items) items = list_.itemCount;
            if (list_.sharedTexts.charUsed > sharedChars) sharedChars = list_.sharedTexts.charUsed;
        }
        void ItemsWritten(std::int32_t, std::int32_t) override {}
        std::int32_t items = 0;
        std::int32_t sharedChars = 0;

    private:
        const CacheItemList& list_;
    } sampler(list);
    MemoryReportOutput output;
    EXPECT_TRUE(StreamedExport(list, output, ReportFormat::TabDelimited, &sampler).Run());
    EXPECT_LE(sampler.items, limits::kStreamedBatchRows);
    EXPECT_GT(sampler.sharedChars, 0);
    // A batch's odd rows bring 1 024 servers of their own, 520 characters
    // each (532 480); kept from batch to batch, the texts would pass a
    // million characters by row 4 096.
    EXPECT_LT(sampler.sharedChars, 700000);
    EXPECT_TRUE(list.shareTexts);   // as it was before the run
}

TEST_F(StreamedExportTest, ABatchEndsWhenItsTextsReachTheByteLimit) {
    // What the list's pools hold and have reserved, looked at whenever a
    // record is written: then the whole batch is in them.
    class SamplingOutput : public MemoryReportOutput {
    public:
        explicit SamplingOutput(const CacheItemList& list) : list_(list) {}
        std::int64_t mostBytes = 0;
        std::int64_t mostReserved = 0;

    protected:
        bool Deliver(const unsigned char* data, std::size_t count, int& error) override {
            const std::int64_t used = std::int64_t(list_.uniqueTexts.charUsed) + list_.sharedTexts.charUsed;
            const std::int64_t reserved = std::int64_t(list_.uniqueTexts.charCapacity) + list_.sharedTexts.charCapacity;
            if (used * 2 > mostBytes) mostBytes = used * 2;
            if (reserved * 2 > mostReserved) mostReserved = reserved * 2;
            return MemoryReportOutput::Deliver(data, count, error);
        }

    private:
        const CacheItemList& list_;
    };
    // 48 rows of seven texts of 65 535 characters (44 MB in all), far fewer
    // rows than a batch: the texts end the batches, and the bytes stay those
    // of the whole list written at once, in every format.
    UseDatabase("cache_large_texts.db");
    const std::int64_t rowBytes = 8 * 65536 * 2;   // a row's texts at most, the URL's included
    for (ReportFormat format : {ReportFormat::TabDelimited, ReportFormat::CommaDelimited, ReportFormat::Xml}) {
        SCOPED_TRACE(int(format));
        const std::string loaded = LoadedReport(format);
        ASSERT_EQ(list.itemCount, 48);
        list.uniqueTexts.clear();   // the streamed run starts without the storage of the whole list
        list.sharedTexts.clear();
        SamplingOutput output(list);
        EXPECT_TRUE(StreamedExport(list, output, format, nullptr).Run());
        EXPECT_EQ(FirstDifference(output.bytes, loaded), std::string::npos);
        EXPECT_GT(output.mostBytes, 0);
        EXPECT_LE(output.mostBytes, limits::kStreamedBatchTextBytes + rowBytes);
        // The pools grow by doubling: at most twice what they hold.
        EXPECT_LE(output.mostReserved, 2 * (limits::kStreamedBatchTextBytes + rowBytes));
    }
}

TEST_F(StreamedExportTest, AFailedWriteStopsTheReadingWithOneMessage) {
    FailingOutput output(2);
    ProgressSpy progress;
    EXPECT_FALSE(StreamedExport(list, output, ReportFormat::TabDelimited, &progress).Run());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(u"Error 28"), std::u16string::npos);
    EXPECT_EQ(output.delivered, 1);
    // The reading ended with the batch whose write failed.
    ASSERT_FALSE(progress.loaded.empty());
    EXPECT_LE(progress.loaded.back(), limits::kStreamedBatchRows);
    EXPECT_EQ(list.itemCount, 0);
}

TEST_F(StreamedExportTest, AnUnreadableDatabaseGivesNoReportAndItsReason) {
    for (const char* name : {"not_sqlite.db", "cache_noblob.db", "no_such_file.db"}) {
        SCOPED_TRACE(name);
        UseDatabase(name);
        MemoryReportOutput output;
        EXPECT_FALSE(StreamedExport(list, output, ReportFormat::Xml, nullptr).Run());
        EXPECT_EQ(output.bytes, "");
        EXPECT_FALSE(list.scanProblem.empty());
        EXPECT_FALSE(list.tableFound);
    }
    EXPECT_TRUE(Shown().empty());
}

// The file is opened only once the database's table is found: a database
// that cannot be read leaves no file, and a file standing there keeps its bytes.
TEST_F(StreamedExportTest, TheOutputFileIsOpenedOnlyOnceTheTableIsFound) {
    testsupport::ScratchFolder dir;
    for (const char* name : {"not_sqlite.db", "cache_noblob.db", "no_such_file.db", "cache_batches.db"}) {
        SCOPED_TRACE(name);
        UseDatabase(name);
        const bool readable = std::string(name) == "cache_batches.db";
        const auto fresh = dir / (std::string(name) + ".new.txt");
        const auto earlier = dir / (std::string(name) + ".earlier.txt");
        testsupport::WriteFileBytes(earlier, "an earlier report");
        for (const auto& path : {fresh, earlier}) {
            FileReportOutput output;
            StreamedExport run(list, output, ReportFormat::TabDelimited, nullptr);
            run.OpenWhenReady(output, testsupport::ToWide(path));
            EXPECT_EQ(run.Run(), readable);
            output.Close();
            EXPECT_EQ(list.tableFound, readable);
        }
        if (readable) {
            EXPECT_GT(testsupport::ReadFileBytes(fresh).size(), std::size_t(kBatchRows) * 20);
            EXPECT_EQ(testsupport::ReadFileBytes(earlier), testsupport::ReadFileBytes(fresh));
        } else {
            EXPECT_FALSE(std::filesystem::exists(fresh));
            EXPECT_EQ(testsupport::ReadFileBytes(earlier), "an earlier report");
        }
    }
    // An output that cannot be opened stops the reading with its message.
    UseDatabase("cache_batches.db");
    FileReportOutput output;
    ProgressSpy progress;
    StreamedExport run(list, output, ReportFormat::TabDelimited, &progress);
    run.OpenWhenReady(output, testsupport::ToWide(dir / "no folder" / "out.txt"));
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(progress.loaded.empty());   // no row was read
    EXPECT_EQ(list.itemCount, 0);
}
