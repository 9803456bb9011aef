#include "cache/EntryDetails.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/Base64.h"
#include "cache/PlistDocument.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace {

// ---------------------------------------------------------------- the layouts

// Where the fields of a request object's "Array" sit, by its "Version". As
// the caches hold them: Version 9 (iOS 17 and macOS of its time) has 22
// elements; Version 3 (caches of about 2013) 15; Version 4 has the method and
// headers one place later than 3. -1: the version keeps no such field.
struct RequestLayout {
    std::int64_t version;
    std::uint32_t elements;   // the array's length; 0 when not known, then it must reach every position
    int timeout;
    int method;
    int headers;
    int body;                 // an array of data chunks
};
constexpr RequestLayout kRequestLayouts[] = {
    {3, 15, 2, 12, 13, -1},
    {4, 0, 2, 13, 14, -1},
    {9, 22, 2, 18, 19, 21},
};

struct ResponseLayout {
    std::int64_t version;
    std::uint32_t elements;
    int url;
    int time;            // seconds since 1 January 2001
    int status;
    int headers;
    int expectedLength;
    int mimeType;
};
constexpr ResponseLayout kResponseLayouts[] = {
    {1, 7, 0, 1, 3, 4, 5, 6},
};

constexpr std::u16string_view kRequestNull = u"__CFURLRequestNullTokenString__";
constexpr std::u16string_view kResponseNull = u"__CFURLResponseNullTokenString__";
constexpr std::u16string_view kHhaaKey = u"__hhaa__";

// Whether `node` is a string holding one of the null tokens the objects use
// for "no value".
bool IsNullToken(PlistDocument& doc, const PlistDocument::Node& node) {
    if (!PlistDocument::IsText(node)) return false;
    if (node.count != kRequestNull.size() && node.count != kResponseNull.size()) return false;
    const std::u16string text = doc.Text(node);
    return text == kRequestNull || text == kResponseNull;
}

// The "Version" and "Array" of an object; false when it is no such dictionary.
bool OpenObject(PlistDocument& doc, const void* blob, std::uint32_t bytes, std::int64_t& version,
                PlistDocument::Node& array) {
    if (!doc.Open(blob, bytes)) return false;
    const PlistDocument::Node top = doc.Top();
    if (top.kind != kPlistDictionary) return false;
    if (!PlistDocument::Integer(doc.Find(top, u"Version"), version)) return false;
    array = doc.Find(top, u"Array");
    return array.kind == kPlistArray;
}

// Whether the array's length suits a layout of `elements` elements whose
// largest position is `last`.
bool LengthFits(const PlistDocument::Node& array, std::uint32_t elements, int last) {
    return elements ? array.count == elements : array.count > std::uint32_t(last);
}

// The text of element `position`, or none for a null token or a value that
// is no string.
std::optional<std::u16string> TextAt(PlistDocument& doc, const PlistDocument::Node& array, int position) {
    if (position < 0) return std::nullopt;
    const PlistDocument::Node node = doc.ElementAt(array, std::uint32_t(position));
    if (!PlistDocument::IsText(node) || IsNullToken(doc, node)) return std::nullopt;
    return doc.Text(node);
}

// ---------------------------------------------------------------- headers

// The headers of "__hhaa__"'s text: after the first blank line, base64 of a
// property list whose top dictionary maps each name to an array of its
// values (or one value). False when it is not of that form.
bool ReadHhaa(std::u16string_view text, std::vector<HeaderField>& headers) {
    std::size_t start = text.find(u"\r\n\r\n");
    std::size_t skip = 4;
    if (start == std::u16string_view::npos) {
        start = text.find(u"\n\n");
        skip = 2;
    }
    if (start == std::u16string_view::npos) return false;
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(text.substr(start + skip), bytes) || bytes.size() > UINT32_MAX) return false;
    PlistDocument doc;
    if (!doc.Open(bytes.data(), std::uint32_t(bytes.size()))) return false;
    const PlistDocument::Node top = doc.Top();
    if (top.kind != kPlistDictionary) return false;
    std::vector<HeaderField> found;
    for (std::uint32_t i = 0; i < top.count; ++i) {
        const PlistDocument::Node key = doc.KeyAt(top, i);
        const PlistDocument::Node value = doc.ValueAt(top, i);
        if (doc.budgetSpent()) return false;
        if (!PlistDocument::IsText(key)) return false;
        std::u16string name = doc.Text(key);
        if (PlistDocument::IsText(value)) {
            found.push_back({name, doc.Text(value)});
        } else if (value.kind == kPlistArray) {
            for (std::uint32_t k = 0; k < value.count; ++k) {
                const PlistDocument::Node one = doc.ElementAt(value, k);
                if (!PlistDocument::IsText(one)) return false;
                found.push_back({name, doc.Text(one)});
            }
        } else {
            return false;
        }
    }
    if (doc.budgetSpent()) return false;
    headers = std::move(found);
    return true;
}

// The header fields of the dictionary at `position` (see ReadHeaderList in
// the header); false when that element is no dictionary.
bool ReadHeaders(PlistDocument& doc, const PlistDocument::Node& array, int position,
                 std::vector<HeaderField>& headers) {
    headers.clear();
    const PlistDocument::Node dictionary = doc.ElementAt(array, std::uint32_t(position));
    if (dictionary.kind != kPlistDictionary) return false;
    std::u16string hhaa;
    bool hasHhaa = false;
    for (std::uint32_t i = 0; i < dictionary.count; ++i) {
        const PlistDocument::Node key = doc.KeyAt(dictionary, i);
        const PlistDocument::Node value = doc.ValueAt(dictionary, i);
        if (doc.budgetSpent()) break;
        if (!PlistDocument::IsText(key)) continue;
        std::u16string name = doc.Text(key);
        if (name == kHhaaKey) {
            if (!hasHhaa && PlistDocument::IsText(value)) {
                hhaa = doc.Text(value);
                hasHhaa = true;
            }
            continue;
        }
        if (PlistDocument::IsText(value)) headers.push_back({std::move(name), doc.Text(value)});
    }
    if (hasHhaa) ReadHhaa(hhaa, headers);   // replaces the pairs only when it decodes
    return true;
}

}  // namespace

void EntryDetails::Clear() { *this = EntryDetails(); }

bool ReadRequestDetails(const void* blob, std::uint32_t bytes, EntryDetails& details) {
    PlistDocument doc;
    std::int64_t version = 0;
    PlistDocument::Node array;
    if (!OpenObject(doc, blob, bytes, version, array)) return false;
    details.requestVersion = version;
    for (const RequestLayout& layout : kRequestLayouts) {
        if (layout.version != version) continue;
        const int last = layout.body > layout.headers ? layout.body : layout.headers;
        if (!LengthFits(array, layout.elements, last)) return false;
        // The shape: the method is a string and the headers a dictionary (or
        // the null token where a request has none).
        const PlistDocument::Node method = doc.ElementAt(array, std::uint32_t(layout.method));
        const PlistDocument::Node headers = doc.ElementAt(array, std::uint32_t(layout.headers));
        if (!PlistDocument::IsText(method)) return false;
        if (headers.kind != kPlistDictionary && !IsNullToken(doc, headers)) return false;
        details.requestLayoutKnown = true;
        details.method = TextAt(doc, array, layout.method);
        ReadHeaders(doc, array, layout.headers, details.requestHeaders);
        double timeout = 0;
        if (PlistDocument::Number(doc.ElementAt(array, std::uint32_t(layout.timeout)), timeout) &&
            std::isfinite(timeout))
            details.timeout = timeout;
        if (layout.body >= 0) {
            const PlistDocument::Node chunks = doc.ElementAt(array, std::uint32_t(layout.body));
            if (chunks.kind == kPlistArray) {
                std::vector<unsigned char> body;
                for (std::uint32_t i = 0; i < chunks.count; ++i) {
                    const PlistDocument::Node chunk = doc.ElementAt(chunks, i);
                    if (chunk.kind != kPlistData) continue;
                    body.insert(body.end(), chunk.payload, chunk.payload + chunk.count);
                }
                if (!doc.budgetSpent()) details.requestBody = std::move(body);
            } else if (chunks.kind == kPlistData) {
                details.requestBody = PlistDocument::Bytes(chunks);
            }
        }
        return true;
    }
    return false;
}

bool ReadResponseDetails(const void* blob, std::uint32_t bytes, EntryDetails& details) {
    PlistDocument doc;
    std::int64_t version = 0;
    PlistDocument::Node array;
    if (!OpenObject(doc, blob, bytes, version, array)) return false;
    details.responseVersion = version;
    for (const ResponseLayout& layout : kResponseLayouts) {
        if (layout.version != version) continue;
        if (!LengthFits(array, layout.elements, layout.mimeType)) return false;
        std::int64_t status = 0;
        const PlistDocument::Node statusNode = doc.ElementAt(array, std::uint32_t(layout.status));
        const PlistDocument::Node headers = doc.ElementAt(array, std::uint32_t(layout.headers));
        if (!PlistDocument::Integer(statusNode, status)) return false;
        if (headers.kind != kPlistDictionary && !IsNullToken(doc, headers)) return false;
        details.responseLayoutKnown = true;
        details.status = status;
        ReadHeaders(doc, array, layout.headers, details.responseHeaders);
        double seconds = 0;
        std::int64_t stamp = 0;
        if (PlistDocument::Number(doc.ElementAt(array, std::uint32_t(layout.time)), seconds) &&
            StampFromReferenceSeconds(seconds, stamp))
            details.responseTime = stamp;
        std::int64_t expected = 0;
        if (PlistDocument::Integer(doc.ElementAt(array, std::uint32_t(layout.expectedLength)), expected))
            details.expectedLength = expected;
        details.mimeType = TextAt(doc, array, layout.mimeType);
        return true;
    }
    return false;
}

bool ParseCachedAt(std::u16string_view text, std::int64_t& stamp) {
    // "YYYY-MM-DD HH:MM:SS", perhaps with a fraction of a second after it.
    if (text.size() < 19) return false;
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    for (std::size_t i = 0; i < 19; ++i) {
        const char16_t c = text[i];
        if (kShape[i] == 'd' ? (c < u'0' || c > u'9') : (c != char16_t(kShape[i]) && !(i == 10 && c == u'T')))
            return false;
    }
    if (text.size() > 19 && text[19] != u'.' && text[19] != u'Z') return false;
    auto number = [&text](std::size_t at, std::size_t digits) {
        unsigned value = 0;
        for (std::size_t i = 0; i < digits; ++i) value = value * 10 + unsigned(text[at + i] - u'0');
        return std::uint16_t(value);
    };
    platform::SystemTime time;
    time.year = number(0, 4);
    time.month = number(5, 2);
    time.day = number(8, 2);
    time.hour = number(11, 2);
    time.minute = number(14, 2);
    time.second = number(17, 2);
    return platform::SystemTimeToStamp(time, stamp);
}

bool StampFromReferenceSeconds(double seconds, std::int64_t& stamp) {
    // 1 January 2001 counted from 1 January 1601, in seconds.
    constexpr double kReferenceFrom1601 = 12622780800.0;
    if (!std::isfinite(seconds)) return false;
    const double from1601 = seconds + kReferenceFrom1601;
    // Up to the end of 30827, as far as broken-down times go.
    constexpr double kLast = 910692730085.0;
    if (from1601 < 0 || from1601 > kLast) return false;
    stamp = std::int64_t(std::floor(from1601)) * platform::kTicksPerSecond;
    return stamp != 0;
}

std::u16string IsoUtcText(std::int64_t stamp) {
    platform::SystemTime t;
    if (stamp <= 0 || !platform::StampToSystemTime(stamp, t)) return {};
    std::u16string text(u"0000-00-00T00:00:00Z");
    auto put = [&text](std::size_t at, unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + std::size_t(i)] = char16_t(u'0' + value % 10);
    };
    put(0, t.year, 4);
    put(5, t.month, 2);
    put(8, t.day, 2);
    put(11, t.hour, 2);
    put(14, t.minute, 2);
    put(17, t.second, 2);
    return text;
}

std::u16string_view HeaderValue(const std::vector<HeaderField>& headers, std::u16string_view name) {
    for (const HeaderField& h : headers)
        if (platform::EqualsIgnoreAsciiCase(h.name, name)) return h.value;
    return {};
}

std::u16string JoinHeaders(const std::vector<HeaderField>& headers) {
    std::u16string line;
    for (const HeaderField& field : headers) {
        if (!line.empty()) line += u"; ";
        line += field.name;
        line += u": ";
        line += field.value;
    }
    return line;
}

const char16_t* BodyLocationName(BodyLocation location) {
    switch (location) {
    case BodyLocation::Inline: return u"inline";
    case BodyLocation::File: return u"file";
    case BodyLocation::Missing: return u"missing";
    case BodyLocation::None: break;
    }
    return u"none";
}

namespace {

bool StartsWith(const unsigned char* bytes, std::size_t count, std::string_view prefix, std::size_t at = 0) {
    return count >= at + prefix.size() && std::memcmp(bytes + at, prefix.data(), prefix.size()) == 0;
}

// Whether the bytes start with `tag` after white space, letters compared A-Z folded.
bool StartsWithTag(const unsigned char* bytes, std::size_t count, std::string_view tag) {
    std::size_t at = 0;
    if (StartsWith(bytes, count, "\xEF\xBB\xBF")) at = 3;
    while (at < count && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    if (count - at < tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        unsigned char c = bytes[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(tag[i])) return false;
    }
    return true;
}

// Whether the bytes read as UTF-8 text: no NUL, no control character but
// white space, every sequence well formed (one cut at the end allowed).
bool LooksLikeUtf8Text(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
            if (c == 0x7F) return false;
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || c > 0xF4) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= count) return true;   // cut at the end of what was read
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

const char16_t* SniffMimeType(const unsigned char* b, std::size_t n) {
    if (!b || n == 0) return u"application/octet-stream";
    struct Signature {
        std::string_view bytes;
        std::size_t at;
        const char16_t* type;
    };
    static const Signature kSignatures[] = {
        {"\x89PNG\r\n\x1A\n", 0, u"image/png"},
        {"\xFF\xD8\xFF", 0, u"image/jpeg"},
        {"GIF87a", 0, u"image/gif"},
        {"GIF89a", 0, u"image/gif"},
        {"WEBP", 8, u"image/webp"},   // after "RIFF" and a size, checked below
        {std::string_view("\x00\x00\x01\x00", 4), 0, u"image/x-icon"},
        {"ftypavif", 4, u"image/avif"},
        {"ftypheic", 4, u"image/heic"},
        {"ftyp", 4, u"video/mp4"},
        {"wOFF", 0, u"font/woff"},
        {"wOF2", 0, u"font/woff2"},
        {std::string_view("\x00\x01\x00\x00\x00", 5), 0, u"font/ttf"},
        {"OTTO", 0, u"font/otf"},
        {"%PDF-", 0, u"application/pdf"},
        {"\x1F\x8B", 0, u"application/gzip"},
        {"PK\x03\x04", 0, u"application/zip"},
        {"bplist00", 0, u"application/x-bplist"},
        {std::string_view("\x00" "asm", 4), 0, u"application/wasm"},
        {"ID3", 0, u"audio/mpeg"},
        {"OggS", 0, u"audio/ogg"},
        {"\x1A\x45\xDF\xA3", 0, u"video/webm"},
    };
    for (const Signature& s : kSignatures) {
        if (!StartsWith(b, n, s.bytes, s.at)) continue;
        if (s.at == 8 && !StartsWith(b, n, "RIFF")) continue;
        return s.type;
    }
    // "BM", the file's size, then four reserved bytes that are 0 (which no text has).
    if (n >= 14 && b[0] == 'B' && b[1] == 'M' && b[6] == 0 && b[7] == 0 && b[8] == 0 && b[9] == 0) return u"image/bmp";
    if (StartsWithTag(b, n, "<!doctype html") || StartsWithTag(b, n, "<html") || StartsWithTag(b, n, "<head") ||
        StartsWithTag(b, n, "<body"))
        return u"text/html";
    if (StartsWithTag(b, n, "<svg")) return u"image/svg+xml";
    if (StartsWithTag(b, n, "<?xml")) return u"application/xml";
    if (!LooksLikeUtf8Text(b, n)) return u"application/octet-stream";
    if (StartsWithTag(b, n, "{") || StartsWithTag(b, n, "[")) return u"application/json";
    return u"text/plain";
}
