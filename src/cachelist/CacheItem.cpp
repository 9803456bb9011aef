/*
 * Gives CacheItem records their list operations. Cell text and sort order are read through the
 * column table, against the pools of the active CacheItemList. Time stamps are formatted for the
 * time columns.
 */
#include "cachelist/CacheItem.h"

#include <cstring>

#include "cachelist/CacheColumns.h"
#include "cachelist/CacheItemList.h"
#include "platform/DateTimeText.h"
#include "platform/LocalTime.h"
#include "platform/Time.h"

namespace {

// Hands back the view's data as a C string. It relies on CacheItemTextView always terminating the
// text it returns.
const char16_t* GetCacheItemText(const ListItem* self, std::int32_t column, char16_t* buffer,
                                 std::int32_t bufferChars) {
    return CacheItemTextView(*static_cast<const CacheItem*>(self), column, buffer, bufferChars).data();
}

std::int32_t CompareCacheItems(const ListItem* self, std::int32_t column, const ListItem* other) {
    const CacheItemList* list = CacheItemList::Active();
    // Without an active list, for a column outside the table, or for a column with no comparer, it
    // returns kCompareByText instead of an order.
    if (!list || column < 0 || column >= kCacheColumnCount || !kCacheColumns[column].compare) return kCompareByText;
    return kCacheColumns[column].compare(*list, *static_cast<const CacheItem*>(self),
                                         *static_cast<const CacheItem*>(other));
}

}  // namespace

const ListItemOps kCacheItemOps = {&GetCacheItemText, &CompareCacheItems, &ListItem::NoKeyMatch,
                                   &ListItem::DestroyNothing};

std::u16string_view CacheItemTextView(const CacheItem& item, std::int32_t column, char16_t* buffer,
                                      std::int32_t bufferChars) {
    // With no usable buffer, a static empty literal is returned, so nothing is written.
    if (!buffer || bufferChars <= 0) return u"";
    // Terminated first, so every early return below hands back an empty, terminated text.
    buffer[0] = 0;
    const CacheItemList* list = CacheItemList::Active();
    if (!list || column < 0 || column >= kCacheColumnCount) return std::u16string_view(buffer, 0);
    return kCacheColumns[column].text(*list, item, buffer, bufferChars);
}

std::int32_t CacheTimeText(std::int64_t stamp, bool inGmt, char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    out[0] = 0;
    if (stamp == 0) return 0;
    std::int64_t shown = stamp;
    // A stamp that cannot be converted to local time gives the empty text instead of a GMT value.
    if (!inGmt && !platform::UtcToLocalStamp(stamp, shown)) return 0;
    platform::SystemTime fields;
    if (!platform::StampToSystemTime(shown, fields) || fields.year <= 1985) return 0;
    return platform::FormatShortDateTime(fields, out, outChars);
}
