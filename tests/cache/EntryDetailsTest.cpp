// Every field of an entry: the layouts of request and response objects, the
// headers with and without "__hhaa__", the row's own columns and where the
// body is. Expectations come from the fixture's plistlib-written objects
// (tests/fixtures/fx_details.py) and from the real captures, read as copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/Base64.h"
#include "platform/Sha256.h"
#include "cache/CacheDatabase.h"
#include "cache/CacheEntry.h"
#include "cache/EntryDetails.h"
#include "cache/PlistDocument.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::FixturePath;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

class DetailCollector : public CacheEntrySink {
public:
    explicit DetailCollector(EntryDetailLevel level) { detailLevel = level; }
    void AddEntry(const CacheEntry& e) override {
        ASSERT_NE(e.details, nullptr);
        details[e.entryId] = *e.details;
        order.push_back(e.entryId);
    }
    std::map<std::int32_t, EntryDetails> details;
    std::vector<std::int32_t> order;
};

void CopyTree(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
    for (const auto& item : fs::recursive_directory_iterator(to))
        fs::permissions(item.path(), fs::perms::owner_read | fs::perms::owner_write |
                                         (item.is_directory() ? fs::perms::owner_exec : fs::perms::none));
}

using Headers = std::vector<HeaderField>;

}  // namespace

TEST(EntryDetails, LayoutsHeadersRowAndBodyOfEachRow) {
    ScratchFolder dir;
    CopyTree(FixturePath("details"), dir / "c");
    DetailCollector sink(EntryDetailLevel::Fingerprint);
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(dir / "c" / "Cache.db").c_str()));
    ASSERT_EQ(sink.order, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));   // the blob table's order

    const EntryDetails& one = sink.details[1];
    EXPECT_TRUE(one.requestLayoutKnown && one.responseLayoutKnown);
    EXPECT_EQ(one.method, u"POST");
    // "__hhaa__" gives the names as sent, one field per value, in its stored
    // order (plistlib stores keys sorted), and is no field itself.
    EXPECT_EQ(one.requestHeaders, (Headers{{u"Accept", u"*/*"}, {u"Content-Type", u"text/plain"}, {u"X-Two", u"a"},
                                           {u"X-Two", u"b"}}));
    EXPECT_EQ(one.responseHeaders, (Headers{{u"Server", u"s1"}, {u"Set-Cookie", u"c=1"}, {u"Set-Cookie", u"d=2"}}));
    ASSERT_TRUE(one.requestBody.has_value());
    EXPECT_EQ(std::string(one.requestBody->begin(), one.requestBody->end()), "name=value&x=1");
    EXPECT_EQ(one.timeout, 60.0);
    EXPECT_EQ(one.status, 201);
    EXPECT_EQ(IsoUtcText(one.responseTime), u"2024-01-12T00:37:37Z");   // 726712657.39 s after 2001
    EXPECT_EQ(one.expectedLength, 5);
    EXPECT_EQ(one.mimeType, u"text/plain");
    EXPECT_EQ(one.cachedAt, u"2024-01-11 23:13:37");
    EXPECT_EQ(IsoUtcText(one.cachedAtTime), u"2024-01-11T23:13:37Z");
    EXPECT_EQ(one.storagePolicy, 1);
    EXPECT_EQ(one.partition, u"part-1");
    EXPECT_EQ(one.hashValue, -1832737138);
    EXPECT_EQ(one.bodyLocation, BodyLocation::Inline);
    EXPECT_EQ(one.bodySize, 5u);
    EXPECT_EQ(one.bodySha256, "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");

    const EntryDetails& two = sink.details[2];   // Version 3; an "__hhaa__" that does not decode
    EXPECT_EQ(two.method, u"GET");
    EXPECT_EQ(two.requestHeaders, (Headers{{u"Accept", u"text/html"}}));
    EXPECT_EQ(two.responseHeaders, (Headers{{u"Server", u"s2"}}));
    EXPECT_FALSE(two.requestBody.has_value());
    EXPECT_FALSE(two.partition.has_value());
    EXPECT_EQ(two.bodyLocation, BodyLocation::File);
    EXPECT_EQ(two.bodyFile, u"0A1B2C3D-4E5F-6789-ABCD-EF0123456789");
    EXPECT_EQ(two.bodySize, 310u);
    EXPECT_EQ(two.bodySha256, "ceb7525b2070ee3def5d1e9a8e3d180549cef8e5c4f562de7e107ce7a8e93e4e");

    const EntryDetails& three = sink.details[3];   // Version 4; the body file is gone; a time_stamp that does not read
    EXPECT_EQ(three.method, u"HEAD");
    EXPECT_EQ(three.status, 404);
    EXPECT_EQ(three.bodyLocation, BodyLocation::Missing);
    EXPECT_EQ(three.bodyFile, u"11111111-2222-3333-4444-555555555555");
    EXPECT_FALSE(three.bodySize.has_value());
    EXPECT_TRUE(three.bodySha256.empty());
    EXPECT_EQ(three.cachedAt, u"not a time");
    EXPECT_EQ(three.cachedAtTime, 0);

    // Versions not in the table, a wrong shape and a wrong length: nothing is read from a guessed position.
    for (const std::int32_t id : {4, 5, 6}) {
        SCOPED_TRACE(id);
        const EntryDetails& d = sink.details[id];
        EXPECT_FALSE(d.requestLayoutKnown);
        EXPECT_FALSE(d.method.has_value());
        EXPECT_TRUE(d.requestHeaders.empty());
        EXPECT_FALSE(d.cachedAt.has_value());   // no response row
    }
    EXPECT_EQ(sink.details[4].requestVersion, 7);
    EXPECT_FALSE(sink.details[4].responseLayoutKnown);
    EXPECT_FALSE(sink.details[4].status.has_value());
    EXPECT_EQ(sink.details[4].bodyLocation, BodyLocation::None);   // no receiver row
    EXPECT_FALSE(sink.details[5].responseLayoutKnown);             // headers are no dictionary
    EXPECT_EQ(sink.details[5].bodyLocation, BodyLocation::None);   // receiver data NULL
    // The null tokens are no values.
    EXPECT_EQ(sink.details[6].status, 304);
    EXPECT_FALSE(sink.details[6].expectedLength.has_value());
    EXPECT_FALSE(sink.details[6].mimeType.has_value());
    EXPECT_EQ(sink.details[6].bodyLocation, BodyLocation::Inline);
    EXPECT_EQ(sink.details[6].bodySize, 0u);
}

TEST(EntryDetails, OlderSchemasGiveTheColumnsTheyHave) {
    ScratchFolder dir;
    for (const char* name : {"details_old.db", "details_bare.db"}) {
        SCOPED_TRACE(name);
        fs::copy_file(FixturePath(name), dir / name);
        DetailCollector sink(EntryDetailLevel::Fields);
        ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(dir / name).c_str()));
        ASSERT_EQ(sink.order.size(), 1u);
        const EntryDetails& d = sink.details[1];
        EXPECT_EQ(d.method, u"POST");
        EXPECT_FALSE(d.partition.has_value());
        EXPECT_TRUE(d.bodySha256.empty());   // fingerprints only when asked
        if (std::string(name) == "details_old.db") {
            EXPECT_EQ(d.cachedAt, u"2013-07-12 19:29:52");
            EXPECT_EQ(d.storagePolicy, 2);
            EXPECT_EQ(d.bodyLocation, BodyLocation::Inline);
            EXPECT_EQ(d.bodySize, 5u);
        } else {
            EXPECT_FALSE(d.cachedAt.has_value());
            EXPECT_EQ(d.bodyLocation, BodyLocation::None);
        }
    }
}

TEST(EntryDetails, RealCapturesReadInFull) {
    // Every row of both real caches has a known layout; the facts checked were
    // read from them with plistlib.
    ScratchFolder dir;
    const fs::path real = testsupport::SharedPath("fixtures/real");
    struct Case {
        const char* path;
        std::size_t rows;
        std::int64_t requestVersion;
    };
    for (const Case c : {Case{"ios17_safari", 0, 9}, Case{"mackeeper_cache.db", 198, 3}}) {
        SCOPED_TRACE(c.path);
        fs::path db;
        if (fs::is_directory(real / c.path)) {
            CopyTree(real / c.path, dir / c.path);
            db = dir / c.path / "Cache.db";
        } else {
            fs::copy_file(real / c.path, dir / c.path);
            db = dir / c.path;
        }
        DetailCollector sink(EntryDetailLevel::Fields);
        ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
        ASSERT_FALSE(sink.order.empty());
        if (c.rows) EXPECT_EQ(sink.order.size(), c.rows);
        for (const auto& [id, d] : sink.details) {
            SCOPED_TRACE(id);
            EXPECT_EQ(d.requestVersion, c.requestVersion);
            EXPECT_TRUE(d.requestLayoutKnown && d.responseLayoutKnown);
            EXPECT_TRUE(d.method.has_value());
            EXPECT_FALSE(d.requestHeaders.empty());
            for (const HeaderField& h : d.requestHeaders) EXPECT_NE(h.name, u"__hhaa__");
            EXPECT_TRUE(d.cachedAtTime != 0);
        }
    }
}

TEST(PlistDocument, OneLargeStringNamedByThousandsOfPairsCostsNoMoreThanTheBudget) {
    // Object 0: a string of 60 000 'x'; object 1: a dictionary of 5 000 pairs
    // whose keys and values all name object 0; references one byte wide.
    const std::uint32_t pairs = 5000, chars = 60000;
    std::string blob = "bplist00";
    const std::uint64_t stringAt = blob.size();
    blob += "\x5F\x11";
    blob += char(chars >> 8);
    blob += char(chars & 0xFF);
    blob += std::string(chars, 'x');
    const std::uint64_t dictionaryAt = blob.size();
    blob += "\xDF\x11";
    blob += char(pairs >> 8);
    blob += char(pairs & 0xFF);
    blob += std::string(2 * pairs, '\0');
    const std::uint64_t tableAt = blob.size();
    for (const std::uint64_t at : {stringAt, dictionaryAt})
        for (int shift = 24; shift >= 0; shift -= 8) blob += char((at >> shift) & 0xFF);
    std::string trailer(32, '\0');
    trailer[6] = 4;   // offset width
    trailer[7] = 1;   // reference width
    trailer[15] = 2;  // two objects
    trailer[23] = 1;  // the top object: the dictionary
    for (int i = 0; i < 8; ++i) trailer[24 + i] = char((tableAt >> (56 - 8 * i)) & 0xFF);
    blob += trailer;

    PlistDocument doc;
    ASSERT_TRUE(doc.Open(blob.data(), std::uint32_t(blob.size())));
    const PlistDocument::Node top = doc.Top();
    ASSERT_EQ(top.kind, kPlistDictionary);
    ASSERT_EQ(top.count, pairs);
    std::uint64_t read = 0;
    std::uint32_t pairsRead = 0;
    for (std::uint32_t i = 0; i < top.count; ++i) {
        const PlistDocument::Node value = doc.ValueAt(top, i);
        if (!value.valid()) break;
        read += doc.Text(value).size();
        ++pairsRead;
    }
    EXPECT_GT(pairsRead, 10u);   // the first values are read
    EXPECT_LT(pairsRead, pairs);
    EXPECT_TRUE(doc.budgetSpent());
    EXPECT_LE(read, std::uint64_t(blob.size()) * 12 + 1024);
    // References outside the table and objects past the blob's end name nothing.
    EXPECT_FALSE(doc.Object(7).valid());
}

// One entry read on demand through the body connection (the details pane):
// the same fields as the scan reads, and the start of its body.
TEST(EntryDetails, OneEntryReadOnDemandMatchesTheScan) {
    ScratchFolder dir;
    CopyTree(FixturePath("details"), dir / "c");
    const std::u16string path = ToWide(dir / "c" / "Cache.db");
    DetailCollector scan(EntryDetailLevel::Fields);
    ASSERT_TRUE(ScanCacheDatabase(scan, path.c_str()));
    CacheEntrySink sink;
    EntryDetails d;
    EXPECT_FALSE(sink.ReadEntryDetails(1, d)) << "no connection";
    ASSERT_TRUE(sink.OpenBodyDatabase(path.c_str()));
    for (const std::int32_t id : scan.order) {
        SCOPED_TRACE(id);
        const EntryDetails& want = scan.details[id];
        ASSERT_TRUE(sink.ReadEntryDetails(id, d));
        EXPECT_EQ(d.requestVersion, want.requestVersion);
        EXPECT_EQ(d.method, want.method);
        EXPECT_EQ(d.requestHeaders, want.requestHeaders);
        EXPECT_EQ(d.requestBody, want.requestBody);
        EXPECT_EQ(d.status, want.status);
        EXPECT_EQ(d.responseHeaders, want.responseHeaders);
        EXPECT_EQ(d.mimeType, want.mimeType);
        EXPECT_EQ(d.cachedAt, want.cachedAt);
        EXPECT_EQ(d.cachedAtTime, want.cachedAtTime);
        EXPECT_EQ(d.storagePolicy, want.storagePolicy);
        EXPECT_EQ(d.partition, want.partition);
        EXPECT_EQ(d.hashValue, want.hashValue);
        EXPECT_EQ(d.bodyLocation, want.bodyLocation);
        EXPECT_EQ(d.bodyFile, want.bodyFile);
        EXPECT_EQ(d.bodySize, want.bodySize);
        EXPECT_TRUE(d.bodySha256.empty());
    }
    EXPECT_FALSE(sink.ReadEntryDetails(99, d));
    EXPECT_FALSE(d.method.has_value()) << "cleared";

    // The body's start, and its whole size: inline (row 1, "hello") and in a file (row 2, 310 bytes).
    struct Case {
        std::int32_t id;
        std::uint64_t max;
        const char* start;   // null: not read
        std::uint64_t full;
    };
    const std::string fileBody = [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += "body kept in a file of its own\n";
        return s;
    }();
    for (const Case c : {Case{1, 3, "hel", 5}, Case{1, 5, "hello", 5}, Case{1, 0, "", 5},
                         Case{2, 31, "body kept in a file of its own\n", 310}, Case{2, 1000, fileBody.c_str(), 310},
                         Case{3, 100, nullptr, 0} /* file missing */, Case{4, 100, nullptr, 0} /* no receiver row */,
                         Case{5, 100, nullptr, 0} /* NULL data */, Case{99, 100, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message() << c.id << " max " << c.max);
        std::vector<unsigned char> body{'x'};
        std::uint64_t full = 7;
        ASSERT_EQ(sink.ReadBodyStart(c.id, c.max, body, full), c.start != nullptr);
        EXPECT_EQ(std::string(body.begin(), body.end()), c.start ? c.start : "");
        EXPECT_EQ(full, c.full);
    }
    // A whole body is still read only when it fits.
    std::vector<unsigned char> whole;
    EXPECT_FALSE(sink.ReadBody(2, 309, whole));
    EXPECT_TRUE(whole.empty());
    ASSERT_TRUE(sink.ReadBody(2, 310, whole));
    EXPECT_EQ(std::string(whole.begin(), whole.end()), fileBody);
}
