// Sorting header pairs into a CacheEntry, and decoding HTTP dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Limits.h"
#include "cache/CacheEntryDecoder.h"
#include "cache/PlistTestSupport.h"
#include "support/TestFiles.h"

using namespace plisttest;

namespace {

// Seconds since 1970 as a time stamp (100-ns units since 1601).
constexpr std::int64_t Stamp(std::int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000LL; }
constexpr std::int64_t kUnchanged = 4242;

std::u16string Text(const CacheEntry& e, std::int32_t index) {
    const char16_t* t = e.text(index);
    return t ? std::u16string(t) : u"<absent>";
}

// A blob holding one dictionary of the given pairs; `numberKey` gets an integer value.
std::string HeaderBlob(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& numberKey = "") {
    BlobBuilder b;
    std::vector<std::uint64_t> keys, values;
    std::size_t n = pairs.size() + (numberKey.empty() ? 0 : 1);
    b.Add("");   // the dictionary, filled in below
    for (std::size_t i = 0; i < n; ++i) keys.push_back(1 + 2 * i), values.push_back(2 + 2 * i);
    for (const auto& p : pairs) {
        b.Add(BlobBuilder::Ascii(p.first));
        b.Add(BlobBuilder::Ascii(p.second));
    }
    if (!numberKey.empty()) {
        b.Add(BlobBuilder::Ascii(numberKey));
        b.Add(BlobBuilder::Integer(42));
    }
    std::string dict = b.Dict(keys, values);
    b.body.insert(0, dict);
    for (std::size_t i = 1; i < b.offsets.size(); ++i) b.offsets[i] += dict.size();
    return b.Build();
}

}  // namespace

TEST(CacheEntryDecoder, FreshEntryHasNothing) {
    CacheEntryDecoder d;
    const CacheEntry& e = d.entry;
    for (std::int32_t index : {e.url, e.server, e.contentType, e.contentLength, e.contentEncoding, e.referer, e.etag,
                               e.cacheControl, e.entryId})
        EXPECT_EQ(index, -1);
    EXPECT_EQ(e.serverTime, 0);
    EXPECT_EQ(e.expiresTime, 0);
    EXPECT_EQ(e.lastModifiedTime, 0);
    EXPECT_EQ(e.strings.count, 0);
}

TEST(CacheEntryDecoder, EveryHeaderReachesItsOwnField) {
    CacheEntryDecoder d;
    const char16_t* headers[][2] = {
        {u"_CFURLString", u"http://u/"}, {u"Server", u"srv"}, {u"Content-Type", u"text/html"},
        {u"Content-Length", u"12"}, {u"Content-Encoding", u"gzip"}, {u"Referer", u"http://r/"},
        {u"Etag", u"\"e\""}, {u"Cache-Control", u"no-cache"},
        {u"Date", u"Sun, 06 Nov 1994 08:49:37 GMT"}, {u"Expires", u"Mon, 10 Jun 2013 14:30:40 GMT"},
        {u"Last-Modified", u"Tue, 29 Feb 2000 12:00:00 GMT"},
        {u"User-Agent", u"ignored"}, {u"Accept", u"ignored"}, {u"X-Url", u"ignored"},
    };
    for (auto& h : headers) d.ApplyHeader(h[0], h[1]);
    const CacheEntry& e = d.entry;
    EXPECT_EQ(Text(e, e.url), u"http://u/");
    EXPECT_EQ(Text(e, e.server), u"srv");
    EXPECT_EQ(Text(e, e.contentType), u"text/html");
    EXPECT_EQ(Text(e, e.contentLength), u"12");
    EXPECT_EQ(Text(e, e.contentEncoding), u"gzip");
    EXPECT_EQ(Text(e, e.referer), u"http://r/");
    EXPECT_EQ(Text(e, e.etag), u"\"e\"");
    EXPECT_EQ(Text(e, e.cacheControl), u"no-cache");
    EXPECT_EQ(e.serverTime, Stamp(784111777));
    EXPECT_EQ(e.expiresTime, Stamp(1370874640));
    EXPECT_EQ(e.lastModifiedTime, Stamp(951825600));
    EXPECT_EQ(e.strings.count, 8);   // the ignored headers added nothing
}

TEST(CacheEntryDecoder, RepeatedAndOddlyCasedKeys) {
    CacheEntryDecoder d;
    d.ApplyHeader(u"_CFURLString", u"first");
    d.ApplyHeader(u"_cfurlstring", u"second");
    d.ApplyHeader(u"Server", u"old");
    d.ApplyHeader(u"SERVER", u"new");
    d.ApplyHeader(u"content-type", u"text/plain");
    d.ApplyHeader(u"ETag", u"x");
    d.ApplyHeader(u"Date", u"Sun, 06 Nov 1994 08:49:37 GMT");
    d.ApplyHeader(u"date", u"not a date");
    d.ApplyHeader(u"Content-Typ", u"near miss");
    d.ApplyHeader(u"Content-Types", u"near miss");
    const CacheEntry& e = d.entry;
    EXPECT_EQ(Text(e, e.url), u"first");
    EXPECT_EQ(Text(e, e.server), u"new");
    EXPECT_EQ(Text(e, e.contentType), u"text/plain");
    EXPECT_EQ(Text(e, e.etag), u"x");
    EXPECT_EQ(e.serverTime, Stamp(784111777));
}

TEST(CacheEntryDecoder, RequestThenResponse) {
    // The request's URL stays; the response's header values win.
    CacheEntryDecoder d;
    std::string request = HeaderBlob({{"_CFURLString", "http://request/"}, {"Server", "request-server"},
                                      {"Referer", "http://ref/"}});
    std::string response = HeaderBlob({{"_CFURLString", "http://response/"}, {"Server", "response-server"}},
                                      "Content-Length");
    ASSERT_TRUE(d.LoadBytes(request.data(), std::uint32_t(request.size())));
    ASSERT_TRUE(d.LoadBytes(response.data(), std::uint32_t(response.size())));
    const CacheEntry& e = d.entry;
    EXPECT_EQ(Text(e, e.url), u"http://request/");
    EXPECT_EQ(Text(e, e.server), u"response-server");
    EXPECT_EQ(Text(e, e.referer), u"http://ref/");
    EXPECT_EQ(Text(e, e.contentLength), u"");   // a number arrives as the empty text, not as absent
}

TEST(CacheEntryDecoder, ParseHeaderDate) {
    struct Case { const char16_t* text; std::int64_t expected; } cases[] = {
        {u"Sun, 06 Nov 1994 08:49:37 GMT", Stamp(784111777)},
        {u"sun, 06 NOV 1994 08:49:37 gmt", Stamp(784111777)},
        {u"06   Nov  1994   08:49:37", Stamp(784111777)},        // runs of spaces
        {u"01 06 Nov 1994 08:49:37", Stamp(784111777)},           // a later day overrides
        {u"06 Nov 1994 08::49:37", Stamp(784111777)},             // empty parts give nothing
        {u"06 Nov 1994 08:49:37:99", Stamp(784111777)},           // further parts ignored
        {u"Sun, 06 Nov 1994 8:49 GMT", Stamp(784080000)},         // "8:49" is a year candidate
        {u"Sun, 06 Nov 1994 GMT", Stamp(784080000)},
        {u"Tue, 29 Feb 2000 12:00:00 GMT", Stamp(951825600)},
        {u"Fri, 31 Dec 2200 23:59:59 GMT", Stamp(7289654399)},
        {u"Sun, 06 Nov 1994 08:49:37 Feb", Stamp(760524577)},     // any later month name counts: 6 Feb
        {u"Sun, 06 Nov 1994 08:49:37 GMX", Stamp(784111777)},
        {u"Sun, 00 Nov 1994 08:49:37 GMT", kUnchanged},
        {u"Sun, 06 Nox 1994 08:49:37 GMT", kUnchanged},
        {u"Sunday, 06-Nov-94 08:49:37 GMT", kUnchanged},          // no 2-character day, no year
        {u"Sun Nov 6 08:49:37 1994", kUnchanged},
        {u"Sat, 31 Feb 2009 10:00:00 GMT", kUnchanged},
        {u"Thu, 29 Feb 1900 10:00:00 GMT", kUnchanged},           // 1900 is no leap year
        {u"Thu, 01 Jan 1899 00:00:00 GMT", kUnchanged},
        {u"Wed, 01 Jan 2201 00:00:00 GMT", kUnchanged},
        {u"06 Nov 1994 24:00:00", kUnchanged},
        {u"06 Nov 1994 23:60:00", kUnchanged},
        {u"06 Nov 1994 23:00:60", kUnchanged},
        {u"06 Nov 1994 -1:00:00", kUnchanged},
        {u"Nov 1994 08:49:37", kUnchanged},
        {u"", kUnchanged},
    };
    for (const auto& c : cases) {
        std::int64_t time = kUnchanged;
        bool decoded = CacheEntryDecoder::ParseHeaderDate(c.text, time);
        EXPECT_EQ(time, c.expected) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(decoded, c.expected != kUnchanged);
    }
}

TEST(CacheEntryDecoder, DateWordsAreCutTo254Characters) {
    // Cut to 254 characters the word loses its colons and gives no time at all.
    std::u16string word = std::u16string(253, u'0') + u"1:2:3";
    std::u16string text = u"06 Nov 1994 " + word;
    std::int64_t time = 0;
    ASSERT_TRUE(CacheEntryDecoder::ParseHeaderDate(text.c_str(), time));
    EXPECT_EQ(time, Stamp(784080000));
    std::u16string shorter = u"06 Nov 1994 " + std::u16string(240, u'0') + u"1:2:3";
    ASSERT_TRUE(CacheEntryDecoder::ParseHeaderDate(shorter.c_str(), time));
    EXPECT_EQ(time, Stamp(784080000 + 3600 + 120 + 3));
}

namespace {

// Everything of an entry that decoding decides.
std::vector<std::u16string> Fields(const CacheEntry& e) {
    std::vector<std::u16string> fields;
    // Each text as far as the pool says it goes (the list takes it so), not
    // only up to a zero character.
    for (std::int32_t index : {e.url, e.server, e.contentType, e.contentLength, e.contentEncoding, e.referer, e.etag,
                               e.cacheControl})
        fields.push_back(e.text(index) ? std::u16string(e.view(index)) : u"<absent>");
    for (std::int64_t time : {e.serverTime, e.expiresTime, e.lastModifiedTime})
        fields.push_back(std::u16string(u"t") + char16_t(time & 0xFFFF) + char16_t(time >> 16 & 0xFFFF) +
                         char16_t(time >> 32 & 0xFFFF) + char16_t(time >> 48 & 0xFFFF));
    return fields;
}

// The texts an entry has.
std::int32_t TextsSet(const CacheEntry& e) {
    std::int32_t set = 0;
    for (std::int32_t index : {e.url, e.server, e.contentType, e.contentLength, e.contentEncoding, e.referer, e.etag,
                               e.cacheControl})
        set += index >= 0;
    return set;
}

}  // namespace

// The decoder reads only the pairs whose key may name a header, and the scan
// walks the blobs where they lie. Neither may change anything: the entry
// equals the one made from every pair of a full walk of a private copy, and
// the walk's checks and end position are the same.
TEST(CacheEntryDecoder, PassingOverPairsChangesNothing) {
    std::vector<std::string> blobs;
    for (const auto& name : Lines(testsupport::FixturePath("plist/cases.txt")))
        blobs.push_back(testsupport::ReadFileBytes(testsupport::FixturePath("plist/" + name + ".bin")));
    ASSERT_GE(blobs.size(), 8u) << "fixture list missing";
    // Values with a zero byte or a byte above ASCII in the first eight bytes,
    // in a later eight, in the last few, and a byte above ASCII behind a zero.
    for (const std::string& value :
         {std::string("ab\0cdefghijklmnopq", 19), std::string("abcdefghij\0klmnopq", 19),
          std::string("abcdefghijklmnopq\0r", 19), std::string("abc\xE9" "defghijklmnop", 17),
          std::string("abcdefghijklmno\xE9", 16), std::string("abcdefghijk\0lmn\xE9", 16),
          std::string("abcdefgh", 8), std::string("a\0", 2)})
        blobs.push_back(HeaderBlob({{"Server", value}, {"Etag", value + "tail"}}));
    blobs.push_back(HeaderBlob({{"SERVER", "upper"}, {std::string("Etag\0tail", 9), "cut key"},
                                {"Content-Encoding", "longest"}, {"_CFURLStringType", "one too long"},
                                {"Accept", "same length as Server"}, {"Content-Typ", "near miss"},
                                {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Referer\xE9", "beyond ASCII"},
                                {"", "empty key"}},
                               "Content-Length"));
    {
        BlobBuilder b;   // a UTF-16 key, and a key that is a number
        b.Add(b.Dict({1, 2, 5}, {3, 4, 6}));
        b.Add(BlobBuilder::Unicode(u"Cache-Control"));
        b.Add(BlobBuilder::Integer(7));
        b.Add(BlobBuilder::Ascii("no-cache"));
        b.Add(BlobBuilder::Ascii("by number"));
        b.Add(BlobBuilder::Ascii("Last-Modified"));
        b.Add(b.Array({7, 8}));
        b.Add(BlobBuilder::Ascii("Tue, 29 Feb 2000 12:00:00 GMT"));
        b.Add(BlobBuilder::Ascii("Wed, 01 Mar 2000 12:00:00 GMT"));
        blobs.push_back(b.Build());
    }
    const std::size_t whole = blobs.size();
    AddDamagedCopies(blobs, 40, 20261215);
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        SCOPED_TRACE(i);
        Recorder full;
        CacheEntryDecoder lean;   // walks in place, as the scan does, a block of exactly the blob's size
        const std::vector<char> exact(blobs[i].begin(), blobs[i].end());
        ASSERT_EQ(Walk(full, blobs[i]), lean.WalkInPlace(exact.data(), std::uint32_t(exact.size())));
        EXPECT_EQ(lean.data.bytes, nullptr);
        CacheEntryDecoder expected;
        for (const Pair& pair : full.pairs) expected.ApplyHeader(pair.first.c_str(), pair.second.c_str());
        EXPECT_EQ(Fields(lean.entry), Fields(expected.entry));
        EXPECT_EQ(lean.entry.strings.count, TextsSet(lean.entry)) << "one text in the pool for each field";
        EXPECT_EQ(lean.checksFired, full.checksFired);
        EXPECT_EQ(lean.position, full.position);
    }
    // The hand-made blobs above did reach the fields they name.
    CacheEntryDecoder d;
    ASSERT_TRUE(d.LoadBytes(blobs[whole - 2].data(), std::uint32_t(blobs[whole - 2].size())));
    EXPECT_EQ(Text(d.entry, d.entry.server), u"upper");
    EXPECT_EQ(Text(d.entry, d.entry.etag), u"cut key");
    EXPECT_EQ(Text(d.entry, d.entry.contentEncoding), u"longest");
    EXPECT_EQ(Text(d.entry, d.entry.contentLength), u"");
    d.entry.Reset();
    ASSERT_TRUE(d.LoadBytes(blobs[whole - 1].data(), std::uint32_t(blobs[whole - 1].size())));
    EXPECT_EQ(Text(d.entry, d.entry.cacheControl), u"no-cache");
    EXPECT_EQ(d.entry.lastModifiedTime, Stamp(951912000));   // the later of the two array elements
}

// A field named by many pairs keeps the last text named, copied once: the
// entry's pool holds one text per field, not one per pair.
TEST(CacheEntryDecoder, ATextNamedByManyPairsIsCopiedOnce) {
    const std::string server(30000, 's');
    const std::string etag(20000, 'e');
    BlobBuilder b(4, 1);
    std::vector<std::uint64_t> keys, values;
    for (int i = 0; i < 8; ++i) {
        keys.insert(keys.end(), {1, 2, 5});
        values.insert(values.end(), {3, 4, 6});
    }
    b.Add(b.Dict(keys, values));
    b.Add(BlobBuilder::Ascii("Server"));
    b.Add(BlobBuilder::Ascii("ETag"));
    b.Add(BlobBuilder::Ascii(server));
    b.Add(BlobBuilder::Ascii(etag));
    b.Add(BlobBuilder::Ascii("_CFURLString"));
    b.Add(BlobBuilder::Ascii("http://one/"));
    const std::string blob = b.Build();
    CacheEntryDecoder d;
    ASSERT_TRUE(d.LoadBytes(blob.data(), std::uint32_t(blob.size())));
    EXPECT_EQ(d.checksFired & kCheckWorkBudget, 0u);
    const CacheEntry& e = d.entry;
    EXPECT_EQ(Text(e, e.server), std::u16string(server.begin(), server.end()));
    EXPECT_EQ(Text(e, e.etag), std::u16string(etag.begin(), etag.end()));
    EXPECT_EQ(Text(e, e.url), u"http://one/");
    EXPECT_EQ(e.strings.count, 3);
    EXPECT_EQ(e.strings.charUsed, std::int32_t(server.size() + etag.size() + 11 + 3));
}

// A date that is not of the usual form is read word by word, which costs
// more than its bytes: a blob whose pairs name one long such date many
// times spends its work limit on them, and a pair after them is not reached.
TEST(CacheEntryDecoder, DatesReadWordByWordSpendWork) {
    std::string date;
    while (date.size() < 2000) date += "06 Nov 1994 08:49:37 ";
    for (const std::uint64_t pairs : {1, 12}) {
        SCOPED_TRACE(pairs);
        BlobBuilder b(4, 1);
        b.Add(b.Dict(std::vector<std::uint64_t>(pairs, 1), std::vector<std::uint64_t>(pairs, 2)));
        b.Add(BlobBuilder::Ascii("Date"));
        b.Add(BlobBuilder::Ascii(date));
        b.Add(b.Dict({4}, {5}));   // after them: {"Server": "reached"}
        b.Add(BlobBuilder::Ascii("Server"));
        b.Add(BlobBuilder::Ascii("reached"));
        const std::string blob = b.Build();
        CacheEntryDecoder d;
        ASSERT_TRUE(d.LoadBytes(blob.data(), std::uint32_t(blob.size())));
        EXPECT_EQ(d.entry.serverTime, Stamp(784111777));
        const std::uint64_t limit = blob.size() * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance;
        // Each pair: its two references, "Date" and the date read, the
        // event, and the date's characters word by word.
        const std::uint64_t perPair = 2 * limits::kPlistWorkPerReference + 5 + BlobBuilder::Ascii(date).size() +
                                      limits::kPlistWorkPerEvent + date.size() * limits::kHeaderDateWorkPerChar;
        ASSERT_EQ(pairs * perPair < limit, pairs == 1);
        EXPECT_EQ(Text(d.entry, d.entry.server), pairs == 1 ? u"reached" : u"<absent>");
        EXPECT_EQ(bool(d.checksFired & kCheckWorkBudget), pairs != 1);
    }
}
