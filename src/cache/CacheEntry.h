#pragma once
// Everything kept of one row of the cache database after decoding: the URL,
// seven header texts, three header times and the entry number. The texts
// live in the entry's own pool; an index of -1 means the value never arrived.

#include <cstdint>
#include <string_view>

#include "base/StringPool.h"
#include "cache/EntrySource.h"

struct EntryDetails;

struct CacheEntry {
    CacheEntry() = default;
    CacheEntry(const CacheEntry&) = delete;
    CacheEntry& operator=(const CacheEntry&) = delete;

    // The text of a field index: null for -1 (absent).
    const char16_t* text(std::int32_t index) const { return strings.get(index); }
    // The same text with its length from the pool; for -1 an empty view
    // whose data() is null, so an absent text stays apart from an empty one.
    std::u16string_view view(std::int32_t index) const {
        const char16_t* t = strings.get(index);
        return t ? std::u16string_view(t, std::size_t(strings.lengthOf(index))) : std::u16string_view();
    }
    // Back to a fresh entry: pool cleared, indexes -1, times 0, entryId -1.
    void Reset();
    // The same, but the pool keeps its storage for the next row.
    void Reuse();

    StringPool strings;
    std::int32_t url = -1;
    std::int32_t server = -1;
    std::int32_t contentType = -1;
    std::int32_t contentLength = -1;
    std::int32_t contentEncoding = -1;
    std::int32_t referer = -1;
    std::int32_t etag = -1;
    std::int32_t cacheControl = -1;
    std::int32_t entryId = -1;            // column entry_ID, set by the scan
    std::int64_t serverTime = 0;          // Date header; 100-ns units since 1601 UTC, 0 = none
    std::int64_t expiresTime = 0;         // Expires header
    std::int64_t lastModifiedTime = 0;    // Last-Modified header
    EntrySource source = EntrySource::Main;   // where the row came from
    // The database state the row was read from, as the sink numbers them
    // (CacheEntrySink::StateOf): 0 for the current state.
    std::uint16_t state = 0;
    // Every other field, when the scan was asked for them (valid, like the
    // texts, only while the entry is handed over; the receiver may move their
    // contents away, the scan fills them anew for the next row); null otherwise.
    EntryDetails* details = nullptr;
};
