/*
 * Builds the details pane's text for one cache entry and reads the body that text shows.
 * ReadPaneBody reads the start of the stored body through the sink. It takes the Content-Encoding
 * and MIME type from the loaded details when there are any, else from the row, and passes them to
 * ViewBody. EntryPaneText then writes the request, the response, the row's fields and BodySection
 * from the record and that PaneBody. Each value from the record is passed through EscapeControls
 * before it joins a line.
 */
#include "report/EntryText.h"

#include "Limits.h"
#include "cache/EntryDetails.h"
#include "platform/Text.h"

namespace {

std::u16string Number(std::uint64_t value) { return platform::DecimalText((long long)value); }

void Line(std::u16string& out, std::u16string_view text) {
    out += text;
    out += u'\n';
}

// Name and value are escaped separately, so neither can add a line break. Headers keep the order
// the list holds them in.
void Headers(std::u16string& out, const std::vector<HeaderField>& headers) {
    for (const HeaderField& h : headers) {
        out += EscapeControls(h.name);
        out += u": ";
        out += EscapeControls(h.value);
        out += u'\n';
    }
}

std::u16string OptionalNumber(const std::optional<std::int64_t>& value) {
    return value ? platform::DecimalText((long long)*value) : std::u16string(u"(none)");
}

// With a body file "f" and a bodySize of 1234 this gives the location's name, then " f, 1234
// bytes"; either part is left out when it is absent.
std::u16string BodyPlace(const EntryDetails& d) {
    std::u16string text = BodyLocationName(d.bodyLocation);
    if (!d.bodyFile.empty()) text += u" " + EscapeControls(d.bodyFile);
    if (d.bodySize) text += u", " + Number(*d.bodySize) + u" bytes";
    return text;
}

// "Body (...)" and the lines on its encoding and its cut.
void BodySection(std::u16string& out, const EntryDetails* d, const PaneBody& body) {
    const BodyView& view = body.view;
    // An unread body is worded by the details. A missing details record counts as no body, just as
    // BodyLocation::None does.
    if (!body.read) {
        const bool none = !d || d->bodyLocation == BodyLocation::None;
        Line(out, none ? u"Body: none" : u"Body: could not be read");
        return;
    }
    std::u16string how;
    switch (view.shape) {
        case BodyShape::Empty: how = u"empty"; break;
        case BodyShape::Text: how = std::u16string(u"text, ") + view.textCoding; break;
        case BodyShape::Hex: how = u"hex"; break;
    }
    // A generic "image" gives e.g. "image, text, UTF-8"; a sniffed "PNG" gives "image PNG, hex".
    if (!view.image.empty()) how = (view.image == u"image" ? u"image, " : u"image " + view.image + u", ") + how;
    Line(out, u"Body (" + how + u"): " + Number(body.fullBytes) + u" bytes stored");
    if (!view.encodingNote.empty()) Line(out, u"Content-Encoding: " + view.encodingNote);
    if (view.cut) {
        // The count shown is of the bytes in the view, which may be inflated bytes. The closing
        // figure is the stored size.
        std::u16string cut = u"Cut: only the first " + Number(view.bytes.size()) + u" bytes";
        if (view.inflated) cut += u" inflated";
        cut += u" are shown, of a body of " + Number(body.fullBytes) + u" bytes stored";
        Line(out, cut);
    }
    // Only a hex dump is capped here. The early return keeps BodyText from dumping every byte;
    // text is shown whole.
    if (view.shape == BodyShape::Hex && view.bytes.size() > limits::kPaneHexDumpBytes) {
        Line(out, u"Hex dump: only the first " + Number(limits::kPaneHexDumpBytes) + u" bytes");
        out += u'\n';
        out += HexDump(view.bytes.data(), limits::kPaneHexDumpBytes);
        return;
    }
    out += u'\n';
    out += BodyText(view);
}

}  // namespace

std::u16string EntryPaneText(const EntryRecord& record, const PaneBody& body) {
    std::u16string out;
    const EntryDetails* d = record.details;
    // "GET" stands in when the details name no method or there are no details at all.
    const std::u16string method = d && d->method ? EscapeControls(*d->method) : std::u16string(u"GET");
    Line(out, method + u" " + EscapeControls(record.url));
    if (d) Headers(out, d->requestHeaders);
    out += u'\n';
    if (d) {
        Line(out, u"HTTP " + (d->status ? platform::DecimalText((long long)*d->status) : std::u16string(u"(no status)")));
        Headers(out, d->responseHeaders);
    } else {
        Line(out, u"(the entry's details could not be read)");
    }
    out += u'\n';
    // A negative ID, such as the default -1, leaves the line out.
    if (record.entryId >= 0) Line(out, u"Entry ID: " + platform::DecimalText(record.entryId));
    if (record.source) Line(out, u"Source: " + std::u16string(EntrySourceDescription(*record.source)));
    if (d) {
        // When the stamp gives no ISO text, the stored cachedAt text is shown escaped, or "(none)"
        // when there is none.
        std::u16string cachedAt = IsoUtcText(d->cachedAtTime);
        if (cachedAt.empty()) cachedAt = d->cachedAt ? EscapeControls(*d->cachedAt) : std::u16string(u"(none)");
        Line(out, u"Cached at: " + cachedAt);
        Line(out, u"Storage policy: " + OptionalNumber(d->storagePolicy));
        Line(out, u"Partition: " + (d->partition ? EscapeControls(*d->partition) : std::u16string(u"(none)")));
        Line(out, u"Body kept: " + BodyPlace(*d));
    }
    out += u'\n';
    BodySection(out, d, body);
    return out;
}

PaneBody ReadPaneBody(CacheEntrySink& sink, const EntryRecord& record, std::uint64_t maxBytes) {
    PaneBody body;
    std::vector<unsigned char> stored;
    // On failure the PaneBody keeps read false, so BodySection reports no body or an unreadable
    // one.
    if (!sink.ReadBodyStart(record.entryId, maxBytes, stored, body.fullBytes, record.state)) return body;
    body.read = true;
    const EntryDetails* d = record.details;
    // The response headers are preferred when details were loaded; otherwise the row's own
    // Content-Encoding field is used.
    const std::u16string_view encoding = d ? HeaderValue(d->responseHeaders, u"Content-Encoding") : record.contentEncoding;
    std::u16string_view mime = d && d->mimeType ? std::u16string_view(*d->mimeType) : std::u16string_view();
    if (mime.empty()) mime = record.contentType;
    // With maxBytes 1000 and fullBytes 5000, stored holds the first 1000 bytes and ViewBody is
    // told they were cut.
    body.view = ViewBody(std::move(stored), body.fullBytes > maxBytes, encoding, mime, maxBytes);
    return body;
}
