/*
 * Writes entries as JSON Lines and as an HAR log. Each record is built in a static UTF-8 string
 * and passed to the ReportOutput in one Append followed by EndRecord. Both record writers get an
 * EntryRecord through the list's EntryRecordSource interface. They fall back to empty EntryDetails
 * when the record has none, then write fields with Key and a set of null-aware value writers.
 * AppendJsonString does all text escaping and the UTF-16 to UTF-8 conversion. An HAR file needs
 * WriteHarStart, then WriteHarEntry per item, then WriteHarEnd; the start resets
 * output.formatRecords, which the entry writer counts to place commas between entries.
 */
#include "report/JsonReport.h"

#include <cstdio>
#include <cstring>

#include "Limits.h"
#include "base/Base64.h"
#include "platform/Text.h"
#include "report/EntryRecord.h"
#include "resources/ProgramVersion.h"

namespace {

// Encodes one code point as one to four bytes chosen by its range; its only caller passes combined
// pairs or U+FFFD, never a surrogate. Example: U+00E9 is below 0x800, so it becomes 0xC0|0x03 =
// 0xC3 then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Keeps only the low byte of each UTF-16 unit and escapes nothing; here it writes ISO times,
// EntrySourceName and BodyLocationName results and the program version.
void AppendAscii(std::string& out, std::u16string_view text) {
    for (char16_t c : text) out += char(c);
}

// `"key":` after a comma unless it is the object's first.
void Key(std::string& out, const char* key) {
    // Relies on out never being empty: every record starts with '{', and a nested object opened
    // with '{' lets its first key skip the comma too.
    if (out.back() != '{') out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void Null(std::string& out) { out += "null"; }

// An absent value is a view with null data and becomes null, while an empty view with non-null
// data becomes "".
void TextOrNull(std::string& out, std::u16string_view text) {
    if (text.data())
        AppendJsonString(out, text);
    else
        Null(out);
}

void OptionalText(std::string& out, const std::optional<std::u16string>& text) {
    if (text)
        AppendJsonString(out, *text);
    else
        Null(out);
}

// The number goes in unquoted, in the form std::to_string gives for its type.
template <typename Number>
void OptionalNumber(std::string& out, const std::optional<Number>& value) {
    if (value)
        out += std::to_string(*value);
    else
        Null(out);
}

// IsoUtcText gives an empty text for a stamp it cannot show, which is written as null; otherwise
// the text is quoted without escaping.
void TimeOrNull(std::string& out, std::int64_t stamp) {
    const std::u16string iso = IsoUtcText(stamp);
    if (iso.empty()) {
        Null(out);
        return;
    }
    out += '"';
    AppendAscii(out, iso);
    out += '"';
}

// A JSON array of header fields, each written as `open` name `between` value
// `close`: [name,value] pairs in JSON Lines, {"name":..,"value":..} in HAR.
void HeaderList(std::string& out, const std::vector<HeaderField>& headers, const char* open, const char* between,
                const char* close) {
    out += '[';
    // Example: two headers with the JSON Lines delimiters give [["a","1"],["b","2"]]; no headers
    // give [].
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i) out += ',';
        out += open;
        AppendJsonString(out, headers[i].name);
        out += between;
        AppendJsonString(out, headers[i].value);
        out += close;
    }
    out += ']';
}

void HeaderPairs(std::string& out, const std::vector<HeaderField>& headers) { HeaderList(out, headers, "[", ",", "]"); }

// The record of `item`, when the list offers records.
bool RecordOf(ItemList& list, const ListItem* item, EntryRecord& record, EntryRecordSource*& source,
              EntryDetailLevel wanted) {
    // Records come only from a list that also derives from EntryRecordSource; otherwise source is
    // null and the result is false. source is set on both paths so WriteHarEntry can later read
    // the body through it.
    source = dynamic_cast<EntryRecordSource*>(&list);
    return source && source->EntryRecordOf(item, record, wanted);
}

// The value EndRecord returns is what both record writers return.
bool Emit(ReportOutput& output, const std::string& out) {
    output.Append(out.data(), out.size());
    return output.EndRecord();
}

// Default-constructed details read when a record carries none, so field access below needs no null
// checks.
const EntryDetails kNoDetails;

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of printable ASCII that needs no escape goes in at once.
        std::size_t run = i;
        // The run stops at controls, DEL, non-ASCII units, quote and backslash; those are handled
        // one at a time below.
        while (run < text.size() && text[run] >= 0x20 && text[run] < 0x7F && text[run] != u'"' && text[run] != u'\\')
            ++run;
        if (run > i) {
            const std::size_t at = out.size();
            // Grows out once for the whole run and fills it by index rather than appending per
            // character.
            out.resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k) out[at + (k - i)] = char(text[k]);
            i = run;
            // When the run reaches the end of the text, the break keeps the code below from
            // reading past it.
            if (i == text.size()) break;
        }
        std::uint32_t c = text[i];
        // A high surrogate followed by a low one forms one code point: for D83D DE00, 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and i steps over the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;   // a lone surrogate has no UTF-8 form
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
                out += "\\u";
                out += kHex[(c >> 12) & 15];
                out += kHex[(c >> 8) & 15];
                out += kHex[(c >> 4) & 15];
                out += kHex[c & 15];
            } else {
                AppendUtf8(out, c);
            }
        }
    }
    out += '"';
}

// Asks for Fingerprint-level details and returns false without writing when the list gives no
// record. Every key is always written in a fixed order, null standing for an absent value, and the
// line ends in a line feed.
bool WriteJsonLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    EntryRecord r;
    EntryRecordSource* source = nullptr;
    if (!RecordOf(list, item, r, source, EntryDetailLevel::Fingerprint)) return false;
    const EntryDetails& d = r.details ? *r.details : kNoDetails;
    // Being static, its capacity is reused from record to record; assign clears the previous
    // contents.
    static std::string out;   // one thread writes reports
    out.assign("{");
    Key(out, "entry_id");
    if (r.entryId >= 0)
        out += std::to_string(r.entryId);
    else
        Null(out);   // a body file without a row
    Key(out, "source");
    if (r.source) {
        out += '"';
        AppendAscii(out, EntrySourceName(*r.source));
        out += '"';
    } else {
        Null(out);
    }
    Key(out, "url");
    TextOrNull(out, r.url);
    Key(out, "filename");
    TextOrNull(out, r.fileName);
    Key(out, "cached_at");
    TimeOrNull(out, d.cachedAtTime);
    Key(out, "method");
    OptionalText(out, d.method);
    Key(out, "status");
    OptionalNumber(out, d.status);
    Key(out, "request_headers");
    HeaderPairs(out, d.requestHeaders);
    Key(out, "response_headers");
    HeaderPairs(out, d.responseHeaders);
    Key(out, "request_body_base64");
    // The request body goes in as base64 so that any bytes survive; an absent body is null.
    if (d.requestBody) {
        out += '"';
        AppendBase64(d.requestBody->data(), d.requestBody->size(), out);
        out += '"';
    } else {
        Null(out);
    }
    Key(out, "content_type");
    TextOrNull(out, r.contentType);
    Key(out, "content_length");
    OptionalNumber(out, r.contentLength);
    Key(out, "server");
    TextOrNull(out, r.server);
    Key(out, "server_time");
    TimeOrNull(out, r.serverTime);
    Key(out, "expires");
    TimeOrNull(out, r.expiresTime);
    Key(out, "last_modified");
    TimeOrNull(out, r.lastModifiedTime);
    Key(out, "content_encoding");
    TextOrNull(out, r.contentEncoding);
    Key(out, "referrer");
    TextOrNull(out, r.referrer);
    Key(out, "etag");
    TextOrNull(out, r.etag);
    Key(out, "cache_control");
    TextOrNull(out, r.cacheControl);
    Key(out, "storage_policy");
    OptionalNumber(out, d.storagePolicy);
    Key(out, "partition");
    OptionalText(out, d.partition);
    Key(out, "response_time");
    TimeOrNull(out, d.responseTime);
    Key(out, "body");
    // body is a nested object whose first key is written inline, so Key's comma rule holds for the
    // keys after it.
    out += "{\"location\":\"";
    AppendAscii(out, BodyLocationName(d.bodyLocation));
    out += '"';
    Key(out, "file");
    // Only a body stored in a file, or one whose file is missing, has a file name to report.
    if (d.bodyLocation == BodyLocation::File || d.bodyLocation == BodyLocation::Missing)
        AppendJsonString(out, d.bodyFile);
    else
        Null(out);
    Key(out, "size");
    OptionalNumber(out, d.bodySize);
    Key(out, "sha256");
    // An empty digest is written as null; otherwise its text is inserted without escaping.
    if (d.bodySha256.empty()) {
        Null(out);
    } else {
        out += '"';
        out += d.bodySha256;
        out += '"';
    }
    // Closes the body object, then the record object, then the line.
    out += "}}\n";
    return Emit(output, out);
}

// ---------------------------------------------------------------- HAR

namespace {

// Whether a body of this MIME type is shown as text when it is valid UTF-8.
bool IsTextType(std::u16string_view mime) {
    // Case-insensitive prefix test: only the MIME text is lowered, so every prefix must be given
    // in lower case.
    auto starts = [&mime](std::u16string_view prefix) {
        if (mime.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char16_t c = mime[i];
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (starts(u"text/")) return true;
    for (std::u16string_view t : {u"application/json", u"application/javascript", u"application/xml",
                                  u"application/xhtml+xml", u"image/svg+xml", u"application/x-javascript"})
        if (starts(t)) return true;
    // Structured-syntax suffixes anywhere in the type also count, such as application/ld+json;
    // this search is case-sensitive.
    return mime.find(u"+json") != std::u16string_view::npos || mime.find(u"+xml") != std::u16string_view::npos;
}

// Whether `bytes` are valid UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::vector<unsigned char>& bytes) {
    // The lead byte sets how many continuation bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx
    // three; a stray continuation byte or a lead of 0xF8 or above fails.
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = bytes[i];
        std::size_t more = 0;
        std::uint32_t cp = c;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c >> 5) == 6) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Fails when fewer than `more` bytes remain after the lead byte.
        if (bytes.size() - i <= more) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (bytes[i + k] & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms by the least value each length may hold: C0 80 decodes to 0,
        // below the 0x80 that two bytes need. Values past U+10FFFF and surrogates fail too.
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

void HarHeaders(std::string& out, const std::vector<HeaderField>& headers) {
    HeaderList(out, headers, "{\"name\":", ",\"value\":", "}");
}

// The HAR time of a stamp: ISO 8601 with milliseconds.
void HarTime(std::string& out, std::int64_t stamp) {
    // A stamp IsoUtcText cannot show becomes the epoch, because startedDateTime is always written
    // as a date, never null.
    std::u16string iso = IsoUtcText(stamp);
    if (iso.empty()) iso = u"1970-01-01T00:00:00Z";
    out += '"';
    // Takes off the last character and appends .000Z, so a text ending in seconds and Z gains zero
    // milliseconds.
    AppendAscii(out, std::u16string_view(iso).substr(0, iso.size() - 1));
    out += ".000Z\"";
}

// A URL as the URI HAR asks for: every byte of its UTF-8 that a URI cannot
// hold as it is (controls, space, quotes, backslash, characters beyond
// ASCII, a '%' that starts no escape) percent-encoded; the rest unchanged.
// The URL as stored stays in the JSON Lines export.
void HarUrl(std::string& out, std::u16string_view url) {
    static const char kHex[] = "0123456789ABCDEF";
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    // Works on UTF-8 bytes, so a non-ASCII character becomes one escape per byte: é is C3 A9 and
    // is written %C3%A9.
    const std::string bytes = platform::WideToUtf8(url);
    out += '"';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=", c)) ||
                          (c == '%' && i + 2 < bytes.size() && isHex(bytes[i + 1]) && isHex(bytes[i + 2]));
        if (kept) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out += '"';
}

}  // namespace

// Resets formatRecords, which WriteHarEntry uses to tell the first entry from the rest; the
// entries array opened here is closed by WriteHarEnd.
void WriteHarStart(ItemList&, ReportOutput& output, ReportFormat) {
    output.formatRecords = 0;
    std::string out = "{\"log\":{\"version\":\"1.2\",\"creator\":{\"name\":\"Drovemark\",\"version\":\"";
    AppendAscii(out, kProgramVersion);
    out += "\"},\"entries\":[\n";
    output.Append(out.data(), out.size());
}

// Needs Fields-level details. When RecordOf succeeds, source is non-null, which the body read
// below depends on.
bool WriteHarEntry(ItemList& list, ReportOutput& output, const ListItem* item) {
    EntryRecord r;
    EntryRecordSource* source = nullptr;
    if (!RecordOf(list, item, r, source, EntryDetailLevel::Fields)) return false;
    const EntryDetails& d = r.details ? *r.details : kNoDetails;
    static std::string out;   // one thread writes reports
    // The first entry opens with { and later ones with ,\n{. An item that fails in RecordOf
    // returns before this line and does not advance the count.
    out.assign(output.formatRecords++ ? ",\n{" : "{");
    Key(out, "startedDateTime");
    // Uses the cache time, or the response time when the cache time is zero.
    HarTime(out, d.cachedAtTime ? d.cachedAtTime : d.responseTime);
    Key(out, "time");
    // time is always 0, as are the send, wait and receive timings further down.
    out += "0";
    // The request.
    Key(out, "request");
    out += "{\"method\":";
    // An unknown method is written as GET.
    AppendJsonString(out, d.method ? std::u16string_view(*d.method) : std::u16string_view(u"GET"));
    Key(out, "url");
    HarUrl(out, r.url.data() ? r.url : u"");
    out += ",\"httpVersion\":\"\",\"cookies\":[],\"headers\":";
    HarHeaders(out, d.requestHeaders);
    out += ",\"queryString\":[],\"headersSize\":-1";
    Key(out, "bodySize");
    // bodySize is the request body's byte count, or 0 without one; the body goes into postData as
    // base64, marked by its comment.
    out += d.requestBody ? std::to_string(d.requestBody->size()) : "0";
    if (d.requestBody) {
        out += ",\"postData\":{\"mimeType\":\"application/octet-stream\",\"text\":\"";
        AppendBase64(d.requestBody->data(), d.requestBody->size(), out);
        out += "\",\"comment\":\"base64\"}";
    }
    out += '}';
    // The response, with its body.
    Key(out, "response");
    out += "{\"status\":";
    // An unknown status is written as 0.
    out += d.status ? std::to_string(*d.status) : "0";
    out += ",\"statusText\":\"\",\"httpVersion\":\"\",\"cookies\":[],\"headers\":";
    HarHeaders(out, d.responseHeaders);
    out += ",\"content\":{\"size\":";
    out += d.bodySize ? std::to_string(*d.bodySize) : "0";
    Key(out, "mimeType");
    // The MIME type from the details wins over the record's content type; with neither, it is
    // empty.
    const std::u16string_view mime =
        d.mimeType ? std::u16string_view(*d.mimeType) : (r.contentType.data() ? r.contentType : u"");
    AppendJsonString(out, mime);
    std::vector<unsigned char> body;
    // The body is read up to limits::kExportBodyMaxBytes. It is kept as a JSON string only when
    // the MIME type is textual and the bytes are valid UTF-8; otherwise it is base64 with encoding
    // set.
    if (d.bodyLocation != BodyLocation::None && source->EntryBodyOf(item, limits::kExportBodyMaxBytes, body)) {
        Key(out, "text");
        if (IsTextType(mime) && IsUtf8(body)) {
            AppendJsonString(out, platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())));
        } else {
            out += '"';
            AppendBase64(body.data(), body.size(), out);
            out += "\",\"encoding\":\"base64\"";
        }
    } else if (d.bodyLocation != BodyLocation::None) {
        // A body that exists but cannot be read gets a comment instead of text.
        out += ",\"comment\":\"the body could not be read\"";
    }
    // Closes content and then response; the response's headersSize and bodySize are written as -1.
    out += "},\"redirectURL\":\"\",\"headersSize\":-1,\"bodySize\":-1}";
    out += ",\"cache\":{},\"timings\":{\"send\":0,\"wait\":0,\"receive\":0}";
    Key(out, "comment");
    out += "\"entry ";
    // Names the entry by its entryId, as in "entry 42".
    out += std::to_string(r.entryId);
    out += "\"}";
    return Emit(output, out);
}

// Closes the entries array and both enclosing objects; sizeof - 1 leaves out the terminating zero.
void WriteHarEnd(ItemList&, ReportOutput& output, ReportFormat) {
    static const char kEnd[] = "\n]}}\n";
    output.Append(kEnd, sizeof kEnd - 1);
}
