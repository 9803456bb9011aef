#pragma once
// CacheItem: one row of the cache list, a fixed-size record copied bytewise.
// It owns nothing: its texts are indexes into the two string pools of the
// CacheItemList (-1 = none), valid until the next load clears the pools.

#include <cstdint>
#include <string>
#include <string_view>

#include "cache/EntrySource.h"
#include "itemlist/ListItem.h"

// The names of the cache list's columns, by column number: the twelve it
// always had, then those of every other field of an entry, hidden until
// chosen. The columns themselves are defined in one table
// (cachelist/CacheColumns.h); a name is needed only where code names one.
enum CacheColumn : std::int32_t {
    kColumnFileName = 0,
    kColumnContentType = 1,
    kColumnUrl = 2,
    kColumnContentLength = 3,
    kColumnServer = 4,
    kColumnServerTime = 5,
    kColumnExpirationTime = 6,
    kColumnLastModifiedTime = 7,
    kColumnContentEncoding = 8,
    kColumnReferrer = 9,
    kColumnEtag = 10,
    kColumnCacheControl = 11,
    kColumnCachedAt = 12,
    kColumnStatus = 13,
    kColumnMethod = 14,
    kColumnResponseTime = 15,
    kColumnStoragePolicy = 16,
    kColumnPartition = 17,
    kColumnBodyLocation = 18,
    kColumnBodySize = 19,
    kColumnBodySha256 = 20,
    kColumnRequestHeaders = 21,
    kColumnResponseHeaders = 22,
    kColumnSource = 23,
};

struct CacheItem : ListItem {
    std::int32_t url;               // uniqueTexts
    std::int32_t server;            // sharedTexts
    std::int32_t contentType;       // sharedTexts
    std::int32_t contentEncoding;   // sharedTexts
    std::int32_t fileName;          // uniqueTexts: the derived file name, -1 when none
    std::int32_t referer;           // sharedTexts
    std::int32_t etag;              // uniqueTexts
    std::int32_t cacheControl;      // sharedTexts
    std::int32_t entryId;           // the row's entry number
    std::int32_t contentLength;     // decimal value of Content-Length; 0 when absent
    std::int32_t details;           // index of the item's EntryDetails in its list; -1 when the load read none
    std::uint16_t state;            // the database state it was read from (CacheEntry::state)
    EntrySource source;             // where the row came from
    std::int64_t serverTime;        // time stamps as in CacheEntry, 0 = none
    std::int64_t expiresTime;
    std::int64_t lastModifiedTime;
};

// The operations of every CacheItem record: the text and the order of the
// column table (cachelist/CacheColumns.h), no key match, nothing to destroy.
extern const ListItemOps kCacheItemOps;

// The text of `column` for `item` with its length: a text of the active
// list's pools, or one written to `buffer` (room for `bufferChars`
// characters with the terminator). Always terminated; empty for a column
// outside the table and without an active list. The records' GetText.
std::u16string_view CacheItemTextView(const CacheItem& item, std::int32_t column, char16_t* buffer,
                                      std::int32_t bufferChars);

// The text of a time column: empty for a zero stamp, for a stamp that cannot
// be broken into fields and for years up to 1985; otherwise the user's short
// date, a space and the user's time. Local time (with the offset in force at
// the stamp's own date) unless `inGmt` is set. Written to `out`, cut to
// `outChars` - 1 characters and terminated; returns its length.
std::int32_t CacheTimeText(std::int64_t stamp, bool inGmt, char16_t* out, std::int32_t outChars);
