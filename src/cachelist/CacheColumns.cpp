/*
 * Builds the cache list's column table. Each row pairs a title, width, visibility and detail level
 * with a text function and an optional typed comparison. These are written as lambdas through the
 * TEXT and COMPARE macros so that they match the function-pointer fields of CacheColumnDef. Text
 * functions either return a view into one of the list's string pools, or format into the caller's
 * buffer and cut the result to its size. Most columns past the first twelve read per-entry details
 * through Details, so an item whose load read none still gives an empty cell and a comparable
 * value.
 */
#include "cachelist/CacheColumns.h"

#include <iterator>
#include <string>

#include "Limits.h"
#include "cache/EntryDetails.h"
#include "cachelist/CacheItem.h"
#include "cachelist/CacheItemList.h"
#include "i18n/StringIds.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "settings/AppOptions.h"

namespace {

using Level = EntryDetailLevel;

// Three-way order needing only < and > on T: Order(3, 5) gives -1, Order(5, 3) gives 1, equal
// values give 0.
template <typename T>
std::int32_t Order(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

// A value that is absent sorts before every value.
template <typename T>
std::int32_t Order(const std::optional<T>& a, const std::optional<T>& b) {
    // An absent value converts to false: with `a` empty and `b` set, Order(false, true) gives -1,
    // and two absent values compare equal.
    if (!a || !b) return Order(bool(a), bool(b));
    return Order(*a, *b);
}

std::u16string_view Pool(const StringPool& pool, std::int32_t index) {
    // A null text from the pool becomes an empty view rather than a view over null; the length
    // comes from lengthOf instead of a scan for the terminator.
    const char16_t* text = pool.get(index);
    return text ? std::u16string_view(text, std::size_t(pool.lengthOf(index))) : std::u16string_view(u"", 0);
}

// The view starts at the buffer but holds no characters; the buffer itself is left as it is.
std::u16string_view Empty(char16_t* buffer) { return std::u16string_view(buffer, 0); }

// `text` copied to `buffer`, cut to `chars` - 1 characters.
std::u16string_view Copy(std::u16string_view text, char16_t* buffer, std::int32_t chars) {
    // The count CopyCut returns becomes the view's length, so the view covers exactly the
    // characters copied.
    return std::u16string_view(buffer, platform::CopyCut(text, buffer, std::size_t(chars)));
}

std::u16string_view Grouped(std::int64_t value, char16_t* buffer, std::int32_t chars) {
    // The formatter gets at most limits::kNumberTextChars of room, even when the caller's buffer
    // is larger.
    const std::int32_t room = chars < limits::kNumberTextChars ? chars : limits::kNumberTextChars;
    return std::u16string_view(buffer, std::size_t(platform::FormatGroupedNumber(value, buffer, room)));
}

std::u16string_view Decimal(std::int64_t value, char16_t* buffer, std::int32_t chars) {
    return Copy(platform::DecimalText((long long)value), buffer, chars);
}

std::u16string_view Time(const CacheItemList& list, std::int64_t stamp, char16_t* buffer, std::int32_t chars) {
    // Any nonzero setting selects GMT; CacheTimeText's returned count becomes the view's length.
    const bool inGmt = list.options.showTimeInGmt != 0;
    return std::u16string_view(buffer, std::size_t(CacheTimeText(stamp, inGmt, buffer, chars)));
}

// "Name: value" joined by "; ", cut to the buffer.
std::u16string_view Headers(const std::vector<HeaderField>& headers, char16_t* buffer, std::int32_t chars) {
    std::size_t used = 0;
    // One slot is kept for the terminator written at the end, so `chars` must be at least 1: as an
    // unsigned size, chars - 1 would otherwise wrap.
    const std::size_t room = std::size_t(chars - 1);
    // Copies as much of `part` as still fits, so a part may be cut in the middle. For example,
    // with chars 10 (room 9) and fields A/bc and D/e: "A: bc" uses 5, "; " 7, "D" 8, only ":" of
    // ": " fits (9), and "e" gets nothing.
    auto put = [&](std::u16string_view part) {
        const std::size_t n = part.size() < room - used ? part.size() : room - used;
        part.copy(buffer + used, n);
        used += n;
    };
    for (const HeaderField& field : headers) {
        // Once the buffer is full, the remaining fields are skipped instead of being put at zero
        // length.
        if (used == room) break;
        // Fields are compared by address, so a field equal in content to the first still gets its
        // separator.
        if (&field != &headers.front()) put(u"; ");
        put(field.name);
        put(u": ");
        put(field.value);
    }
    buffer[used] = 0;
    return std::u16string_view(buffer, used);
}

// The item's details, or an empty set when its load read none.
const EntryDetails& Details(const CacheItemList& list, const CacheItem& item) {
    // Built once and returned by reference, so the reference stays valid after the call, unlike a
    // temporary.
    static const EntryDetails kNone;
    const EntryDetails* details = list.DetailsOf(item);
    return details ? *details : kNone;
}

// Both macros expand to lambdas without captures, which convert to the plain function pointers
// that the table's `text` and `compare` fields hold.
#define TEXT [](const CacheItemList& list, const CacheItem& item, char16_t* buffer, std::int32_t chars) \
    -> std::u16string_view
#define COMPARE [](const CacheItemList& list, const CacheItem& a, const CacheItem& b) -> std::int32_t

// Texts of an optional number, and of an optional text.
std::u16string_view Number(const std::optional<std::int64_t>& value, char16_t* buffer, std::int32_t chars) {
    // An absent value gives an empty view over the buffer; a present one is written as decimal
    // text and cut to `chars`.
    return value ? Decimal(*value, buffer, chars) : Empty(buffer);
}
std::u16string_view Text(const std::optional<std::u16string>& value, char16_t* buffer, std::int32_t chars) {
    return value ? Copy(*value, buffer, chars) : Empty(buffer);
}

// File and Missing append the body file to the location's name ("name: file"); Inline and None
// break out of the switch and show the name alone.
std::u16string_view BodyLocationText(const EntryDetails& d, char16_t* buffer, std::int32_t chars) {
    switch (d.bodyLocation) {
        case BodyLocation::File:
        case BodyLocation::Missing:
            return Copy(std::u16string(BodyLocationName(d.bodyLocation)) + u": " + d.bodyFile, buffer, chars);
        case BodyLocation::Inline:
        case BodyLocation::None: break;
    }
    return Copy(BodyLocationName(d.bodyLocation), buffer, chars);
}

}  // namespace

// Columns 0 to 11 are the list's twelve; their titles' string ids are not in
// column order (columns 6, 7 and 8 use 1008, 1009 and 1007). Times compare
// as FILETIMEs do: unsigned 64-bit.
const CacheColumnDef kCacheColumns[] = {
    {kStrColumnFilename, 120, false, Level::None,
     TEXT { return Pool(list.uniqueTexts, item.fileName); }, nullptr},
    {kStrColumnContentType, 120, false, Level::None,
     TEXT { return Pool(list.sharedTexts, item.contentType); }, nullptr},
    {kStrColumnUrl, 250, false, Level::None,
     TEXT { return Pool(list.uniqueTexts, item.url); }, nullptr},
    {kStrColumnContentLength, 80, false, Level::None,
     TEXT { return Grouped(item.contentLength, buffer, chars); },
     COMPARE { return Order(std::uint32_t(a.contentLength), std::uint32_t(b.contentLength)); }},
    {kStrColumnServerName, 120, false, Level::None,
     TEXT { return Pool(list.sharedTexts, item.server); }, nullptr},
    {kStrColumnServerTime, 120, false, Level::None,
     TEXT { return Time(list, item.serverTime, buffer, chars); },
     COMPARE { return Order(std::uint64_t(a.serverTime), std::uint64_t(b.serverTime)); }},
    {kStrColumnExpirationTime, 120, false, Level::None,
     TEXT { return Time(list, item.expiresTime, buffer, chars); },
     COMPARE { return Order(std::uint64_t(a.expiresTime), std::uint64_t(b.expiresTime)); }},
    {kStrColumnLastModifiedTime, 120, false, Level::None,
     TEXT { return Time(list, item.lastModifiedTime, buffer, chars); },
     COMPARE { return Order(std::uint64_t(a.lastModifiedTime), std::uint64_t(b.lastModifiedTime)); }},
    {kStrColumnContentEncoding, 100, false, Level::None,
     TEXT { return Pool(list.sharedTexts, item.contentEncoding); }, nullptr},
    {kStrColumnReferrer, 200, false, Level::None,
     TEXT { return Pool(list.sharedTexts, item.referer); }, nullptr},
    {kStrColumnEtag, 100, false, Level::None,
     TEXT { return Pool(list.uniqueTexts, item.etag); }, nullptr},
    {kStrColumnCacheControl, 100, false, Level::None,
     TEXT { return Pool(list.sharedTexts, item.cacheControl); }, nullptr},

    // Every other field of an entry, hidden until chosen.
    {kStrColumnCachedAt, 120, true, Level::Fields,
     TEXT { return Time(list, Details(list, item).cachedAtTime, buffer, chars); },
     COMPARE {
         return Order(std::uint64_t(Details(list, a).cachedAtTime), std::uint64_t(Details(list, b).cachedAtTime));
     }},
    {kStrColumnStatus, 60, true, Level::Fields,
     TEXT { return Number(Details(list, item).status, buffer, chars); },
     COMPARE { return Order(Details(list, a).status, Details(list, b).status); }},
    {kStrColumnMethod, 60, true, Level::Fields,
     TEXT { return Text(Details(list, item).method, buffer, chars); }, nullptr},
    {kStrColumnResponseTime, 120, true, Level::Fields,
     TEXT { return Time(list, Details(list, item).responseTime, buffer, chars); },
     COMPARE {
         return Order(std::uint64_t(Details(list, a).responseTime), std::uint64_t(Details(list, b).responseTime));
     }},
    {kStrColumnStoragePolicy, 60, true, Level::Fields,
     TEXT { return Number(Details(list, item).storagePolicy, buffer, chars); },
     COMPARE { return Order(Details(list, a).storagePolicy, Details(list, b).storagePolicy); }},
    {kStrColumnPartition, 120, true, Level::Fields,
     TEXT { return Text(Details(list, item).partition, buffer, chars); }, nullptr},
    {kStrColumnBodyLocation, 120, true, Level::Fields,
     TEXT {
         const EntryDetails* details = list.DetailsOf(item);
         return details ? BodyLocationText(*details, buffer, chars) : Empty(buffer);
     },
     nullptr},
    {kStrColumnBodySize, 80, true, Level::Fields,
     TEXT {
         const auto& size = Details(list, item).bodySize;
         return size ? Grouped(std::int64_t(*size), buffer, chars) : Empty(buffer);
     },
     COMPARE { return Order(Details(list, a).bodySize, Details(list, b).bodySize); }},
    {kStrColumnBodySha256, 200, true, Level::Fingerprint,
     TEXT {
         const std::string& hex = Details(list, item).bodySha256;
         return Copy(std::u16string(hex.begin(), hex.end()), buffer, chars);
     },
     nullptr},
    {kStrColumnRequestHeaders, 250, true, Level::Fields,
     TEXT { return Headers(Details(list, item).requestHeaders, buffer, chars); }, nullptr},
    {kStrColumnResponseHeaders, 250, true, Level::Fields,
     TEXT { return Headers(Details(list, item).responseHeaders, buffer, chars); }, nullptr},
    // Where the row came from; empty when the load did not tell.
    {kStrColumnSource, 90, true, Level::None,
     TEXT { return list.sourcesRead ? Copy(EntrySourceName(item.source), buffer, chars) : Empty(buffer); },
     COMPARE { return Order(std::int32_t(a.source), std::int32_t(b.source)); }, true},
};

#undef TEXT
#undef COMPARE

// std::size works here because the array's bound is known in this file; the header's extern
// declaration has none, so other files read the count from this constant.
const std::int32_t kCacheColumnCount = std::int32_t(std::size(kCacheColumns));
