// The property-list reader against blobs written by plistlib (an encoder
// nobody here wrote), against hand-encoded widths, and against a corpus of
// broken blobs that must never make it read outside the blob.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Limits.h"
#include "cache/PlistReader.h"
#include "cache/PlistTestSupport.h"
#include "support/TestFiles.h"

using namespace plisttest;
using testsupport::FixturePath;

namespace {

std::string FixtureBlob(const std::string& name) {
    return testsupport::ReadFileBytes(FixturePath("plist/" + name + ".bin"));
}

// A dictionary {"a": "x", "b": "y"}: objects 0 dict, 1 "a", 2 "b", 3 "x", 4 "y".
BlobBuilder SmallDictionary() {
    BlobBuilder b;
    b.Add(b.Dict({1, 2}, {3, 4}));
    b.Add(BlobBuilder::Ascii("a"));
    b.Add(BlobBuilder::Ascii("b"));
    b.Add(BlobBuilder::Ascii("x"));
    b.Add(BlobBuilder::Ascii("y"));
    return b;
}

// Exposes the bounded primitives for the boundary tests.
class Probe : public PlistReader {
public:
    using PlistReader::ReadObject;
    using PlistReader::ReadSimpleObject;
    using PlistReader::ResolveOffset;
    using PlistReader::take;
    void Use(const std::string& bytes) {
        data.allocate(std::uint32_t(bytes.size()));
        std::memcpy(data.bytes, bytes.data(), bytes.size());
        blob_ = data.bytes;
        length = std::uint32_t(bytes.size());
    }
};

// Walks `blob` with and without payloads and objects; see below.
void ExpectSameWalkWithoutPayloads(const std::string& blob);

}  // namespace

TEST(PlistReader, AgreesWithPlistlibOnEveryFixture) {
    auto names = Lines(FixturePath("plist/cases.txt"));
    ASSERT_GE(names.size(), 8u) << "fixture list missing";
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::string blob = FixtureBlob(name);
        auto expected = ReadPairs(FixturePath("plist/" + name + ".pairs"));
        ASSERT_FALSE(blob.empty());
        ASSERT_FALSE(expected.empty());
        Recorder r;
        ASSERT_TRUE(Walk(r, blob));
        ASSERT_EQ(r.pairs.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(r.pairs[i].first, expected[i].first) << "pair " << i;
            EXPECT_EQ(r.pairs[i].second, expected[i].second) << "pair " << i;
        }
        EXPECT_EQ(r.checksFired, 0u);
        EXPECT_EQ(r.Count("D"), 1u);
        EXPECT_EQ(r.Count("B"), r.Count("E"));
    }
}

TEST(PlistReader, EveryOffsetAndReferenceWidthDecodesTheSamePairs) {
    auto names = Lines(FixturePath("plist/widths.txt"));
    auto expected = ReadPairs(FixturePath("plist/widths.pairs"));
    ASSERT_EQ(names.size(), 64u);
    ASSERT_EQ(expected.size(), 8u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        Recorder r;
        ASSERT_TRUE(Walk(r, FixtureBlob(name)));
        EXPECT_EQ(r.pairs, expected);
        EXPECT_EQ(r.checksFired, 0u);
    }
}

TEST(PlistReader, HooksComeInWalkOrder) {
    BlobBuilder b;
    b.Add(b.Dict({1}, {2}));            // 0: {"k": [3 strings]}
    b.Add(BlobBuilder::Ascii("k"));     // 1
    b.Add(b.Array({3, 4, 5}));          // 2
    b.Add(BlobBuilder::Ascii("one"));   // 3
    b.Add(BlobBuilder::Unicode(u"two"));  // 4
    b.Add(BlobBuilder::Ascii("three"));   // 5
    b.Add(b.Dict({1}, {6 + 1}));        // 6: a second dictionary {"k": set}
    b.Add(b.Array({3, 4}, 0xC));        // 7: a set is not expanded
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    std::vector<std::string> expected = {"B", "K", "K", "K", "E", "O13", "O5", "O10", "O5", "O6", "O5",
                                         "B", "K", "E", "O13", "O12", "D"};
    EXPECT_EQ(r.events, expected);
    std::vector<Pair> pairs = {{u"k", u"one"}, {u"k", u"two"}, {u"k", u"three"}, {u"k", u""}};
    EXPECT_EQ(r.pairs, pairs);
}

TEST(PlistReader, LoadFileReadsLikeLoadBytes) {
    testsupport::ScratchFolder dir;
    std::string blob = FixtureBlob("nested");
    testsupport::WriteFileBytes(dir / "blob.plist", blob);
    testsupport::WriteFileBytes(dir / "empty.plist", "");
    Recorder fromFile;
    Recorder fromBytes;
    ASSERT_TRUE(fromFile.LoadFile(testsupport::ToWide(dir / "blob.plist").c_str()));
    ASSERT_TRUE(Walk(fromBytes, blob));
    EXPECT_EQ(fromFile.events, fromBytes.events);
    EXPECT_EQ(fromFile.pairs, fromBytes.pairs);

    Recorder none;
    EXPECT_FALSE(none.LoadFile(testsupport::ToWide(dir / "missing.plist").c_str()));
    EXPECT_FALSE(none.LoadFile(testsupport::ToWide(dir / "empty.plist").c_str()));
    EXPECT_TRUE(none.events.empty());
}

TEST(PlistReader, EmptyShortAndObjectlessBlobs) {
    Recorder empty;
    EXPECT_FALSE(empty.LoadBytes("", 0));
    EXPECT_TRUE(empty.events.empty());

    std::string valid = SmallDictionary().Build();
    for (std::size_t cut = 1; cut <= 40; ++cut) {
        std::string shortBlob(cut - 1, '\x01');
        Recorder r;
        EXPECT_FALSE(Walk(r, shortBlob)) << cut - 1;
        EXPECT_TRUE(r.events.empty());
    }

    // A trailer that puts the offset table at offset 8 or before: only the document end.
    for (std::uint32_t tableOffset : {0u, 1u, 8u}) {
        std::string blob = valid;
        std::string offset = BigEndian(tableOffset, 4);
        blob.replace(blob.size() - 4, 4, offset);
        Recorder r;
        ASSERT_TRUE(Walk(r, blob));
        EXPECT_EQ(r.events, std::vector<std::string>{"D"});
        EXPECT_TRUE(r.checksFired & kCheckNoObjects);
    }
}

TEST(PlistReader, TakeIsAvailableOnlyStrictlyBeforeTheLength) {
    Probe p;
    p.Use(std::string(100, 'a'));
    struct Case { std::uint32_t position; std::uint64_t n; bool available; std::uint32_t after; } cases[] = {
        {90, 9, true, 99},      // ends at length - 1
        {90, 10, false, 100},   // ends at length
        {90, 11, false, 101},   // ends at length + 1
        {99, 0, true, 99},      // an empty take at the last byte
        {100, 0, false, 100},
        {0xFFFFFFF0u, 0x20, false, 0xFFFFFFFFu},        // no 32-bit wrap: saturates
        {5, 0xFFFFFFFFFFFFull, false, 0xFFFFFFFFu},     // a huge count cannot wrap either
    };
    for (const auto& c : cases) {
        p.position = c.position;
        p.checksFired = 0;
        const unsigned char* got = p.take(c.n);
        EXPECT_EQ(got != nullptr, c.available) << c.position << "+" << c.n;
        if (got) EXPECT_EQ(got, p.data.bytes + c.position);
        EXPECT_EQ(bool(p.checksFired & kCheckShortTake), !c.available);
        EXPECT_EQ(p.position, c.after);
    }
}

TEST(PlistReader, OffsetTableEntriesMustEndBeforeTheLength) {
    Probe p;
    // Offset table of 2-byte entries at 90: entries 0..4 at 90, 92, 94, 96, 98.
    std::string bytes(100, '\0');
    for (int r = 0; r < 5; ++r) bytes[std::size_t(90 + 2 * r + 1)] = char(10 + r);
    p.Use(bytes);
    p.offsetTableOffset = 90;
    p.offsetIntSize = 2;
    EXPECT_EQ(p.ResolveOffset(0), 10u);
    EXPECT_EQ(p.ResolveOffset(3), 13u);   // entry ends at 98 = length - 2
    EXPECT_EQ(p.ResolveOffset(4), 0u);    // entry ends at 100 = length
    EXPECT_EQ(p.ResolveOffset(5), 0u);
    EXPECT_EQ(p.ResolveOffset(0xFFFFFFFFu), 0u);   // no 32-bit wrap back into the blob
    p.offsetTableOffset = 0xFFFFFFF0u;
    EXPECT_EQ(p.ResolveOffset(0x10), 0u);
    EXPECT_TRUE(p.checksFired & kCheckRefOutside);
}

// What follows each kind of marker, as the format defines it, with
// references 2 bytes wide: the object read, where the read ends, and whether
// it is read in one step too (every object but a collection).
TEST(PlistReader, EachKindTakesThePayloadTheFormatGivesIt) {
    const std::string eight(8, '\x01');
    struct Case { std::string object; int kind; int count; std::uint32_t size; std::int32_t refs; } cases[] = {
        {Bytes({0x00}), kPlistSimple, 0, 1, 0},          // null
        {Bytes({0x09}), kPlistSimple, 0, 1, 0},          // true
        {Bytes({0x0F}), kPlistSimple, 0, 1, 0},          // fill: info 15 is no extended length here
        {Bytes({0x10, 7}), kPlistInteger, 1, 2, 0},      // integers: 1 << info bytes
        {Bytes({0x13}) + eight, kPlistInteger, 8, 9, 0},
        {Bytes({0x14}) + eight + eight, kPlistInteger, 16, 17, 0},
        {Bytes({0x22}) + "abcd", kPlistReal, 4, 5, 0},
        {Bytes({0x33}) + eight, kPlistDate, 8, 9, 0},
        {Bytes({0x43}) + "abc", kPlistData, 3, 4, 0},
        {Bytes({0x4F, 0x10, 16}) + eight + eight, kPlistData, 16, 19, 0},
        {Bytes({0x5E}) + std::string(14, 'a'), kPlistAsciiString, 14, 15, 0},
        {Bytes({0x5F, 0x11, 0, 15}) + std::string(15, 'a'), kPlistAsciiString, 15, 19, 0},
        {Bytes({0x5F, 0x12, 0, 0, 0, 2}) + "ab", kPlistAsciiString, 2, 8, 0},
        {Bytes({0x5F, 0x13, 0, 0, 0, 0, 0, 0, 0, 2}) + "ab", kPlistAsciiString, 2, 12, 0},
        {Bytes({0x62}) + "abcd", kPlistUnicodeString, 2, 5, 0},   // UTF-16: two bytes a character
        {Bytes({0x6F, 0x10, 4}) + eight, kPlistUnicodeString, 4, 11, 0},
        {Bytes({0x80, 5}), kPlistUid, 1, 2, 0},          // UIDs: info + 1 bytes
        {Bytes({0x8F}) + eight + eight, kPlistUid, 16, 17, 0},
        {Bytes({0x70}), 0x7, 0, 1, 0},                   // kinds the format leaves undefined: the marker alone
        {Bytes({0x9F}), 0x9, 0, 1, 0},
        {Bytes({0xFF}), 0xF, 0, 1, 0},
        {Bytes({0xA3}) + "abcdef", kPlistArray, 3, 7, 3},   // collections: a reference per element
        {Bytes({0xC2}) + "abcd", kPlistSet, 2, 5, 2},
        {Bytes({0xCF, 0x10, 1}) + "ab", kPlistSet, 1, 5, 1},
        {Bytes({0xD2}) + eight, kPlistDictionary, 2, 9, 4},   // a dictionary: keys, then values
        {Bytes({0xDF, 0x10, 2}) + eight, kPlistDictionary, 2, 11, 4},
        {Bytes({0xAF, 0x12, 0, 0, 0, 1}) + "ab", kPlistArray, 1, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.object));
        Probe p;
        p.Use(c.object + "!");   // a read must end strictly before the length
        p.objectRefSize = 2;
        PlistObject object;
        p.ReadObject(object, 0, false);
        EXPECT_EQ(object.kind, c.kind);
        EXPECT_EQ(object.count, c.count);
        EXPECT_EQ(object.refs.count, c.refs);
        EXPECT_EQ(p.position, c.size);
        EXPECT_EQ(p.checksFired, 0u);

        p.position = 0;
        const bool collection = c.kind == kPlistArray || c.kind == kPlistSet || c.kind == kPlistDictionary;
        EXPECT_EQ(p.ReadSimpleObject(0, object), !collection);
        if (!collection) EXPECT_EQ(p.position, c.size);
    }
}

// Each way an offset-table lookup finds no object, and the check it fires.
TEST(PlistReader, OffsetTableLookupsSayWhyTheyFoundNothing) {
    struct Case { int width; std::string entry; std::uint32_t offset; std::uint32_t check; } cases[] = {
        {1, Bytes({9}), 9, 0},
        {3, Bytes({0, 1, 2}), 0x102, 0},
        {8, Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu, 0},   // 32 bits: still an offset
        {8, Bytes({0, 0, 0, 1, 0, 0, 0, 9}), 0, kCheckOffsetWidth},        // above 32 bits: not cut to 9
        {2, Bytes({0, 0}), 0, kCheckRefOutside},                            // 0 is the header
        {0, "", 0, kCheckOffsetWidth},
        {9, std::string(9, '\x01'), 0, kCheckOffsetWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Probe p;
        p.Use(std::string(20, '\0') + c.entry + "!");
        p.offsetTableOffset = 20;
        p.offsetIntSize = std::uint8_t(c.width);
        EXPECT_EQ(p.ResolveOffset(0), c.offset);
        EXPECT_EQ(p.checksFired, c.check);
    }
}

TEST(PlistReader, StringEdgeCases) {
    BlobBuilder b;
    b.Add(b.Dict({1, 2}, {3, 4}));
    b.Add(BlobBuilder::Ascii("unicode"));
    b.Add(BlobBuilder::Ascii("empty"));
    b.Add(Bytes({0x62, 0x00, 0x41, 0x00, 0x42}));   // UTF-16 "AB"
    b.Add(Bytes({0x50}));                           // ASCII of length 0
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    std::vector<Pair> pairs = {{u"unicode", u"AB"}, {u"empty", u""}};
    EXPECT_EQ(r.pairs, pairs);
}

// Fuzzer finding: a data object of length 0 copied from a null block
// (undefined behaviour the sanitizer build reports).
TEST(PlistReader, EmptyDataObject) {
    BlobBuilder b;
    b.Add(b.Dict({1}, {2}));
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(Bytes({0x40}));
    b.Add(BlobBuilder::Ascii("next"));
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{u"k", u""}}));
    ASSERT_EQ(r.objects.size(), 4u);
    EXPECT_EQ(r.objects[2].kind, kPlistData);
    EXPECT_EQ(r.objects[2].count, 0);
    EXPECT_EQ(r.objects[3].text, u"next");
}

TEST(PlistReader, LongPayloadsStayEmptyAndTheWalkGoesOnInsideThem) {
    for (std::uint64_t n : {65535ull, 65536ull}) {
        SCOPED_TRACE(n);
        // The payload starts with an ASCII string object "abc", then zero bytes.
        std::string payload = "\x53" "abc" + std::string(std::size_t(n - 4), '\0');
        for (int kind : {0x4, 0x5}) {
            BlobBuilder b;
            b.Add(BlobBuilder::Length(kind, n) + payload);
            b.Add(BlobBuilder::Ascii("after"));
            Recorder r;
            ASSERT_TRUE(Walk(r, b.Build()));
            ASSERT_GE(r.objects.size(), 2u);
            EXPECT_EQ(r.objects[0].kind, kind);
            if (n == 65535) {
                EXPECT_EQ(r.objects[0].count, 65535);
                ASSERT_EQ(r.objects.size(), 2u);        // the payload was consumed whole
                EXPECT_EQ(r.objects[1].text, u"after");
                EXPECT_FALSE(r.checksFired & kCheckLongPayload);
            } else {
                EXPECT_EQ(r.objects[0].count, 0);       // left empty
                EXPECT_EQ(r.objects[1].text, u"abc");   // read from its first payload byte
                EXPECT_EQ(r.objects.back().text, u"after");
                EXPECT_TRUE(r.checksFired & kCheckLongPayload);
            }
        }
    }
}

// The corpus of broken blobs: none may crash or read outside the blob (the
// sanitizer builds run it too), and each must trip the check named.
TEST(PlistReader, ReferenceWidthsZeroToNine) {
    std::string valid = SmallDictionary().Build();
    for (int width = 0; width <= 9; ++width) {
        SCOPED_TRACE(width);
        std::string blob = valid;
        blob[blob.size() - 25] = char(width);
        Recorder r;
        ASSERT_TRUE(Walk(r, blob));
        EXPECT_EQ(r.Count("D"), 1u);
        if (width == 1) {
            EXPECT_EQ(r.pairs.size(), 2u);
        } else if (width == 0 || width == 9) {
            EXPECT_TRUE(r.checksFired & kCheckRefWidth);
            EXPECT_TRUE(r.pairs.empty());
        }
    }
}

TEST(PlistReader, OffsetWidthsZeroAndNineResolveNothing) {
    std::string valid = SmallDictionary().Build();
    for (int width : {0, 9, 255}) {
        std::string blob = valid;
        blob[blob.size() - 26] = char(width);
        Recorder r;
        ASSERT_TRUE(Walk(r, blob));
        EXPECT_TRUE(r.pairs.empty()) << width;
        EXPECT_TRUE(r.checksFired & kCheckOffsetWidth) << width;
    }
}

TEST(PlistReader, TruncatedTrailersNeverReadOutside) {
    std::string valid = SmallDictionary().Build();
    for (std::size_t cut = 1; cut <= 32; ++cut) {
        Recorder r;
        std::string blob = valid.substr(0, valid.size() - cut);
        bool walked = Walk(r, blob);
        EXPECT_EQ(walked, blob.size() >= 40) << cut;
        EXPECT_EQ(r.Count("D"), walked ? 1u : 0u) << cut;
    }
}

TEST(PlistReader, ReferencesPastTheTableSkipOnlyTheirPair) {
    BlobBuilder b;
    b.Add(b.Dict({1, 200, 1}, {2, 2, 250}));
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(BlobBuilder::Ascii("v"));
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{u"k", u"v"}}));
    EXPECT_TRUE(r.checksFired & kCheckRefOutside);

    // An array value whose second element points past the table.
    BlobBuilder a;
    a.Add(a.Dict({1}, {2}));
    a.Add(BlobBuilder::Ascii("k"));
    a.Add(a.Array({3, 77, 3}));
    a.Add(BlobBuilder::Ascii("e"));
    Recorder ra;
    ASSERT_TRUE(Walk(ra, a.Build()));
    EXPECT_EQ(ra.pairs, (std::vector<Pair>{{u"k", u"e"}, {u"k", u"e"}}));
}

TEST(PlistReader, SelfReferencingDictionaryIsReportedOnce) {
    BlobBuilder b;
    b.Add(b.Dict({1, 1}, {0, 2}));   // {"k": itself, "k": [itself]}
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(b.Array({0, 0}));
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{u"k", u""}, {u"k", u""}, {u"k", u""}}));
    EXPECT_EQ(r.Count("B"), 1u);
}

TEST(PlistReader, ExtendedLengthsAreBounded) {
    // A chain of string markers each announcing an extended length.
    {
        BlobBuilder b;
        b.Add(std::string(5000, '\x5F'));
        Recorder r;
        ASSERT_TRUE(Walk(r, b.Build()));
        EXPECT_TRUE(r.checksFired & kCheckNesting);
        EXPECT_EQ(r.Count("D"), 1u);
    }
    // The length given by an object without raw bytes (a string): length 0.
    {
        BlobBuilder b;
        b.Add(Bytes({0x5F, 0x53}) + "xyz");
        Recorder r;
        ASSERT_TRUE(Walk(r, b.Build()));
        ASSERT_FALSE(r.objects.empty());
        EXPECT_EQ(r.objects[0].count, 0);
        EXPECT_TRUE(r.checksFired & kCheckLengthObject);
    }
    // Lengths of 1, 2, 4 and 8 bytes; 8 bytes above 32 bits is too long.
    struct Case { std::string length; std::uint16_t count; bool tooLong; } cases[] = {
        {Bytes({0x10, 3}), 3, false},
        {Bytes({0x11, 0, 3}), 3, false},
        {Bytes({0x12, 0, 0, 0, 3}), 3, false},
        {Bytes({0x13, 0, 0, 0, 0, 0, 0, 0, 3}), 3, false},
        {Bytes({0x13, 0, 0, 1, 0, 0, 0, 0, 3}), 0, true},
        {Bytes({0x14}) + std::string(15, '\0') + "\x03", 0, false},   // 16 bytes: length 0, not 3
    };
    for (const auto& c : cases) {
        BlobBuilder b;
        b.Add("\x5F" + c.length + "abc");
        Recorder r;
        ASSERT_TRUE(Walk(r, b.Build()));
        ASSERT_FALSE(r.objects.empty());
        EXPECT_EQ(r.objects[0].count, c.count);
        EXPECT_EQ(r.objects[0].text, c.count == 3 ? u"abc" : u"");
        EXPECT_EQ(bool(r.checksFired & kCheckLongPayload), c.tooLong);
    }
}

TEST(PlistReader, HugeCollectionLengthsEndTheWalk) {
    BlobBuilder b;
    b.Add(Bytes({0xDF, 0x12, 0x7F, 0xFF, 0xFF, 0xFF}));   // a dictionary of 2^31 - 1 pairs
    b.Add(BlobBuilder::Ascii("never"));
    Recorder r;
    ASSERT_TRUE(Walk(r, b.Build()));
    EXPECT_TRUE(r.checksFired & kCheckShortTake);
    EXPECT_EQ(r.events, (std::vector<std::string>{"B", "E", "O13", "D"}));
}

TEST(PlistReader, CollectionsOf65536ElementsKeepEveryReference) {
    BlobBuilder b(4, 2);
    std::vector<std::uint64_t> keys(65536, 1), values(65536, 2);
    b.Add(b.Dict(keys, values));
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(BlobBuilder::Ascii("v"));
    const std::string blob = b.Build();
    Recorder r;
    ASSERT_TRUE(Walk(r, blob));
    EXPECT_EQ(r.pairs.size(), 65536u);
    EXPECT_EQ(r.objects[0].count, 0);   // count holds 16 bits
    ExpectSameWalkWithoutPayloads(blob);   // the lean walk reads the references where they lie
}

TEST(PlistReader, WorkBudgetStopsQuadraticBlobs) {
    // 6000 pairs whose values all name one array of 6000 elements: 3.6e7
    // pair events if nothing stopped it, from a blob of about 36 KB.
    const std::uint64_t n = 6000;
    BlobBuilder b(4, 2);
    std::vector<std::uint64_t> keys(n, 1), values(n, 2), elements(n, 3);
    b.Add(b.Dict(keys, values));
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(b.Array(elements));
    b.Add(BlobBuilder::Ascii("element"));
    std::string blob = b.Build();
    Recorder r;
    ASSERT_TRUE(Walk(r, blob));
    EXPECT_TRUE(r.checksFired & kCheckWorkBudget);
    const std::uint64_t budget = std::uint64_t(blob.size()) * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance;
    EXPECT_EQ(r.workLimit(), budget);
    EXPECT_EQ(r.workSpent(), budget);
    EXPECT_GT(r.pairs.size(), n / 2);        // the first pairs arrive
    // Exactly as many as the budget pays for: a reference followed (a
    // pair's two together) costs kPlistWorkPerReference and is refused only
    // once nothing is left; an object read costs its bytes ("k" 2, the
    // array 4 + 2n, "element" 8); an event kPlistWorkPerEvent.
    std::uint64_t left = budget, events = 0;
    auto spend = [&left](std::uint64_t units) { left = left > units ? left - units : 0; };
    auto follow = [&left, &spend](std::uint64_t references) {
        if (left == 0) return false;
        spend(references * limits::kPlistWorkPerReference);
        return true;
    };
    bool more = true;
    for (std::uint64_t pair = 0; pair < n && more && follow(2); ++pair) {
        spend(2);
        spend(4 + 2 * n);
        for (std::uint64_t e = 0; e < n && (more = follow(1)); ++e) {
            spend(8 + limits::kPlistWorkPerEvent);
            ++events;
        }
    }
    EXPECT_EQ(r.pairs.size(), events);
    EXPECT_EQ(r.pairs.front(), (Pair{u"k", u"element"}));
    EXPECT_EQ(r.Count("E"), 1u);
    EXPECT_EQ(r.Count("D"), 1u);
}

namespace {

// The walk's work, as the cost model counts it for a blob of `bytes` bytes:
// references followed, bytes of objects read by reference, references
// copied into lists, pair events.
std::uint64_t ModelWork(std::uint64_t bytes, std::uint64_t follows, std::uint64_t objectBytes,
                        std::uint64_t copiedRefs, std::uint64_t events) {
    const std::uint64_t perReference =
        bytes > limits::kPlistNearBlobBytes ? limits::kPlistWorkPerFarReference : limits::kPlistWorkPerReference;
    return follows * perReference + objectBytes + copiedRefs + events * limits::kPlistWorkPerEvent;
}

// The bytes of a collection's marker and length for `count` elements or pairs.
std::uint64_t HeaderBytes(std::uint64_t count) { return BlobBuilder::Length(0xA, count).size(); }

// Objects 1 and 2 are appended as "after" and "reached", object 3 as a
// dictionary {"after": "reached"} that a walk reaches after the hostile
// dictionary (object 0 of `b`) only while it has work left; `after` is what
// that pair costs.
std::string WithPairAfter(BlobBuilder b, std::uint64_t& after) {
    b.Add(BlobBuilder::Ascii("after"));
    b.Add(BlobBuilder::Ascii("reached"));
    b.Add(b.Dict({1}, {2}));
    std::string blob = b.Build();
    after = ModelWork(blob.size(), 2, 6 + 8, 0, 1);
    return blob;
}

bool Reached(const Recorder& r) {
    return !r.pairs.empty() && r.pairs.back() == Pair{u"after", u"reached"};
}

// A blob builder whose object 0 is a dictionary of `n` pairs, all with the
// same key and value references.
BlobBuilder Hostile(int offsetSize, int refSize, std::uint64_t n, std::uint64_t key, std::uint64_t value) {
    BlobBuilder b(offsetSize, refSize);
    b.Add(b.Dict(std::vector<std::uint64_t>(n, key), std::vector<std::uint64_t>(n, value)));
    return b;
}

}  // namespace

// Each reference followed costs work, whether it names an object or not,
// and so does everything read or handed over for a pair: the work a walk
// spends is what the cost model counts, exactly.
TEST(PlistReader, EveryReferenceFollowedCostsWork) {
    struct Case {
        const char* name;
        std::string blob;
        std::uint64_t work;   // what the walk spends, the pair after included
    };
    std::vector<Case> cases;
    std::uint64_t after = 0;
    {
        const std::uint64_t n = 500;   // references past the end of the table
        std::string blob = WithPairAfter(Hostile(4, 2, n, 0xFFFF, 0xFFFF), after);
        cases.push_back({"references past the table", blob, ModelWork(blob.size(), 2 * n, 0, 0, 0) + after});
    }
    {
        const std::uint64_t n = 500;   // objects 4 and 5, whose table entries are 0
        BlobBuilder b = Hostile(4, 2, n, 4, 5);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.offsets.push_back(0);
        b.offsets.push_back(0);
        std::string blob = b.Build();
        cases.push_back({"table entries of 0", blob,
                         ModelWork(blob.size(), 2 * n, 0, 0, 0) + ModelWork(blob.size(), 2, 6 + 8, 0, 1)});
    }
    {
        const std::uint64_t n = 2, e = 50;   // pairs naming one array of references past the table
        BlobBuilder b = Hostile(4, 2, n, 4, 5);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.Add(BlobBuilder::Ascii("k"));
        b.Add(b.Array(std::vector<std::uint64_t>(e, 0xFFFF)));
        const std::string blob = b.Build();
        cases.push_back({"array elements past the table", blob,
                         ModelWork(blob.size(), n * (2 + e), n * (2 + HeaderBytes(e) + 2 * e), 0, 0) +
                             ModelWork(blob.size(), 2, 6 + 8, 0, 1)});
    }
    {
        const std::uint64_t n = 8;   // keys naming their own dictionary: each copies its references
        BlobBuilder b = Hostile(4, 1, n, 0, 4);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.Add(BlobBuilder::Ascii("v"));
        std::string blob = b.Build();
        cases.push_back({"keys naming their dictionary", blob,
                         ModelWork(blob.size(), 2 * n, n * (HeaderBytes(n) + 2 * n + 2), n * 2 * n, n) +
                             ModelWork(blob.size(), 2, 6 + 8, 0, 1)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        ASSERT_TRUE(Walk(r, c.blob));
        EXPECT_TRUE(Reached(r));
        EXPECT_EQ(r.checksFired & kCheckWorkBudget, 0u);
        EXPECT_EQ(r.workSpent(), c.work);
    }
}

// Blobs that would make the walk's work grow faster than their size, or
// spend far more time than their bytes are worth: each spends its whole
// limit, a small multiple of its size, and no pair after that is reached.
TEST(PlistReader, HostileBlobsSpendTheirLimitAndNoMore) {
    struct Case {
        const char* name;
        std::string blob;
    };
    std::vector<Case> cases;
    std::uint64_t after = 0;
    // 300 000 pairs of references past the table in a blob larger than the
    // processor's caches, where each costs what finding a far object costs.
    cases.push_back({"far references past the table", WithPairAfter(Hostile(4, 2, 300000, 0xFFFF, 0xFFFF), after)});
    {
        // 64 pairs naming one array of 4000 references past the table.
        BlobBuilder b = Hostile(4, 2, 64, 4, 5);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.Add(BlobBuilder::Ascii("k"));
        b.Add(b.Array(std::vector<std::uint64_t>(4000, 0xFFFF)));
        cases.push_back({"array elements past the table", b.Build()});
    }
    {
        // 300 keys naming their own dictionary, each a copy of 600 references.
        BlobBuilder b = Hostile(4, 1, 300, 0, 4);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.Add(BlobBuilder::Ascii("v"));
        cases.push_back({"keys naming their dictionary", b.Build()});
    }
    {
        // 200 pairs naming one array of 200 one-character strings: 40 000 events.
        BlobBuilder b = Hostile(4, 2, 200, 4, 5);
        b.Add(BlobBuilder::Ascii("after"));
        b.Add(BlobBuilder::Ascii("reached"));
        b.Add(b.Dict({1}, {2}));
        b.Add(BlobBuilder::Ascii("k"));
        b.Add(b.Array(std::vector<std::uint64_t>(200, 6)));
        b.Add(BlobBuilder::Ascii("x"));
        cases.push_back({"one array named by every pair", b.Build()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        ASSERT_TRUE(Walk(r, c.blob));
        EXPECT_FALSE(Reached(r));
        EXPECT_TRUE(r.checksFired & kCheckWorkBudget);
        EXPECT_EQ(r.workLimit(), c.blob.size() * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance);
        // The last unit is spent by the last reference followed, which may overdraw it.
        EXPECT_EQ(r.workSpent(), r.workLimit());
        EXPECT_EQ(r.Count("B"), r.Count("E"));
        EXPECT_EQ(r.Count("D"), 1u);
    }
}

TEST(PlistReader, ABlobLoadReplacesTheEarlierOne) {
    Recorder r;
    ASSERT_TRUE(Walk(r, FixtureBlob("many_keys")));
    std::string small = SmallDictionary().Build();
    r.pairs.clear();
    ASSERT_TRUE(Walk(r, small));
    EXPECT_EQ(r.length, small.size());
    EXPECT_EQ(r.data.size, small.size());
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{u"a", u"x"}, {u"b", u"y"}}));
    r.ReleaseData();
    EXPECT_EQ(r.data.bytes, nullptr);
}

namespace {

// A recorder whose walk skips the payloads of the sequential objects, as
// the cache entry decoder's does.
class PayloadlessRecorder : public Recorder {
public:
    PayloadlessRecorder() { walkPayloads = false; }
};

// A reader that listens only to pairs and dictionaries, and reads the texts
// of the pairs itself, as the cache entry decoder does: its walk measures
// objects instead of reading them.
class PairsOnlyRecorder : public PlistReader {
public:
    PairsOnlyRecorder() {
        walkPayloads = false;
        reportObjects = false;
        pairPayloads = false;
    }
    void OnKeyValue(const PlistObject& key, const PlistObject& value) override {
        events.push_back("K");
        EXPECT_TRUE(key.text.storedLength == 0 && value.text.storedLength == 0 && !value.bytes.bytes);
        ReadText(key, text_);
        std::u16string keyText = text_.c_str();
        ReadText(value, text_);
        pairs.emplace_back(keyText, text_.c_str());
        values.push_back(std::to_string(value.kind) + "/" + std::to_string(value.count) + "/" +
                         std::to_string(value.refs.count));
    }
    void OnDictionaryBegin() override { events.push_back("B"); }
    void OnDictionaryEnd() override { events.push_back("E"); }
    void OnDocumentEnd() override { events.push_back("D"); }

    std::vector<std::string> events;
    std::vector<Pair> pairs;
    std::vector<std::string> values;   // kind/count/references of each pair's value

private:
    WideBuffer text_;
};

// The full recorder with the same value record as PairsOnlyRecorder.
class ValueRecorder : public Recorder {
public:
    void OnKeyValue(const PlistObject& key, const PlistObject& value) override {
        Recorder::OnKeyValue(key, value);
        values.push_back(std::to_string(value.kind) + "/" + std::to_string(value.count) + "/" +
                         std::to_string(value.refs.count));
    }
    std::vector<std::string> values;
};

// Walks `blob` three ways: skipping payloads may change nothing but the
// sequential objects' texts, which stay empty; a walk without objects gives
// the same pair and dictionary events, checks and position.
void ExpectSameWalkWithoutPayloads(const std::string& blob) {
    ValueRecorder full;
    PayloadlessRecorder lean;
    PairsOnlyRecorder pairsOnly;
    const bool walked = Walk(full, blob);
    ASSERT_EQ(Walk(lean, blob), walked);
    ASSERT_EQ(Walk(pairsOnly, blob), walked);
    EXPECT_EQ(lean.events, full.events);
    EXPECT_EQ(lean.pairs, full.pairs);
    EXPECT_EQ(lean.checksFired, full.checksFired);
    EXPECT_EQ(lean.position, full.position);
    std::vector<std::string> withoutObjects;
    for (const std::string& event : full.events)
        if (event[0] != 'O') withoutObjects.push_back(event);
    EXPECT_EQ(pairsOnly.events, withoutObjects);
    EXPECT_EQ(pairsOnly.pairs, full.pairs);
    EXPECT_EQ(pairsOnly.values, full.values);
    EXPECT_EQ(pairsOnly.checksFired, full.checksFired);
    EXPECT_EQ(pairsOnly.position, full.position);
    ASSERT_EQ(lean.objects.size(), full.objects.size());
    for (std::size_t i = 0; i < full.objects.size(); ++i) {
        EXPECT_EQ(lean.objects[i].kind, full.objects[i].kind) << "object " << i;
        EXPECT_EQ(lean.objects[i].count, full.objects[i].count) << "object " << i;
        EXPECT_TRUE(lean.objects[i].text.empty()) << "object " << i;
    }
}

}  // namespace

TEST(PlistReader, SkippingWalkPayloadsKeepsEveryEventAndCheck) {
    std::vector<std::string> blobs;
    for (const auto& name : Lines(FixturePath("plist/cases.txt"))) blobs.push_back(FixtureBlob(name));
    ASSERT_GE(blobs.size(), 8u) << "fixture list missing";
    {
        BlobBuilder b;   // extended lengths nested too deep
        b.Add(std::string(5000, '\x5F'));
        blobs.push_back(b.Build());
    }
    {
        BlobBuilder b;   // a length given by a string; a too-long payload; a number, date and data
        b.Add(Bytes({0x5F, 0x53}) + "xyz");
        b.Add(Bytes({0x4F, 0x12, 0x00, 0x01, 0x00, 0x00}) + "abc");
        b.Add(Bytes({0x13, 1, 2, 3, 4, 5, 6, 7, 8, 0x33, 1, 2, 3, 4, 5, 6, 7, 8, 0x43}) + "def");
        blobs.push_back(b.Build());
    }
    {
        BlobBuilder b;   // values that are collections, and an array of collections
        b.Add(b.Dict({1, 2, 3}, {4, 5, 6}));
        b.Add(BlobBuilder::Ascii("dict"));
        b.Add(BlobBuilder::Ascii("set"));
        b.Add(BlobBuilder::Ascii("list"));
        b.Add(b.Dict({1}, {2}));
        b.Add(Bytes({0xC2, 1, 2}));
        b.Add(b.Array({4, 5, 1}));
        blobs.push_back(b.Build());
    }
    AddDamagedCopies(blobs, 60, 20240611);   // the walks must still agree
    {
        BlobBuilder b(2, 2);   // 400 pairs naming one array of 400 elements: the work budget ends it
        std::vector<std::uint64_t> keys(400, 1), values(400, 2), elements(400, 3);
        b.Add(b.Dict(keys, values));
        b.Add(BlobBuilder::Ascii("k"));
        b.Add(b.Array(elements));
        b.Add(BlobBuilder::Ascii("element"));
        blobs.push_back(b.Build());
        Recorder r;
        ASSERT_TRUE(Walk(r, blobs.back()));
        ASSERT_TRUE(r.checksFired & kCheckWorkBudget);
    }
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameWalkWithoutPayloads(blobs[i]);
    }
}

// The one-step read of simple objects must be ReadObject's read exactly:
// tried at every offset of every fixture blob and of damaged copies.
TEST(PlistReader, OneStepReadsAreReadObjectsReads) {
    std::vector<std::string> blobs;
    for (const auto& name : Lines(FixturePath("plist/cases.txt"))) blobs.push_back(FixtureBlob(name));
    ASSERT_GE(blobs.size(), 8u) << "fixture list missing";
    {
        BlobBuilder b;   // lengths of one and two bytes, in ASCII, UTF-16 and data, cut by the blob's end
        b.Add(BlobBuilder::Ascii(std::string(300, 'a')));
        b.Add(BlobBuilder::Unicode(std::u16string(20, u'b')));
        b.Add(Bytes({0x4F, 0x10, 0x03}) + "xyz");
        b.Add(Bytes({0x5F, 0x11, 0x00, 0x02}) + "hi");
        blobs.push_back(b.Build());
    }
    AddDamagedCopies(blobs, 20, 20261216);
    std::size_t oneStep = 0;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        Probe p;
        p.Use(blobs[i]);
        PlistObject quick;
        PlistObject general;
        for (std::uint32_t at = 0; at < p.length; ++at) {
            p.position = 0;
            p.checksFired = 0;
            if (!p.ReadSimpleObject(at, quick)) continue;
            ++oneStep;
            const std::uint32_t quickEnd = p.position;
            EXPECT_EQ(p.checksFired, 0u);
            p.position = at;
            p.ReadObject(general, 0, false);
            ASSERT_EQ(quick.kind, general.kind) << "blob " << i << " at " << at;
            EXPECT_EQ(quick.count, general.count) << "blob " << i << " at " << at;
            EXPECT_EQ(quick.raw, general.raw) << "blob " << i << " at " << at;
            EXPECT_EQ(quickEnd, p.position) << "blob " << i << " at " << at;
            EXPECT_EQ(p.checksFired, 0u) << "blob " << i << " at " << at;
        }
    }
    EXPECT_GT(oneStep, 1000u);
}

// Every marker byte, followed by each form of count that may come after it:
// wherever the one-step read reads, it must be ReadObject's read, and the
// lean walk must give the full walk's events, with the object as a
// dictionary's value, as an array's element and in the front-to-back walk.
TEST(PlistReader, EveryMarkerReadsAlikeInOneStepAndInFull) {
    const std::string tails[] = {
        "",
        Bytes({0x10, 3}),                              // extended lengths of 1, 2, 4 and 8 bytes
        Bytes({0x11, 0, 3}),
        Bytes({0x12, 0, 0, 0, 3}),
        Bytes({0x13, 0, 0, 0, 0, 0, 0, 0, 3}),
        Bytes({0x13, 0, 0, 0, 1, 0, 0, 0, 3}),         // above 32 bits
        Bytes({0x11, 0xFF, 0xFF}),                     // more than the blob holds
        Bytes({0x14}) + std::string(16, '\0'),         // an integer of 16 bytes gives no length
        Bytes({0x41, 3}),                              // lengths given by data
        Bytes({0x4F, 0x10, 1, 3}),
        Bytes({0x53}),                                 // by a string
        Bytes({0x01, 0x02, 0x03, 0x04}),               // references to the blob's objects
    };
    const std::string after = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::size_t oneStep = 0;
    for (int marker = 0; marker < 256; ++marker) {
        for (const std::string& tail : tails) {
            const std::string object = std::string(1, char(marker)) + tail + after;
            SCOPED_TRACE(testing::PrintToString(object.substr(0, tail.size() + 1)));
            for (std::size_t n = 1; n <= object.size(); ++n) {   // cut by the blob's end anywhere
                Probe p;
                p.Use(object.substr(0, n));
                p.objectRefSize = 1;
                PlistObject quick;
                PlistObject general;
                if (!p.ReadSimpleObject(0, quick)) continue;
                ++oneStep;
                const std::uint32_t quickEnd = p.position;
                p.position = 0;
                p.ReadObject(general, 0, false);
                ASSERT_EQ(quick.kind, general.kind) << "cut at " << n;
                EXPECT_EQ(quick.count, general.count) << "cut at " << n;
                EXPECT_EQ(quick.raw, general.raw) << "cut at " << n;
                EXPECT_EQ(quickEnd, p.position) << "cut at " << n;
                EXPECT_EQ(p.checksFired, 0u) << "cut at " << n;
            }
            BlobBuilder b;
            b.Add(b.Dict({1, 2}, {3, 4}));   // {"k": object, "l": [object, "k"]}
            b.Add(BlobBuilder::Ascii("k"));
            b.Add(BlobBuilder::Ascii("l"));
            b.Add(object);
            b.Add(b.Array({3, 1}));
            ExpectSameWalkWithoutPayloads(b.Build());
        }
    }
    EXPECT_GT(oneStep, 50000u);
}

// A reference wider than 32 bits names no object: it is held at 2^32 - 1,
// never cut to its low bits, in the references read into an object and in
// those read where they lie.
TEST(PlistReader, ReferencesAbove32BitsNameNothing) {
    const std::uint64_t beyond = 0x100000001ull;   // cut to 32 bits, it would name object 1
    BlobBuilder b(1, 8);
    b.Add(b.Dict({beyond, 1}, {2, 3}));
    b.Add(BlobBuilder::Ascii("k"));
    b.Add(BlobBuilder::Ascii("v"));
    b.Add(b.Array({beyond, 2}));
    const std::string blob = b.Build();
    Recorder r;
    ASSERT_TRUE(Walk(r, blob));
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{u"k", u"v"}}));
    EXPECT_TRUE(r.checksFired & kCheckRefOutside);
    ExpectSameWalkWithoutPayloads(blob);
}
