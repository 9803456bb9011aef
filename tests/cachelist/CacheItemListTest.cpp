/*
 * Tests for the cache item list, which builds its column table, loads rows from the database named
 * in the options through LoadItems or takes hand-built CacheEntry records through AddEntry, and
 * keeps each row's header texts as indexes into a shared pool of interned texts or a pool of
 * unique ones. Cells come from GetText and typed row order from Compare. The fixture installs a
 * two-type content-type lookup and a "," number style before Initialize, and clears those hooks
 * and the time-zone rule afterwards. Tests change the options or widen column widths in
 * columnState to change what the next load reads, and set itemCount to 0 before every LoadItems.
 */
#include <gtest/gtest.h>

#include "support/TimeFields.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "cache/CacheEntry.h"
#include "cachelist/CacheItem.h"
#include "cachelist/CacheItemList.h"
#include "cachelist/CacheColumns.h"
#include "platform/DateTimeText.h"
#include "platform/LocalTime.h"
#include "platform/MimeTypes.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "itemlist/ReportOutput.h"
#include "settings/AppOptions.h"
#include "support/TestFiles.h"

namespace {

// Converts to UTF-8 so that EXPECT_EQ compares, and failure messages print, readable narrow
// strings.
std::string Narrow(std::u16string_view s) { return platform::WideToUtf8(s); }

// The lookup fills ext only for these two types and reports a hit only if ext ends up non-empty,
// so any other type is a miss as long as the caller passes an empty ext.
bool TestRegistry(std::u16string_view type, std::u16string_view, std::u16string& ext) {
    if (type == u"text/html") ext = u".htm";
    else if (type == u"image/gif") ext = u".gif";
    return !ext.empty();
}

std::int64_t Stamp(int year, int month, int day, int hour, int minute, int second) {
    return testsupport::TimeStamp(year, month, day, hour, minute, second);
}

// The expected cell of a time column, through the platform's own formatter.
std::string TimeCell(int year, int month, int day, int hour, int minute, int second) {
    // Builds the expected cell with the same platform formatter the list uses, so the tests do not
    // depend on the system's date layout; EXPECT_TRUE fails the test if the stamp cannot be broken
    // into fields.
    platform::SystemTime t;
    EXPECT_TRUE(platform::StampToSystemTime(Stamp(year, month, day, hour, minute, second), t));
    return Narrow(platform::FormatShortDateTime(t));
}

// A fake zone with summer time: UTC+2 from April to September, UTC+1 otherwise.
bool SummerTimeZone(std::int64_t utc, std::int64_t& local) {
    platform::SystemTime t;
    // A failed conversion is passed on as false, the same way a real zone rule would report it.
    if (!platform::StampToSystemTime(utc, t)) return false;
    // The season is read from the UTC month, so the offset changes at UTC month boundaries:
    // 2023-07-15 12:00 has month 7 and gets +2, which gives 14:00.
    std::int64_t hours = (t.month >= 4 && t.month <= 9) ? 2 : 1;
    // 36000000000 per hour is 3600 seconds times 10^7, so stamps count 100-nanosecond units.
    local = utc + hours * 36000000000LL;
    return true;
}

// One entry as the scan hands it over; a null text leaves the field absent.
struct EntryTexts {
    // Each pointer left null means Add never calls strings.add for that field, so the entry keeps
    // CacheEntry's own default index.
    const char16_t* url = nullptr;
    const char16_t* server = nullptr;
    const char16_t* contentType = nullptr;
    const char16_t* contentLength = nullptr;
    const char16_t* contentEncoding = nullptr;
    const char16_t* referer = nullptr;
    const char16_t* etag = nullptr;
    const char16_t* cacheControl = nullptr;
    // Every entry made through Add shares id 1 unless a test sets another.
    std::int32_t entryId = 1;
    // A zero time is shown as an empty cell (see CacheTimeText(0) below).
    std::int64_t serverTime = 0, expiresTime = 0, lastModifiedTime = 0;
};

class CacheItemListTest : public testing::Test {
protected:
    void SetUp() override {
        // The hooks go in before Initialize, so everything the list builds already sees the test
        // registry and the grouping style; ASSERT_TRUE in SetUp stops the test if Initialize
        // fails.
        platform::SetContentTypeLookupForTesting(&TestRegistry);
        platform::SetNumberStyleForTesting(&style_);
        ASSERT_TRUE(list.Initialize());
    }
    // All three hooks are reset, including the time-zone rule that only some tests install, so
    // none of them carries over into the next test.
    void TearDown() override {
        platform::SetContentTypeLookupForTesting(nullptr);
        platform::SetNumberStyleForTesting(nullptr);
        platform::SetTimeZoneRuleForTesting(nullptr);
    }

    // Builds a CacheEntry whose fields hold indexes into its own string table, hands it to
    // AddEntry and returns the new row; tests that keep several rows copy each one right after
    // adding it.
    const CacheItem& Add(const EntryTexts& t) {
        CacheEntry e;
        auto set = [&e](std::int32_t& field, const char16_t* text) {
            // The field receives the index that strings.add returns for the text.
            if (text) field = e.strings.add(text);
        };
        set(e.url, t.url);
        set(e.server, t.server);
        set(e.contentType, t.contentType);
        set(e.contentLength, t.contentLength);
        set(e.contentEncoding, t.contentEncoding);
        set(e.referer, t.referer);
        set(e.etag, t.etag);
        set(e.cacheControl, t.cacheControl);
        e.entryId = t.entryId;
        e.serverTime = t.serverTime;
        e.expiresTime = t.expiresTime;
        e.lastModifiedTime = t.lastModifiedTime;
        list.AddEntry(e);
        // AddEntry appends, so the new row sits at itemCount - 1.
        return Item(list.itemCount - 1);
    }
    // ItemAt yields the base item type; the cast relies on the list's item size being
    // sizeof(CacheItem), which the first test checks.
    const CacheItem& Item(std::int32_t index) { return *static_cast<const CacheItem*>(list.ItemAt(index)); }
    std::string Text(const CacheItem& item, std::int32_t column) {
        // The capacity is given in char16_t units, not bytes; the text is narrowed at once because
        // the next call writes into the same buffer.
        return Narrow(item.GetText(column, buffer_, std::int32_t(sizeof buffer_ / sizeof buffer_[0])));
    }

    // options is declared before list, so it is constructed first; the list keeps reading it,
    // which is why tests can change showTimeInGmt or the database name after construction and see
    // the effect.
    AppOptions options;
    CacheItemList list{options};

private:
    // "," is the separator and "\3" groups digits by three, so 1234567 becomes "1,234,567".
    platform::NumberStyle style_{u",", "\3"};
    char16_t buffer_[8192];
};

}  // namespace

TEST_F(CacheItemListTest, InitializeBuildsTheColumnsOfTheTableTheNewOnesHidden) {
    // The expected title and width of each of the 24 columns, in column-id order.
    struct Column { const char* title; std::int32_t width; } expected[] = {
        {"Filename", 120},       {"Content Type", 120},    {"URL", 250},
        {"Content Length", 80},  {"Server Name", 120},     {"Server Time", 120},
        {"Expiration Time", 120}, {"Last Modified Time", 120}, {"Content Encoding", 100},
        {"Referrer", 200},       {"Etag", 100},            {"Cache-Control", 100},
        {"Cached At", 120},      {"Status", 60},           {"Method", 60},
        {"Response Time", 120},  {"Storage Policy", 60},   {"Partition", 120},
        {"Body Location", 120},  {"Body Size", 80},        {"Body SHA-256", 200},
        {"Request Headers", 250}, {"Response Headers", 250}, {"Source", 90},
    };
    ASSERT_EQ(list.columnCount, 24);
    for (std::int32_t c = 0; c < 24; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(list.columns[c].id, c);
        // Every column has the same mask and format; only the title, width and visibility differ.
        EXPECT_EQ(list.columns[c].mask, 6);
        EXPECT_EQ(list.columns[c].format, 0);
        EXPECT_EQ(list.columns[c].width, expected[c].width);
        EXPECT_EQ(Narrow(list.columns[c].title), expected[c].title);
        EXPECT_EQ(Narrow(list.reportColumns[c].title), expected[c].title);
        EXPECT_EQ(list.reportColumns[c].format, 1);    // no-wrap in HTML
        EXPECT_EQ(list.reportColumns[c].width, 20);    // tabular width
        EXPECT_TRUE(list.IsColumnSearchable(c));
        // The twelve are shown at width 100 (the layout without settings); the others are hidden until chosen.
        EXPECT_EQ(list.columns[c].hidden, c >= 12);
        // A width of 0 in columnState means the column is not shown; later tests show a column by
        // giving it a width.
        EXPECT_EQ(list.columnState.entries[c].width, c < 12 ? 100 : 0);
        EXPECT_EQ(list.columnState.entries[c].position, c);
    }
    // Only the twelve shown columns count; none of them needs entry details, so the detail level
    // is None.
    list.BuildDisplayOrder();
    EXPECT_EQ(list.visibleColumnCount, 12);
    EXPECT_EQ(list.ShownColumnsDetailLevel(), EntryDetailLevel::None);
    EXPECT_EQ(list.itemGrowthStep, 64);
    EXPECT_EQ(list.reportTitleId, 8);
    // The base list allocates items of this size, which is what makes the cast in Item valid.
    EXPECT_EQ(list.GetItemSize(), std::int32_t(sizeof(CacheItem)));
    EXPECT_EQ(Narrow(list.GetLoadingFormat()), "Loading... %d");
    EXPECT_EQ(Narrow(list.GetReportTitle()), "Safari Cache List");
}

// The columns of every other field: a load reads what the shown columns
// need, and no more; their texts and their typed order.
TEST_F(CacheItemListTest, ColumnsOfEveryFieldReadWhatTheShownColumnsNeed) {
    std::u16string path = testsupport::ToWide(testsupport::FixturePath("details/Cache.db"));
    // Copies the path including its terminating zero into the fixed buffer in the options.
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    // GMT keeps the expected time cells independent of the zone.
    options.showTimeInGmt = 1;
    // Rows are found by entryId because the test does not rely on load order; a miss records a
    // failure and falls back to row 0 so the test can continue.
    auto byEntry = [this](std::int32_t entryId) -> const CacheItem& {
        for (std::int32_t i = 0; i < list.itemCount; ++i)
            if (Item(i).entryId == entryId) return Item(i);
        ADD_FAILURE() << "no entry " << entryId;
        return Item(0);
    };

    // Only the twelve shown: nothing more is read, and the new cells are empty.
    list.itemCount = 0;
    // With only the twelve columns shown, the load reads no details, so columns 12 and above stay
    // empty.
    list.LoadItems();
    ASSERT_EQ(list.itemCount, 6);
    EXPECT_EQ(list.loadedDetailLevel(), EntryDetailLevel::None);
    for (std::int32_t c = 12; c < kCacheColumnCount; ++c) EXPECT_EQ(Text(byEntry(1), c), "") << c;

    // The status shown: every field, but no digest.
    list.columnState.entries[kColumnStatus].width = 60;
    EXPECT_EQ(list.ShownColumnsDetailLevel(), EntryDetailLevel::Fields);
    list.itemCount = 0;
    list.LoadItems();
    EXPECT_EQ(list.loadedDetailLevel(), EntryDetailLevel::Fields);
    // Fields does not include the body digest, so that cell stays empty.
    EXPECT_EQ(Text(byEntry(1), kColumnBodySha256), "");

    // The digest shown as well.
    list.columnState.entries[kColumnBodySha256].width = 200;
    EXPECT_EQ(list.ShownColumnsDetailLevel(), EntryDetailLevel::Fingerprint);
    list.itemCount = 0;
    list.LoadItems();
    ASSERT_EQ(list.loadedDetailLevel(), EntryDetailLevel::Fingerprint);
    const CacheItem& first = byEntry(1);
    EXPECT_EQ(Text(first, kColumnCachedAt), TimeCell(2024, 1, 11, 23, 13, 37));
    EXPECT_EQ(Text(first, kColumnStatus), "201");
    EXPECT_EQ(Text(first, kColumnMethod), "POST");
    // Only presence is checked for the response time.
    EXPECT_FALSE(Text(first, kColumnResponseTime).empty());
    EXPECT_EQ(Text(first, kColumnStoragePolicy), "1");
    EXPECT_EQ(Text(first, kColumnPartition), "part-1");
    EXPECT_EQ(Text(first, kColumnBodyLocation), "inline");
    EXPECT_EQ(Text(first, kColumnBodySize), "5");
    EXPECT_EQ(Text(first, kColumnBodySha256), "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
    EXPECT_EQ(Text(first, kColumnRequestHeaders), "Accept: */*; Content-Type: text/plain; X-Two: a; X-Two: b");
    EXPECT_EQ(Text(first, kColumnResponseHeaders), "Server: s1; Set-Cookie: c=1; Set-Cookie: d=2");
    EXPECT_EQ(Text(byEntry(2), kColumnBodyLocation), "file: 0A1B2C3D-4E5F-6789-ABCD-EF0123456789");
    EXPECT_EQ(Text(byEntry(2), kColumnBodySize), "310");
    EXPECT_EQ(Text(byEntry(3), kColumnBodyLocation), "missing: 11111111-2222-3333-4444-555555555555");
    // A body marked missing has no size, so the cell is empty rather than "0".
    EXPECT_EQ(Text(byEntry(3), kColumnBodySize), "");
    EXPECT_EQ(Text(byEntry(4), kColumnBodyLocation), "none");
    EXPECT_EQ(Text(byEntry(4), kColumnStatus), "");   // a response layout the table does not know
    EXPECT_EQ(Text(byEntry(4), kColumnPartition), "");

    // Typed order: statuses as numbers, an absent one first; sizes as numbers.
    EXPECT_GT(first.Compare(kColumnStatus, &byEntry(4)), 0);                  // 201 after an absent status
    EXPECT_LT(byEntry(2).Compare(kColumnStatus, &byEntry(3)), 0);            // 200 before 404
    EXPECT_GT(first.Compare(kColumnStatus, &byEntry(2)), 0);                  // 201 after 200, not as text
    // As numbers 310 comes after 5; compared as text, "3" would come before "5".
    EXPECT_GT(byEntry(2).Compare(kColumnBodySize, &first), 0);                // 310 after 5
    // Method is a text column, so Compare returns kCompareByText and leaves the ordering to the
    // caller.
    EXPECT_EQ(first.Compare(kColumnMethod, &byEntry(2)), kCompareByText);
}

// The Source column asks the load to tell the sources; recovering adds the
// rows that are not live, each marked, the body files known by their names.
TEST_F(CacheItemListTest, TheSourceColumnAndRecoveryGiveEveryRowItsSource) {
    std::u16string path = testsupport::ToWide(testsupport::FixturePath("every_row/history/Cache.db"));
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    list.itemCount = 0;
    list.LoadItems();
    ASSERT_EQ(list.itemCount, 6);
    // Without the Source column shown, the load does not tell rows apart by source, and LoadNote
    // stays empty.
    EXPECT_FALSE(list.sourcesRead);
    EXPECT_EQ(Text(Item(0), kColumnSource), "");   // not told: empty, not "main"
    EXPECT_EQ(list.LoadNote(), u"");                // the status as it always was

    // Widening the Source column is enough to make the next load read the sources.
    list.columnState.entries[kColumnSource].width = 90;
    ASSERT_TRUE(list.ShownColumnsNeedSources());
    list.itemCount = 0;
    list.LoadItems();
    ASSERT_EQ(list.itemCount, 6);
    std::map<std::string, int> sources;
    for (std::int32_t i = 0; i < list.itemCount; ++i) ++sources[Text(Item(i), kColumnSource)];
    EXPECT_EQ(sources, (std::map<std::string, int>{{"main", 3}, {"log", 3}}));
    // The note counts the rows per source, in the order main, log.
    EXPECT_EQ(list.LoadNote(), u"3 main, 3 log");

    // Recovery adds 2 deleted rows and 2 body-file rows to the 6 live ones, which gives 10.
    options.recoverDeletedRows = 1;
    list.itemCount = 0;
    list.LoadItems();
    ASSERT_EQ(list.itemCount, 10);
    std::map<std::string, std::string> files;   // body-file rows: file name -> content type
    for (std::int32_t i = 0; i < list.itemCount; ++i) {
        const CacheItem& item = Item(i);
        // GetRowTextColor gives a non-negative color exactly for rows whose source is not live,
        // and a negative value for live ones.
        EXPECT_EQ(list.GetRowTextColor(&item) >= 0, !IsLiveSource(item.source)) << i;
        // For body-file rows the file-name cell holds the body file's own name.
        if (item.source == EntrySource::BodyFile) files[Narrow(list.FileNameText(item))] = Text(item, kColumnContentType);
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"0F0F0F0F-0000-4000-8000-0000000000FF", "image/png"},
                                                        {"notes.txt", "text/plain"}}));
    EXPECT_EQ(list.LoadNote(), u"3 main, 3 log, 2 deleted, 2 body files");
    options.recoverDeletedRows = 0;
}

// A list loaded with the twelve fields alone (the window's) gives an export
// of whole entries their details all the same, read for each record.
TEST_F(CacheItemListTest, RecordsOfWholeEntriesAreReadWhenTheLoadDidNot) {
    std::u16string path = testsupport::ToWide(testsupport::FixturePath("details/Cache.db"));
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    list.itemCount = 0;
    list.LoadItems();
    // This load reads no details, so any details in the records below must come from EntryRecordOf
    // itself.
    ASSERT_EQ(list.loadedDetailLevel(), EntryDetailLevel::None);
    const CacheItem* first = nullptr;
    for (std::int32_t i = 0; i < list.itemCount; ++i)
        if (Item(i).entryId == 1) first = &Item(i);
    ASSERT_NE(first, nullptr);

    EntryRecord record;
    // With no level asked for, EntryRecordOf reads no details.
    ASSERT_TRUE(list.EntryRecordOf(first, record));
    EXPECT_EQ(record.details, nullptr);   // nothing asked for, nothing read
    // Fields brings status and method but leaves the digest empty; Fingerprint below adds the
    // digest.
    ASSERT_TRUE(list.EntryRecordOf(first, record, EntryDetailLevel::Fields));
    ASSERT_NE(record.details, nullptr);
    EXPECT_EQ(record.details->status, 201);
    EXPECT_EQ(record.details->method, u"POST");
    EXPECT_TRUE(record.details->bodySha256.empty());
    ASSERT_TRUE(list.EntryRecordOf(first, record, EntryDetailLevel::Fingerprint));
    ASSERT_NE(record.details, nullptr);
    EXPECT_EQ(record.details->bodySha256, "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
    EXPECT_EQ(record.contentLength, std::nullopt);   // the response says no Content-Length
}

TEST_F(CacheItemListTest, RepeatedHeaderTextsShareOneStringAndUniqueTextsDoNot) {
    // Each row is copied right after Add so the test keeps its own record of every row.
    const CacheItem& a = Add({u"http://www.example.com/", u"Apache", u"text/html", nullptr, u"gzip",
                              u"http://ref/", u"\"e1\"", u"no-cache"});
    CacheItem first = a;
    const CacheItem& b = Add({u"http://www.example.com/b", u"Apache", u"text/html", nullptr, u"gzip",
                              u"http://ref/", u"\"e1\"", u"no-cache"});
    CacheItem second = b;
    const CacheItem& c = Add({u"http://x/c", u"apache", u"image/gif"});
    CacheItem third = c;

    // Equal texts in the shared fields get the same index in sharedTexts, so rows can be compared
    // by index.
    EXPECT_EQ(second.server, first.server);
    EXPECT_EQ(second.contentType, first.contentType);
    EXPECT_EQ(second.contentEncoding, first.contentEncoding);
    EXPECT_EQ(second.referer, first.referer);
    EXPECT_EQ(second.cacheControl, first.cacheControl);
    EXPECT_NE(third.server, first.server);         // "apache" is not "Apache"
    EXPECT_NE(second.etag, first.etag);            // Etags are added anew, even when equal
    // Each distinct text is interned once; "apache" counts separately because the match is
    // case-sensitive.
    EXPECT_EQ(list.sharedTexts.count, 7);          // Apache, text/html, gzip, http://ref/, no-cache, apache, image/gif
    EXPECT_EQ(Narrow(list.SharedText(first.server)), "Apache");
    EXPECT_EQ(Narrow(list.UniqueText(second.etag)), "\"e1\"");

    // The URL is stored already trimmed, so UrlText and the cell agree.
    EXPECT_EQ(Text(first, kColumnUrl), "http://www.example.com");   // the final "/" is gone for good
    EXPECT_EQ(Narrow(list.UrlText(first)), "http://www.example.com");
    EXPECT_EQ(Text(first, kColumnFileName), "www.example.com.htm");
    EXPECT_EQ(Text(second, kColumnFileName), "b.htm");
    EXPECT_EQ(Text(third, kColumnFileName), "c.gif");
    EXPECT_EQ(Text(first, kColumnServer), "Apache");
    EXPECT_EQ(Text(first, kColumnContentType), "text/html");
    EXPECT_EQ(Text(first, kColumnContentEncoding), "gzip");
    EXPECT_EQ(Text(first, kColumnReferrer), "http://ref/");
    EXPECT_EQ(Text(first, kColumnEtag), "\"e1\"");
    EXPECT_EQ(Text(first, kColumnCacheControl), "no-cache");
    // Rows from AddEntry carry no image and no overlay.
    EXPECT_EQ(list.ItemAt(0)->image, -1);
    EXPECT_EQ(list.ItemAt(0)->overlay, -1);
}

TEST_F(CacheItemListTest, MissingHeadersGiveEmptyCellsAndZeroLength) {
    // A row with nothing set: every text index is -1 and the length is 0.
    const CacheItem& item = Add({});
    EXPECT_EQ(item.url, -1);
    EXPECT_EQ(item.fileName, -1);   // no URL, no type: nothing to derive
    EXPECT_EQ(item.server, -1);
    EXPECT_EQ(item.contentType, -1);
    EXPECT_EQ(item.contentLength, 0);
    // Column 3 (content length) is left out because it shows "0" rather than an empty cell.
    for (std::int32_t c : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(Text(item, c), "") << c;
    EXPECT_EQ(Text(item, kColumnContentLength), "0");
    EXPECT_EQ(Narrow(list.UrlText(item)), "");
    EXPECT_EQ(Narrow(list.FileNameText(item)), "");
    EXPECT_EQ(Narrow(list.ContentTypeText(item)), "");
    // Only a content type: the name is its extension alone.
    const CacheItem& typed = Add({nullptr, nullptr, u"text/html"});
    // With no URL there is no segment, so the name is the extension alone.
    EXPECT_EQ(Narrow(list.FileNameText(typed)), ".htm");
    EXPECT_EQ(Narrow(list.ContentTypeText(typed)), "text/html");
}

TEST_F(CacheItemListTest, ContentLengthIsReadLikeAtoiAndGrouped) {
    // Leading blanks and a sign are skipped, reading stops at the first non-digit, and values
    // beyond 32 bits are held at the nearest limit; for example " \t+56abc" gives 56.
    struct Case { const char16_t* text; std::int32_t value; const char* cell; } cases[] = {
        {u"1234567", 1234567, "1,234,567"},
        {u"0", 0, "0"},
        {u"-1", -1, "-1"},
        {u" \t+56abc", 56, "56"},
        {u"12 34", 12, "12"},
        {u"abc", 0, "0"},
        {u"", 0, "0"},
        {u"-", 0, "0"},
        {u"2147483647", 2147483647, "2,147,483,647"},
        {u"99999999999", 2147483647, "2,147,483,647"},     // beyond 32 bits: held at the limit
        {u"-99999999999", -2147483647 - 1, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        // Each case adds a new row to the same list.
        const CacheItem& item = Add({u"http://h/x", nullptr, nullptr, c.text});
        EXPECT_EQ(item.contentLength, c.value) << Narrow(c.text);
        EXPECT_EQ(Text(item, kColumnContentLength), c.cell) << Narrow(c.text);
    }
}

TEST_F(CacheItemListTest, TypedOrderOfLengthsAndTimes) {
    CacheItem minusOne = Add({u"a", nullptr, nullptr, u"-1"});
    CacheItem zero = Add({u"b", nullptr, nullptr, u"0"});
    CacheItem big = Add({u"c", nullptr, nullptr, u"2147483647"});
    // As unsigned 32-bit numbers -1 is the largest: it sorts after every non-negative length.
    EXPECT_EQ(minusOne.Compare(kColumnContentLength, &big), 1);
    EXPECT_EQ(zero.Compare(kColumnContentLength, &minusOne), -1);
    EXPECT_EQ(big.Compare(kColumnContentLength, &zero), 1);
    // Typed compares return exactly -1, 0 or 1.
    EXPECT_EQ(zero.Compare(kColumnContentLength, &zero), 0);

    EntryTexts early, late;
    // The two rows differ by one second in all three times.
    early.serverTime = early.expiresTime = early.lastModifiedTime = Stamp(1994, 11, 6, 8, 49, 37);
    late.serverTime = late.expiresTime = late.lastModifiedTime = Stamp(1994, 11, 6, 8, 49, 38);
    CacheItem e = Add(early);
    CacheItem l = Add(late);
    CacheItem none = Add({});
    for (std::int32_t column : {kColumnServerTime, kColumnExpirationTime, kColumnLastModifiedTime}) {
        EXPECT_EQ(e.Compare(column, &l), -1) << column;
        EXPECT_EQ(l.Compare(column, &e), 1) << column;
        EXPECT_EQ(l.Compare(column, &l), 0) << column;
        // A row with time 0 sorts before any set time.
        EXPECT_EQ(none.Compare(column, &e), -1) << column;
    }
    // Text columns and columns beyond the list are ordered by their text.
    for (std::int32_t column : {0, 1, 2, 4, 8, 9, 10, 11, std::int32_t(kColumnMethod), std::int32_t(kColumnPartition),
                                4095, -1})
        EXPECT_EQ(e.Compare(column, &l), 255) << column;
    // Column 12 is empty because no details were read for rows made through Add.
    EXPECT_EQ(Text(e, 12), "");
    EXPECT_EQ(Text(e, 4095), "");
    EXPECT_EQ(Text(e, -1), "");
}

TEST_F(CacheItemListTest, TimeCellsInGmtAndInLocalTimeOfTheStampsOwnDate) {
    EntryTexts t;
    // The three stamps fall in November, July and January, so the fake zone applies +1, +2 and +1
    // hours.
    t.serverTime = Stamp(1994, 11, 6, 8, 49, 37);       // Sun, 06 Nov 1994 08:49:37 GMT
    t.expiresTime = Stamp(2023, 7, 15, 12, 0, 0);       // a summer stamp
    t.lastModifiedTime = Stamp(2023, 1, 15, 12, 0, 0);  // a winter stamp
    const CacheItem& item = Add(t);

    // The cell is formatted when it is asked for, so switching the option changes the text of a
    // row already added.
    options.showTimeInGmt = 1;
    EXPECT_EQ(Text(item, kColumnServerTime), TimeCell(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(Text(item, kColumnExpirationTime), TimeCell(2023, 7, 15, 12, 0, 0));
    EXPECT_EQ(Text(item, kColumnLastModifiedTime), TimeCell(2023, 1, 15, 12, 0, 0));

    // Local time applies the offset in force at each stamp's own date,
    // whatever the season is now.
    platform::SetTimeZoneRuleForTesting(&SummerTimeZone);
    // Local time: 08:49:37 in November becomes 09:49:37, July 12:00 becomes 14:00, and January
    // 12:00 becomes 13:00.
    options.showTimeInGmt = 0;
    EXPECT_EQ(Text(item, kColumnServerTime), TimeCell(1994, 11, 6, 9, 49, 37));
    EXPECT_EQ(Text(item, kColumnExpirationTime), TimeCell(2023, 7, 15, 14, 0, 0));
    EXPECT_EQ(Text(item, kColumnLastModifiedTime), TimeCell(2023, 1, 15, 13, 0, 0));
}

TEST_F(CacheItemListTest, TimesUpTo1985AndUnconvertibleStampsShowEmpty) {
    // The lambda calls the global ::CacheTimeText and checks that the length it returns equals the
    // zero-terminated length of the text.
    auto CacheTimeText = [](std::int64_t stamp, bool inGmt) {
        char16_t text[platform::kDateTimeTextChars];
        const std::int32_t n = ::CacheTimeText(stamp, inGmt, text, platform::kDateTimeTextChars);
        EXPECT_EQ(std::u16string(text), std::u16string(text, std::size_t(n)));
        return std::u16string(text, std::size_t(n));
    };
    platform::SetTimeZoneRuleForTesting(&SummerTimeZone);
    options.showTimeInGmt = 1;
    // The cut-off falls between the last second of 1985 and the first second of 1986.
    EXPECT_EQ(Narrow(CacheTimeText(Stamp(1985, 12, 31, 23, 59, 59), true)), "");
    EXPECT_EQ(Narrow(CacheTimeText(Stamp(1986, 1, 1, 0, 0, 0), true)), TimeCell(1986, 1, 1, 0, 0, 0));
    // The year is checked after the conversion to local time.
    EXPECT_EQ(Narrow(CacheTimeText(Stamp(1985, 12, 31, 23, 30, 0), false)), TimeCell(1986, 1, 1, 0, 30, 0));
    // 22:30 UTC on 31 December plus the +1 December offset is 23:30 local time, still 1985, so the
    // cell is empty; the 23:30 stamp above becomes 00:30 in 1986 and is shown.
    EXPECT_EQ(Narrow(CacheTimeText(Stamp(1985, 12, 31, 22, 30, 0), false)), "");
    // A zero stamp is treated like any other stamp before 1986.
    EXPECT_EQ(Narrow(CacheTimeText(0, true)), "");

    // A stamp that cannot be broken into fields is an empty cell but still sorts by its value.
    EntryTexts odd;
    // The most negative 64-bit value cannot be broken into date fields.
    odd.serverTime = std::int64_t(0x8000000000000000ULL);
    CacheItem broken = Add(odd);
    CacheItem normal = Add(EntryTexts{});
    // The row is added with time 0 and then given a year-2000 time directly.
    const_cast<CacheItem&>(normal).serverTime = Stamp(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(Text(broken, kColumnServerTime), "");
    // The broken stamp sorts after the year-2000 one, so its raw value is not compared as a signed
    // number.
    EXPECT_EQ(broken.Compare(kColumnServerTime, &normal), 1);
}

TEST_F(CacheItemListTest, RecordsStayValidWhenCopiedBytewise) {
    Add({u"http://h/one.gif", u"S", u"image/gif", u"7"});
    Add({u"http://h/two", u"S", u"text/html", u"8"});
    CacheItem copies[2];
    // Copies the two contiguous rows out byte by byte and then swaps them.
    std::memcpy(static_cast<void*>(copies), list.ItemAt(0), sizeof copies);
    std::swap(copies[0], copies[1]);
    // The cells still match their rows after the copy, so each record finds its texts through the
    // list and not through its own address.
    EXPECT_EQ(Text(copies[0], kColumnFileName), "two.htm");
    EXPECT_EQ(Text(copies[1], kColumnFileName), "one.gif");
    EXPECT_EQ(Text(copies[1], kColumnContentLength), "7");
}

TEST_F(CacheItemListTest, LoadItemsScansTheConfiguredDatabase) {
    std::u16string path = testsupport::ToWide(testsupport::FixturePath("items.db"));
    // The strict < leaves room for the terminating zero that memcpy copies.
    ASSERT_LT(path.size(), sizeof options.cacheDbFilename / sizeof(char16_t));
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    options.showTimeInGmt = 1;

    // Loading twice gives the same counts, so each load starts from empty pools instead of adding
    // to the old ones.
    for (int load = 0; load < 2; ++load) {   // a second load starts from empty pools
        SCOPED_TRACE(load);
        list.itemCount = 0;
        list.LoadItems();
        // The fixture has five rows, and one of them has no request blob.
        ASSERT_EQ(list.itemCount, 4);   // the row without a request blob is skipped
        const CacheItem& root = Item(0);
        const CacheItem& logo = Item(1);
        const CacheItem& page = Item(2);
        const CacheItem& bare = Item(3);
        EXPECT_EQ(root.entryId, 11);
        EXPECT_EQ(bare.entryId, 15);
        EXPECT_EQ(Text(root, kColumnUrl), "http://www.example.com");
        EXPECT_EQ(Text(root, kColumnFileName), "www.example.com.htm");
        EXPECT_EQ(Text(root, kColumnContentType), "text/html; charset=utf-8");
        EXPECT_EQ(Text(root, kColumnContentLength), "5,120");
        EXPECT_EQ(Text(root, kColumnServerTime), TimeCell(1994, 11, 6, 8, 49, 37));
        EXPECT_EQ(Text(logo, kColumnFileName), "logo.gif");
        EXPECT_EQ(Text(logo, kColumnContentLength), "-1");
        EXPECT_EQ(Text(logo, kColumnContentEncoding), "gzip");
        EXPECT_EQ(Text(page, kColumnFileName), "42.htm");
        EXPECT_EQ(Text(page, kColumnExpirationTime), TimeCell(1994, 12, 1, 16, 0, 0));
        EXPECT_EQ(Text(page, kColumnLastModifiedTime), "");
        EXPECT_EQ(Text(page, kColumnContentLength), "0");
        EXPECT_EQ(Text(bare, kColumnFileName), "x_");
        EXPECT_EQ(Text(bare, kColumnServer), "");
        // root and logo share one server index; page has a different one.
        EXPECT_EQ(root.server, logo.server);
        EXPECT_NE(page.server, logo.server);
        EXPECT_EQ(page.referer, logo.referer);
        // Etags go to the unique pool, so two rows never share an etag index.
        EXPECT_NE(root.etag, logo.etag);
        // text/html; charset=utf-8, Apache, max-age=60, image/gif, the referrer, gzip, text/html, apache
        EXPECT_EQ(list.sharedTexts.count, 8);
        // These values are the pools' growth steps.
        EXPECT_EQ(list.uniqueTexts.charGrowthStep, 32768);
        EXPECT_EQ(list.sharedTexts.offsetGrowthStep, 1024);
    }

    // A database that cannot be read leaves no items and no texts of the last load.
    options.cacheDbFilename[0] = 0;
    // An empty file name makes the load fail, and the failed load still clears the rows and both
    // pools.
    list.itemCount = 0;
    list.LoadItems();
    EXPECT_EQ(list.itemCount, 0);
    EXPECT_EQ(list.uniqueTexts.count, 0);
    EXPECT_EQ(list.sharedTexts.count, 0);
}

// The cache list writes the page frame of the HTML reports (the base list writes none).
TEST_F(CacheItemListTest, WritesTheHtmlPageFrame) {
    // With Unicode output off, the written bytes can be searched as narrow strings.
    list.writeUnicode = 0;   // ANSI/UTF-8 fragments: easy to read back
    list.BuildDisplayOrder();
    MemoryReportOutput output;
    // The header holds the document type, the title and one <th> line per shown column, each
    // ending in CRLF.
    list.WriteHtmlHeader(output, ReportFormat::HtmlHorizontal);
    output.Flush();
    EXPECT_EQ(output.bytes.rfind("<!DOCTYPE HTML PUBLIC", 0), 0u) << output.bytes;
    EXPECT_NE(output.bytes.find("<title>Safari Cache List</title>"), std::string::npos) << output.bytes;
    EXPECT_NE(output.bytes.find("<th>Filename\r\n"), std::string::npos) << output.bytes;
    EXPECT_NE(output.bytes.find("<th>Cache-Control\r\n"), std::string::npos) << output.bytes;
    output.bytes.clear();
    list.WriteHtmlFooter(output, ReportFormat::HtmlHorizontal);
    output.Flush();
    // The footer is checked byte for byte.
    EXPECT_EQ(output.bytes, "</table>\r\n\r\n</body></html>");
}

// The real cache of the shared fixtures, scanned from a copy: every item
// keeps the list's invariants.
TEST_F(CacheItemListTest, RealCacheKeepsTheInvariants) {
    platform::SetContentTypeLookupForTesting(nullptr);   // the system's own database
    // The scan opens only the scratch copy, never the shared fixture file.
    testsupport::ScratchFolder scratch;
    auto source = testsupport::SharedPath("fixtures/real/mackeeper_cache.db");
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    std::filesystem::copy_file(source, scratch / "cache.db");
    std::u16string path = testsupport::ToWide(scratch / "cache.db");
    ASSERT_LT(path.size(), sizeof options.cacheDbFilename / sizeof(char16_t));
    std::memcpy(options.cacheDbFilename, path.c_str(), (path.size() + 1) * sizeof(char16_t));

    list.itemCount = 0;
    list.LoadItems();
    // The expected row count of this fixture.
    ASSERT_EQ(list.itemCount, 198);
    std::set<std::u16string> shared;
    for (std::int32_t i = 0; i < list.sharedTexts.count; ++i)
        EXPECT_TRUE(shared.insert(list.sharedTexts.get(i)).second) << "interned twice: " << Narrow(list.sharedTexts.get(i));
    EXPECT_LT(list.sharedTexts.count, list.itemCount);   // servers and types repeat across rows
    for (std::int32_t i = 0; i < list.itemCount; ++i) {
        const CacheItem& item = Item(i);
        std::u16string url = list.UrlText(item);
        std::u16string name = list.FileNameText(item);
        // No URL may keep a final "/".
        EXPECT_FALSE(!url.empty() && url.back() == u'/') << Narrow(url);
        // No name may contain any character that a file name cannot hold.
        EXPECT_EQ(name.find_first_of(u"\\/:*?\"<>|"), std::u16string::npos) << Narrow(name);
        // No name is longer than 259 characters, matching the limit that stops appending an
        // extension.
        EXPECT_LE(name.size(), 259u);
        // A negative fileName index means there is no name, and only then.
        EXPECT_EQ(item.fileName < 0, name.empty());
        // The length a cell comes with is its text's: every column (times,
        // numbers and absent texts included) and one outside the twelve.
        for (std::int32_t c = -1; c <= kCacheColumnCount; ++c) {
            // Columns run from -1 to kCacheColumnCount, one past each end; the text built with
            // flag 1 must equal the view given with flag 0.
            const std::u16string measured = list.ItemText(&item, c, 1);
            EXPECT_EQ(std::u16string(list.ItemTextView(&item, c, 0)), measured) << "row " << i << ", column " << c;
        }
    }
}
