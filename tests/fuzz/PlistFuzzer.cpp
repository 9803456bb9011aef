// Feeds arbitrary bytes to the property-list reader as one blob, through the
// decoder that sorts the pairs into a CacheEntry. Besides the sanitizers'
// checks, the walk's own promises must hold: dictionary begin and end
// balanced, one document end, every text terminated within its length. The
// same bytes are walked a second time with every object read and every
// payload copied: both walks must fill the same entry and fire the same
// checks. The readers of every field (cache/EntryDetails.h) read the same
// bytes as a request and as a response object, where they lie.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "cache/CacheEntryDecoder.h"
#include "cache/EntryDetails.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

class CheckingDecoder : public CacheEntryDecoder {
public:
    // `lean`: as the scan decodes; otherwise every object and payload is read.
    explicit CheckingDecoder(bool lean) {
        if (lean) return;
        walkPayloads = true;
        reportObjects = true;
        pairPayloads = true;
    }
    void OnDictionaryBegin() override { ++open; }
    void OnDictionaryEnd() override {
        Require(open > 0);
        --open;
    }
    void OnDocumentEnd() override {
        ++documentEnds;
        CacheEntryDecoder::OnDocumentEnd();
    }
    void OnKeyValue(const PlistObject& key, const PlistObject& value) override {
        Require(open == 1);
        Touch(key);
        Touch(value);
        CacheEntryDecoder::OnKeyValue(key, value);
    }
    void OnObject(const PlistObject& object) override {
        Require(open == 0);
        Touch(object);
        Require(object.refs.count <= object.refs.capacity);
    }

    int open = 0;
    int documentEnds = 0;

private:
    static void Touch(const PlistObject& object) {
        const char16_t* text = object.c_str();
        std::int32_t n = 0;
        while (text[n]) ++n;   // must stop inside the buffer
        Require(object.text.text == nullptr || n < object.text.capacity);
        if (object.bytes.size) Require(object.bytes.bytes != nullptr);
    }
};

bool SameText(const char16_t* a, const char16_t* b) {
    if (!a || !b) return a == b;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Walks the bytes where they lie, as the scan walks SQLite's blobs: a read
// past the blob is a read past libFuzzer's buffer.
bool Walk(CheckingDecoder& decoder, const std::uint8_t* data, std::size_t size) {
    const bool walked = decoder.WalkInPlace(data, std::uint32_t(size));
    Require(decoder.open == 0);
    Require(decoder.documentEnds == (walked ? 1 : 0));
    const CacheEntry& e = decoder.entry;
    for (std::int32_t index : {e.url, e.server, e.contentType, e.contentLength, e.contentEncoding, e.referer, e.etag,
                               e.cacheControl}) {
        Require(index >= -1 && index < e.strings.count);
        if (const char16_t* t = e.text(index))
            while (*t) ++t;
    }
    return walked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    CheckingDecoder lean(true);
    CheckingDecoder full(false);
    Require(Walk(lean, data, size) == Walk(full, data, size));
    Require(lean.checksFired == full.checksFired && lean.position == full.position);
    const CacheEntry& a = lean.entry;
    const CacheEntry& b = full.entry;
    Require(SameText(a.text(a.url), b.text(b.url)) && SameText(a.text(a.server), b.text(b.server)) &&
            SameText(a.text(a.contentType), b.text(b.contentType)) &&
            SameText(a.text(a.contentLength), b.text(b.contentLength)) &&
            SameText(a.text(a.contentEncoding), b.text(b.contentEncoding)) &&
            SameText(a.text(a.referer), b.text(b.referer)) && SameText(a.text(a.etag), b.text(b.etag)) &&
            SameText(a.text(a.cacheControl), b.text(b.cacheControl)));
    Require(a.serverTime == b.serverTime && a.expiresTime == b.expiresTime &&
            a.lastModifiedTime == b.lastModifiedTime);

    EntryDetails details;
    const bool request = ReadRequestDetails(data, std::uint32_t(size), details);
    const bool response = ReadResponseDetails(data, std::uint32_t(size), details);
    // A layout is known exactly when it was read, and a known request layout always has its method.
    Require(request == details.requestLayoutKnown && response == details.responseLayoutKnown);
    Require(!request || details.method.has_value());
    Require(!response || details.status.has_value());
    // Nothing read can be larger than the work the readers may spend on the blob.
    std::uint64_t characters = 0;
    for (const auto* list : {&details.requestHeaders, &details.responseHeaders})
        for (const HeaderField& field : *list) characters += field.name.size() + field.value.size();
    Require(characters <= std::uint64_t(size) * 12 * 3 + 4096);
    return 0;
}
