// The details pane's text: the request and response lines and headers, the
// row's fields, and the body inflated, as text or as a hex dump, cut at the
// limit with its size said; hostile text stays on its line.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "cache/EntryDetails.h"
#include "report/BodyView.h"
#include "report/EntryText.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Each char is copied as one byte, so high bytes such as 0xC3 keep their values and UTF-8 or
// Latin-1 fixtures can be written as string literals.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// `data` compressed by zlib: windowBits 15 + 16 gzip, 15 zlib-wrapped, -15 raw deflate.
Bytes Compress(const Bytes& data, int windowBits) {
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer is sized by deflateBound plus slack so that a single deflate call with Z_FINISH
    // can end the stream; if it could not, deflate would not return Z_STREAM_END and the
    // expectation fails.
    Bytes out(deflateBound(&zs, uLong(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Trimming to total_out drops the unused tail of the buffer, which matters where two outputs
    // are joined: zeros between gzip members would break the second member.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::u16string Text(const BodyView& view) { return BodyText(view); }

// A record whose details are `d`, for the whole pane text.
EntryRecord Record(const EntryDetails& d, std::u16string_view url) {
    // The entryId of 4 is where "Entry ID: 4" in the expected text comes from; only the address of
    // `d` is kept, so `d` must outlive the record, as it does when Record is called inside the
    // EntryPaneText call.
    EntryRecord r;
    r.entryId = 4;
    r.url = url;
    r.details = &d;
    return r;
}

// The body is marked read, and ViewBody is told it was read cut whenever `full` exceeds `max`; for
// example, 189266 bytes in full with a max of 100 gives a cut view.
PaneBody Body(Bytes stored, std::uint64_t full, std::u16string_view encoding, std::u16string_view mime,
              std::uint64_t max = 1 << 20) {
    PaneBody body;
    body.read = true;
    body.fullBytes = full;
    body.view = ViewBody(std::move(stored), full > max, encoding, mime, max);
    return body;
}

}  // namespace

// The pane is laid out as the request line and its headers, a blank line, the status and response
// headers, a blank line, the row's fields, a blank line, the body header line, a blank line, then
// the body; in a text body CR LF, a lone CR and LF all become one LF.
TEST(EntryPaneText, RequestResponseFieldsAndATextBodyInTheirOrder) {
    EntryDetails d;
    d.method = u"POST";
    d.requestHeaders = {{u"Accept", u"*/*"}, {u"X-Two", u"a"}};
    d.status = 200;
    d.responseHeaders = {{u"Content-Type", u"text/plain; charset=utf-8"}, {u"Server", u"s1"}};
    d.cachedAt = u"2024-01-11 23:13:37";
    // ParseCachedAt must succeed to fill cachedAtTime; the pane prints that parsed time with a T
    // and a Z, not the raw string, and an unset partition prints as "(none)".
    ASSERT_TRUE(ParseCachedAt(*d.cachedAt, d.cachedAtTime));
    d.storagePolicy = 0;
    d.bodyLocation = BodyLocation::File;
    d.bodyFile = u"33A68DE5-BF77-4EA2-A5FD-93B92F7C247E";
    d.bodySize = 14;
    const std::u16string text =
        EntryPaneText(Record(d, u"https://example.com/a?b=1"), Body(ToBytes("h\xC3\xA9llo\r\nw\rx\ny"), 14, u"", u"text/plain"));
    EXPECT_EQ(text,
              u"POST https://example.com/a?b=1\n"
              u"Accept: */*\n"
              u"X-Two: a\n"
              u"\n"
              u"HTTP 200\n"
              u"Content-Type: text/plain; charset=utf-8\n"
              u"Server: s1\n"
              u"\n"
              u"Entry ID: 4\n"
              u"Cached at: 2024-01-11T23:13:37Z\n"
              u"Storage policy: 0\n"
              u"Partition: (none)\n"
              u"Body kept: file 33A68DE5-BF77-4EA2-A5FD-93B92F7C247E, 14 bytes\n"
              u"\n"
              u"Body (text, UTF-8): 14 bytes stored\n"
              u"\n"
              u"h\u00E9llo\nw\nx\ny");

    // Without details (they could not be read) and without a body.
    EntryRecord bare;
    // With no details pointer, the method falls back to GET, a placeholder line stands in for the
    // headers and fields, and a default PaneBody prints "Body: none".
    bare.entryId = 9;
    bare.url = u"http://x/";
    EXPECT_EQ(EntryPaneText(bare, PaneBody{}),
              u"GET http://x/\n\n(the entry's details could not be read)\n\nEntry ID: 9\n\nBody: none\n");
}

TEST(EntryPaneText, HostileTextCannotBreakALineOrFakeAField) {
    EntryDetails d;
    d.method = u"GET\r\nX-Fake: 1";
    d.requestHeaders = {{u"A\nB", u"v\x1B[31m\u202Eevil\u2028x"}, {u"Lone", std::u16string(1, char16_t(0xD800)) + u"z"}};
    d.status = 200;
    d.responseHeaders = {{u"Set-Cookie", u"a\r\nEntry ID: 1"}, {u"Emoji", u"\U0001F600\t"}};
    d.partition = u"p\x85q";
    d.bodyLocation = BodyLocation::Inline;
    const std::u16string text =
        EntryPaneText(Record(d, u"http://h/\npath\x7F"), Body(ToBytes("a\x1B[2Jb\tc\x0C" + std::string(100, 'x')), 108, u"", u""));
    // The method and URL share one request line, so an injected CR LF must come out escaped to
    // keep "X-Fake" off a line of its own.
    EXPECT_NE(text.find(u"GET\\x0D\\x0AX-Fake: 1 http://h/\\x0Apath\\x7F\n"), std::u16string::npos) << "request line";
    EXPECT_NE(text.find(u"\nA\\x0AB: v\\x1B[31m\\u202Eevil\\u2028x\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\nLone: \\uD800z\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\nSet-Cookie: a\\x0D\\x0AEntry ID: 1\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\nEmoji: \U0001F600\\x09\n"), std::u16string::npos) << "a pair stays, a tab is escaped";
    EXPECT_NE(text.find(u"\nPartition: p\\x85q\n"), std::u16string::npos);
    // In a body of text (one control character in a hundred bytes at most), tab and line breaks stay; any
    // other control is escaped.
    EXPECT_NE(text.find(u"\n\na\\x1B[2Jb\tc\\x0C"), std::u16string::npos);
    // No line of the whole text begins with a field or header name it was not given.
    EXPECT_EQ(text.find(u"\nX-Fake"), std::u16string::npos);
    EXPECT_EQ(text.find(u"\nEntry ID: 1"), std::u16string::npos);
    // LF is the only line break allowed through, since the pane's own lines use it; none of these
    // raw characters may be left anywhere in the text.
    for (char16_t c : text) {
        EXPECT_FALSE(c == u'\r' || c == 0x1B || c == 0x2028 || c == 0x202E || c == 0x85 || c == 0x7F) << int(c);
    }
}

// The body, as the pane shows it: one case per way a body is stored.
struct BodyCase {
    // Used as the gtest parameter name, so it must be unique and made only of identifier
    // characters.
    const char* name;
    Bytes stored;
    std::uint64_t full;       // its whole size as stored
    const char16_t* encoding;
    const char16_t* mime;
    // The limit handed to ViewBody, in bytes shown after any inflating.
    std::uint64_t max;
    // Expected:
    BodyShape shape;
    const char16_t* coding;   // for Text
    // Whether the view inflated the body, and whether it was cut, either because the stored read
    // was short or because inflating reached `max`.
    bool inflated, cut;
    std::u16string note;      // encodingNote
    // Expected image label: "PNG" or "JPEG" from a signature, "image" from an image MIME type
    // alone, otherwise empty.
    const char16_t* image;
    std::u16string text;      // BodyText
};

class BodyViewCases : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyViewCases, ShowsTheBodyAsItIs) {
    const BodyCase& c = GetParam();
    // Unlike the Body helper, the read counts as cut only when fewer bytes are stored than `full`;
    // in GzipBombIsCut they are equal, so its cut comes from inflating alone.
    const BodyView view = ViewBody(c.stored, c.full > c.stored.size(), c.encoding, c.mime, c.max);
    EXPECT_EQ(view.shape, c.shape);
    if (c.shape == BodyShape::Text) {
        // The coding is compared only for Text, since no other shape carries one.
        EXPECT_EQ(std::u16string(view.textCoding), c.coding);
    }
    EXPECT_EQ(view.inflated, c.inflated);
    EXPECT_EQ(view.cut, c.cut);
    EXPECT_EQ(view.encodingNote, c.note);
    EXPECT_EQ(view.image, c.image);
    EXPECT_EQ(Text(view), c.text);
}

namespace {

const std::string kPlain = "<plist><dict><key>a</key></dict></plist>\n";
// Twenty bytes, so its hex dump fills one 16-byte row and four bytes of a second.
const Bytes kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R', 0, 0, 0, 0x78};

BodyCase Case(const char* name, Bytes stored, std::uint64_t full, const char16_t* encoding, const char16_t* mime,
              std::uint64_t max, BodyShape shape, const char16_t* coding, bool inflated, bool cut, std::u16string note,
              const char16_t* image, std::u16string text) {
    return BodyCase{name, std::move(stored), full, encoding, mime, max, shape, coding, inflated, cut, std::move(note), image,
                    std::move(text)};
}

// Widens each char to one char16_t, which is correct only for ASCII; every input here is kPlain or
// decimal digits.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::vector<BodyCase> BodyCases() {
    const Bytes plain = ToBytes(kPlain);
    // One ASCII source compressed three ways: gzip, zlib-wrapped and raw deflate, each of which
    // must inflate back to kPlain.
    const Bytes gz = Compress(plain, 15 + 16);
    const Bytes zl = Compress(plain, 15);
    const Bytes raw = Compress(plain, -15);
    // Two whole gzip members back to back; the expected text is kPlain twice, so inflating must go
    // on past the end of the first member.
    Bytes twoMembers = gz;
    twoMembers.insert(twoMembers.end(), gz.begin(), gz.end());
    const Bytes zeros = Compress(Bytes(100000, 'z'), 15 + 16);   // inflates to 100 000 bytes
    // An inflated body's note reads as the encoding as given but trimmed of spaces, then this
    // fragment, then the stored size and " stored bytes", with " (cut)" added when the limit
    // stopped it.
    const std::u16string n = u", inflated from ";
    const std::u16string wplain = Wide(kPlain);
    // Encoding names match whatever their case; a stream that will not inflate is shown as stored
    // with a note; bytes that are not UTF-8 fall back to Latin-1; a UTF-8 sequence split by the
    // cut is dropped, and a cut leaving no whole character gives hex; three controls in six bytes
    // make hex; an empty body is Empty and gets no note even under gzip.
    return {
        Case("Gzip", gz, gz.size(), u"gzip", u"text/xml", 1 << 20, BodyShape::Text, u"UTF-8", true, false,
             (u"gzip" + n + Wide(std::to_string(gz.size())) + u" stored bytes"), u"", wplain),
        Case("GzipTwoMembers", twoMembers, twoMembers.size(), u" X-GZIP ", u"", 1 << 20, BodyShape::Text, u"UTF-8",
             true, false, (u"X-GZIP" + n + Wide(std::to_string(twoMembers.size())) + u" stored bytes"), u"",
             wplain + wplain),
        Case("DeflateZlib", zl, zl.size(), u"deflate", u"", 1 << 20, BodyShape::Text, u"UTF-8", true, false,
             (u"deflate" + n + Wide(std::to_string(zl.size())) + u" stored bytes"), u"", wplain),
        Case("DeflateRaw", raw, raw.size(), u"Deflate", u"", 1 << 20, BodyShape::Text, u"UTF-8", true, false,
             (u"Deflate" + n + Wide(std::to_string(raw.size())) + u" stored bytes"), u"", wplain),
        // The cache often keeps a body already decoded under its gzip header.
        Case("GzipHeaderOnAStoredDecodedBody", plain, plain.size(), u"gzip", u"", 1 << 20, BodyShape::Text, u"UTF-8",
             false, false, u"gzip: not a gzip stream, shown as stored", u"", wplain),
        Case("UnknownEncoding", plain, plain.size(), u"br", u"", 1 << 20, BodyShape::Text, u"UTF-8", false, false,
             u"br: not inflated, shown as stored", u"", wplain),
        // Inflating stops at the limit: a small stream of a large body.
        Case("GzipBombIsCut", zeros, zeros.size(), u"gzip", u"", 10, BodyShape::Text, u"UTF-8", true, true,
             (u"gzip" + n + Wide(std::to_string(zeros.size())) + u" stored bytes (cut)"), u"",
             u"zzzzzzzzzz"),
        Case("BinaryAsHex", kPng, kPng.size(), u"", u"application/octet-stream", 1 << 20, BodyShape::Hex, u"", false,
             false, u"", u"PNG",
             u"00000000  89 50 4E 47 0D 0A 1A 0A  00 00 00 0D 49 48 44 52  |.PNG........IHDR|\n"
             u"00000010  00 00 00 78                                       |...x|\n"),
        Case("JpegSignature", {0xFF, 0xD8, 0xFF, 0xE0}, 4, u"", u"", 1 << 20, BodyShape::Hex, u"", false, false, u"",
             u"JPEG", u"00000000  FF D8 FF E0                                       |....|\n"),
        Case("ImageTypeWithoutKnownSignature", ToBytes("<svg/>"), 6, u"", u"Image/SVG+XML", 1 << 20, BodyShape::Text,
             u"UTF-8", false, false, u"", u"image", u"<svg/>"),
        Case("Latin1Text", ToBytes("caf\xE9 \xA9"), 6, u"", u"", 1 << 20, BodyShape::Text, u"Latin-1", false, false,
             u"", u"", u"caf\u00E9 \u00A9"),
        // A UTF-8 sequence that the cut splits is left out, not taken for Latin-1.
        Case("CutInsideAUtf8Sequence", ToBytes("ab\xC3"), 4, u"", u"", 3, BodyShape::Text, u"UTF-8", false, true,
             u"", u"", u"ab"),
        // A cut that leaves only part of one character: no text, so its byte in hex.
        Case("CutLeavingNoWholeCharacter", ToBytes("\xC3"), 2, u"", u"", 1, BodyShape::Hex, u"", false, true, u"",
             u"", u"00000000  C3                                                |.|\n"),
        Case("ManyControlsAreBinary", ToBytes("\x01\x02\x03""abc"), 6, u"", u"", 1 << 20, BodyShape::Hex, u"", false,
             false, u"", u"", u"00000000  01 02 03 61 62 63                                 |...abc|\n"),
        Case("Empty", {}, 0, u"gzip", u"", 1 << 20, BodyShape::Empty, u"", false, false, u"", u"", u""),
    };
}

}  // namespace

// Each case is named from its `name` field so a failure names the way of storing.
INSTANTIATE_TEST_SUITE_P(Bodies, BodyViewCases, testing::ValuesIn(BodyCases()),
                         [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// The "bytes stored" count comes from fullBytes, not from what was read: 100 bytes are shown, yet
// the line and the Cut line both say 189266.
TEST(EntryPaneText, ACutBodySaysItsWholeSize) {
    EntryDetails d;
    d.bodyLocation = BodyLocation::File;
    d.bodySize = 189266;
    const std::string start(100, 'a');
    const std::u16string text = EntryPaneText(Record(d, u"u"), Body(ToBytes(start), 189266, u"", u"", 100));
    EXPECT_NE(text.find(u"\nBody (text, UTF-8): 189266 bytes stored\n"
                        u"Cut: only the first 100 bytes are shown, of a body of 189266 bytes stored\n\n" +
                        std::u16string(100, u'a')),
              std::u16string::npos)
        << std::string(text.begin(), text.end());

    // A hex dump stops at its own limit, and says so.
    Bytes binary(70000, 0);
    // 70000 zeros are under the 1 MiB limit, so nothing is cut, but the hex dump stops by itself
    // at 65536 bytes: 4096 rows of 16, the last at offset 0xFFF0, and no row at 0x10000.
    const std::u16string dump = EntryPaneText(Record(d, u"u"), Body(binary, binary.size(), u"", u""));
    EXPECT_NE(dump.find(u"\nBody (hex): 70000 bytes stored\nHex dump: only the first 65536 bytes\n\n00000000  00"),
              std::u16string::npos);
    EXPECT_NE(dump.find(u"\n0000FFF0  00 "), std::u16string::npos);
    EXPECT_EQ(dump.find(u"\n00010000  "), std::u16string::npos);

    // Inflated and cut at the limit: the inflated bytes shown, the stored size said.
    const Bytes gz = Compress(Bytes(5000, 'q'), 15 + 16);
    // The encoding ViewBody uses is the argument given to Body; this header only sits in the
    // details that the pane prints.
    d.responseHeaders = {{u"Content-Encoding", u"gzip"}};
    const std::u16string inflated = EntryPaneText(Record(d, u"u"), Body(gz, gz.size(), u"gzip", u"", 64));
    // When the body was inflated, the Cut line says "bytes inflated" for the 64 shown and gives
    // the compressed stored size as the whole.
    EXPECT_NE(inflated.find(u"Cut: only the first 64 bytes inflated are shown, of a body of " +
                            Wide(std::to_string(gz.size())) + u" bytes stored\n"),
              std::u16string::npos);
}

TEST(BodyView, InflateReportsDamageAndNeverPassesTheLimit) {
    const Bytes data = ToBytes(std::string(4000, 'x') + "end");
    const Bytes gz = Compress(data, 15 + 16);
    Bytes out;
    // The flag is set here because the input is a gzip stream.
    EXPECT_EQ(InflateBody(gz.data(), gz.size(), true, 1 << 20, out), InflateOutcome::Done);
    EXPECT_EQ(out, data);
    // Even a limit of 0 returns Cut with an empty output; 4002 is one byte short of the 4003-byte
    // data.
    for (const std::uint64_t max : {0ull, 1ull, 4002ull}) {
        EXPECT_EQ(InflateBody(gz.data(), gz.size(), true, max, out), InflateOutcome::Cut) << max;
        EXPECT_EQ(out.size(), max);
    }
    // A limit equal to the inflated size returns Done, so Cut means the output would pass the
    // limit, not merely reach it.
    EXPECT_EQ(InflateBody(gz.data(), gz.size(), true, data.size(), out), InflateOutcome::Done) << "exactly the limit";
    Bytes damaged = gz;
    // Two bytes in the middle of the stream are flipped; the damage may show as Cut or as Failed,
    // so the test only rules out Done and checks that the output never grows past the original.
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() / 2 + 1] ^= 0x55;
    const InflateOutcome outcome = InflateBody(damaged.data(), damaged.size(), true, 1 << 20, out);
    EXPECT_NE(outcome, InflateOutcome::Done);
    EXPECT_LE(out.size(), data.size());
    // Not a stream at all.
    const Bytes text = ToBytes("hello, world");
    // Plain text fails whichever value the flag has, and the out vector, which still held earlier
    // output, is left empty.
    EXPECT_EQ(InflateBody(text.data(), text.size(), true, 1 << 20, out), InflateOutcome::Failed);
    EXPECT_EQ(InflateBody(text.data(), text.size(), false, 1 << 20, out), InflateOutcome::Failed);
    EXPECT_TRUE(out.empty());
    // A null pointer with zero length is a failure, not an empty success.
    EXPECT_EQ(InflateBody(nullptr, 0, false, 1 << 20, out), InflateOutcome::Failed);
}

TEST(BodyView, AStoredStreamReadCutInflatesAsFarAsItGoes) {
    std::string data;
    // Values that vary, joined by commas until there are 20000 characters, so that the compressed
    // stream is long enough for its first half to inflate to more than its own size.
    for (int i = 0; data.size() < 20000; ++i) data += std::to_string(i * 7919 % 10007) + ",";
    const Bytes gz = Compress(ToBytes(data), 15 + 16);
    const Bytes half(gz.begin(), gz.begin() + long(gz.size() / 2));
    // The read is passed in as cut; the view still inflates, marks itself cut and yields a prefix
    // of the original data.
    const BodyView view = ViewBody(half, true, u"gzip", u"", 1 << 20);
    EXPECT_TRUE(view.inflated);
    EXPECT_TRUE(view.cut);
    EXPECT_GT(view.bytes.size(), half.size()) << "the start of the body, inflated";
    EXPECT_LT(view.bytes.size(), data.size());
    EXPECT_EQ(std::string(view.bytes.begin(), view.bytes.end()), data.substr(0, view.bytes.size()));
}
