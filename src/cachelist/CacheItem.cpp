#include "cachelist/CacheItem.h"

#include <cstring>

#include "Limits.h"
#include "cachelist/CacheItemList.h"
#include "platform/DateTimeText.h"
#include "platform/LocalTime.h"
#include "platform/NumberFormat.h"
#include "platform/Time.h"
#include "settings/AppOptions.h"

namespace {

std::u16string_view PoolText(const StringPool& pool, std::int32_t index) {
    const char16_t* text = pool.get(index);
    return text ? std::u16string_view(text, std::size_t(pool.lengthOf(index))) : std::u16string_view(u"", 0);
}

const char16_t* GetCacheItemText(const ListItem* self, std::int32_t column, char16_t* buffer,
                                 std::int32_t bufferChars) {
    return CacheItemTextView(*static_cast<const CacheItem*>(self), column, buffer, bufferChars).data();
}

template <typename T>
std::int32_t Order(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

std::int32_t CompareCacheItems(const ListItem* self, std::int32_t column, const ListItem* other) {
    const auto& a = *static_cast<const CacheItem*>(self);
    const auto& b = *static_cast<const CacheItem*>(other);
    switch (column) {
        case kColumnContentLength:
            return Order(std::uint32_t(a.contentLength), std::uint32_t(b.contentLength));
        // Stamps compare as FILETIMEs do: unsigned 64-bit.
        case kColumnServerTime: return Order(std::uint64_t(a.serverTime), std::uint64_t(b.serverTime));
        case kColumnExpirationTime: return Order(std::uint64_t(a.expiresTime), std::uint64_t(b.expiresTime));
        case kColumnLastModifiedTime:
            return Order(std::uint64_t(a.lastModifiedTime), std::uint64_t(b.lastModifiedTime));
        default:
            return kCompareByText;
    }
}

}  // namespace

const ListItemOps kCacheItemOps = {&GetCacheItemText, &CompareCacheItems, &ListItem::NoKeyMatch,
                                   &ListItem::DestroyNothing};

std::u16string_view CacheItemTextView(const CacheItem& item, std::int32_t column, char16_t* buffer,
                                      std::int32_t bufferChars) {
    if (!buffer || bufferChars <= 0) return u"";
    buffer[0] = 0;
    const CacheItemList* list = CacheItemList::Active();
    if (!list) return std::u16string_view(buffer, 0);
    switch (column) {
        case kColumnFileName: return PoolText(list->uniqueTexts, item.fileName);
        case kColumnContentType: return PoolText(list->sharedTexts, item.contentType);
        case kColumnUrl: return PoolText(list->uniqueTexts, item.url);
        case kColumnServer: return PoolText(list->sharedTexts, item.server);
        case kColumnContentEncoding: return PoolText(list->sharedTexts, item.contentEncoding);
        case kColumnReferrer: return PoolText(list->sharedTexts, item.referer);
        case kColumnEtag: return PoolText(list->uniqueTexts, item.etag);
        case kColumnCacheControl: return PoolText(list->sharedTexts, item.cacheControl);
        case kColumnContentLength: {
            const std::int32_t chars = bufferChars < limits::kNumberTextChars ? bufferChars : limits::kNumberTextChars;
            return std::u16string_view(buffer, std::size_t(platform::FormatGroupedNumber(item.contentLength, buffer, chars)));
        }
        case kColumnServerTime:
        case kColumnExpirationTime:
        case kColumnLastModifiedTime: {
            std::int64_t stamp = column == kColumnServerTime   ? item.serverTime
                                 : column == kColumnExpirationTime ? item.expiresTime
                                                                   : item.lastModifiedTime;
            const bool inGmt = list->options.showTimeInGmt != 0;
            return std::u16string_view(buffer, std::size_t(CacheTimeText(stamp, inGmt, buffer, bufferChars)));
        }
        default:
            return std::u16string_view(buffer, 0);
    }
}

std::int32_t CacheTimeText(std::int64_t stamp, bool inGmt, char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    out[0] = 0;
    if (stamp == 0) return 0;
    std::int64_t shown = stamp;
    if (!inGmt && !platform::UtcToLocalStamp(stamp, shown)) return 0;
    platform::SystemTime fields;
    if (!platform::StampToSystemTime(shown, fields) || fields.year <= 1985) return 0;
    return platform::FormatShortDateTime(fields, out, outChars);
}
