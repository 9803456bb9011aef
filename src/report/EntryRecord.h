#pragma once
// What the exports of whole entries (JSON Lines, HAR: report/JsonReport.h)
// read of an item: its list fields and every other field the scan read
// (cache/EntryDetails.h). A list whose items are cache entries offers them
// by deriving from EntryRecordSource; for any other list those formats
// write nothing.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cache/CacheDatabase.h"
#include "cache/EntrySource.h"
#include "cache/EntryDetails.h"
#include "itemlist/ListItem.h"

struct EntryRecord {
    std::int32_t entryId = -1;
    std::uint32_t state = 0;                    // the database state it was read from (CacheEntry::state)
    std::optional<EntrySource> source;          // where the row came from, when the load told it
    // A view whose data() is null: the value never arrived.
    std::u16string_view url, fileName, contentType, server, contentEncoding, referrer, etag, cacheControl;
    std::optional<std::int64_t> contentLength;
    std::int64_t serverTime = 0, expiresTime = 0, lastModifiedTime = 0;   // stamps, 0 = none
    const EntryDetails* details = nullptr;   // null when the load read no details
};

class EntryRecordSource {
public:
    // The record of `item`; false when it has none. Views and details stay
    // valid until the list changes. When the load read less of the item
    // than `wanted` asks for, its details are read now, and stay valid until
    // the next call.
    virtual bool EntryRecordOf(const ListItem* item, EntryRecord& record,
                               EntryDetailLevel wanted = EntryDetailLevel::None) = 0;
    // The body of `item` as stored (inline or in its file), at most
    // `maxBytes` of it; false when it has none or it cannot be read, or is
    // larger than `maxBytes`.
    virtual bool EntryBodyOf(const ListItem* item, std::uint64_t maxBytes, std::vector<unsigned char>& body) = 0;

protected:
    ~EntryRecordSource() = default;
};
