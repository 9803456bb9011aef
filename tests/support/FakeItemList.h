#pragma once
// A small ItemList for the model, sorting and report tests: twelve columns
// shaped like the program's list (text columns, one unsigned number column,
// three time columns) with the program's column titles, and records whose
// texts live in a test-owned pool, so records stay plain and bytewise-copyable.
//
//   column 0 "Filename", 1 "Content Type", 2 "URL", 4 "Server Name",
//          8..11 text; 3 "Content Length" number (unsigned order);
//          5, 6, 7 times (signed 64-bit order; text: the decimal value, empty for 0).

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "i18n/StringIds.h"
#include "itemlist/ItemList.h"
#include "report/HtmlReport.h"
#include "itemlist/ReportOutput.h"
#include "report/ReportWriter.h"

namespace testsupport {

constexpr std::int32_t kFakeColumnCount = 12;

// Texts of every FakeItem; cleared by each FakeItemList.
inline std::vector<std::u16string>& FakeTexts() {
    static std::vector<std::u16string> texts;
    return texts;
}
inline int& FakeDestroyCount() {
    static int count = 0;
    return count;
}

struct FakeItem : ListItem {
    std::int32_t text[kFakeColumnCount];   // FakeTexts index, -1 = none; unused by typed columns
    std::int32_t contentLength;
    std::int64_t times[3];                 // columns 5, 6, 7
};

inline bool IsTimeColumn(std::int32_t c) { return c >= 5 && c <= 7; }

inline const char16_t* FakeGetText(const ListItem* self, std::int32_t column, char16_t* buffer,
                                   std::int32_t bufferChars) {
    const auto* item = static_cast<const FakeItem*>(self);
    buffer[0] = 0;
    if (column < 0 || column >= kFakeColumnCount) return buffer;
    std::string digits;
    if (column == 3)
        digits = std::to_string(item->contentLength);
    else if (IsTimeColumn(column) && item->times[column - 5] != 0)
        digits = std::to_string(item->times[column - 5]);
    else if (!IsTimeColumn(column))
        return item->text[column] < 0 ? u"" : FakeTexts()[std::size_t(item->text[column])].c_str();
    std::int32_t n = 0;
    for (char d : digits)
        if (n + 1 < bufferChars) buffer[n++] = char16_t(d);
    buffer[n] = 0;
    return buffer;
}

inline std::int32_t FakeCompare(const ListItem* self, std::int32_t column, const ListItem* other) {
    const auto* a = static_cast<const FakeItem*>(self);
    const auto* b = static_cast<const FakeItem*>(other);
    if (column == 3) {
        auto x = std::uint32_t(a->contentLength), y = std::uint32_t(b->contentLength);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (IsTimeColumn(column)) {
        std::int64_t x = a->times[column - 5], y = b->times[column - 5];
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return kCompareByText;
}

inline void FakeDestroy(ListItem*) { ++FakeDestroyCount(); }

inline const ListItemOps kFakeItemOps = {&FakeGetText, &FakeCompare, &ListItem::NoKeyMatch, &FakeDestroy};

// The program's titles, default widths as given, the report variant: no-wrap, 20 characters.
inline ColumnTableRow FakeRow(std::int32_t id, std::int32_t titleId, std::int32_t width) {
    return {{id, 6, 0, width, titleId, nullptr}, {0, 0, 1, 20, 0, nullptr}};
}
inline const ColumnTableRow kFakeColumnTable[kFakeColumnCount] = {
    FakeRow(0, kStrColumnFilename, 120),         FakeRow(1, kStrColumnContentType, 120),
    FakeRow(2, kStrColumnUrl, 250),              FakeRow(3, kStrColumnContentLength, 80),
    FakeRow(4, kStrColumnServerName, 120),       FakeRow(5, kStrColumnServerTime, 120),
    FakeRow(6, kStrColumnExpirationTime, 120),   FakeRow(7, kStrColumnLastModifiedTime, 120),
    FakeRow(8, kStrColumnContentEncoding, 100),  FakeRow(9, kStrColumnReferrer, 200),
    FakeRow(10, kStrColumnEtag, 100),            FakeRow(11, kStrColumnCacheControl, 100),
};

// A cell of a fake row: column and text (typed columns take their value from the text's digits).
using FakeCells = std::initializer_list<std::pair<std::int32_t, std::u16string>>;

class FakeItemList : public ItemList {
public:
    FakeItemList() {
        FakeTexts().clear();
        InitColumns(kFakeColumnTable, kFakeColumnCount);
        reportTitleId = kStrReportTitle;
    }
    std::int32_t GetItemSize() override { return std::int32_t(sizeof(FakeItem)); }
    // The HTML page frame, as the program's list writes it, in `pageStyle`.
    void WriteHtmlHeader(ReportOutput& output, ReportFormat format) override {
        WriteHtmlPageHeader(*this, output, format, pageStyle);
    }
    void WriteHtmlFooter(ReportOutput& output, ReportFormat format) override {
        WriteHtmlPageFooter(*this, output, format, pageStyle);
    }
    HtmlPageStyle pageStyle;

    // Adds a record; cells not given are empty (0 for the typed columns).
    FakeItem* Add(FakeCells cells) {
        FakeItem record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        record.ops = &kFakeItemOps;
        for (std::int32_t& t : record.text) t = -1;
        for (const auto& [column, text] : cells) {
            if (column == 3) {
                record.contentLength = std::int32_t(std::stol(std::string(text.begin(), text.end())));
            } else if (IsTimeColumn(column)) {
                record.times[column - 5] = std::stoll(std::string(text.begin(), text.end()));
            } else {
                record.text[column] = std::int32_t(FakeTexts().size());
                FakeTexts().push_back(text);
            }
        }
        return static_cast<FakeItem*>(AddItem(&record));
    }

    // Makes exactly `visible` visible, in that order from the left; every
    // other column gets width 0.
    void ShowColumns(std::initializer_list<std::int32_t> visible) {
        for (std::int32_t c = 0; c < columnCount; ++c) columnState.entries[c] = {0, std::int16_t(c)};
        std::int16_t position = 0;
        for (std::int32_t c : visible) columnState.entries[c] = {100, position++};
    }

    // The texts of `column` of every record, in array order.
    std::vector<std::u16string> Column(std::int32_t column) {
        std::vector<std::u16string> out;
        for (std::int32_t i = 0; i < itemCount; ++i) out.push_back(ItemText(ItemAt(i), column, 0));
        return out;
    }
};

// A UTF-16LE byte string of `text`, as the report writers write it.
inline std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}
inline const std::string kUtf16Bom = "\xFF\xFE";

// The whole output of a batch run over `list` in `format`, with the byte-order mark.
inline std::string RunReport(ItemList& list, ReportFormat format) {
    MemoryReportOutput output;
    bool allWritten = WriteBatchReportTo(list, output, format, true);
    return allWritten ? output.bytes : "<run failed>";
}

}  // namespace testsupport
