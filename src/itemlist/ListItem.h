#pragma once
// ListItem: the head of every item record of an ItemList.
//
// Item records are stored by value, side by side, in one block and are copied
// bytewise when the block grows and when the records are sorted. A record is
// therefore a plain, trivially copyable struct: its first member points to a
// static table of its four operations (function pointers), and it must never
// hold a pointer into itself. A derived record extends the head:
//
//     struct CacheItem : ListItem { std::int32_t url; ... };
//     static const ListItemOps kCacheItemOps = {&GetCacheText, &CompareCache,
//                                               &ListItem::NoKeyMatch, &ListItem::DestroyNothing};

#include <cstdint>

struct ListItem;

// The four operations of a record, in slot order.
struct ListItemOps {
    // The display text of `column`. May write into `buffer` (room for
    // `bufferChars` characters with the terminator, at least the list's
    // GetTextBufferSize()) and return it, or return text held elsewhere,
    // which stays unchanged while the list's items do (a sort relies on it).
    // Never null; a column outside the list yields an empty text.
    const char16_t* (*GetText)(const ListItem* self, std::int32_t column, char16_t* buffer,
                               std::int32_t bufferChars);
    // -1, 0 or 1 when the column has a typed order (numbers, times); 255 when
    // the column is to be ordered by its text.
    std::int32_t (*Compare)(const ListItem* self, std::int32_t column, const ListItem* other);
    // Not used by this program: 0.
    std::int32_t (*MatchesKey)(const ListItem* self, const void* key);
    // Releases what the record owns (the program's records own nothing).
    void (*Destroy)(ListItem* self);
};

// Compare's answer "order this column by its text".
constexpr std::int32_t kCompareByText = 255;

struct ListItem {
    const ListItemOps* ops;
    std::uint16_t flags;        // 0 in every record this program makes; not interpreted
    std::uint16_t pendingMark;  // scratch mark of the list-view sync: 1 = row must be added
    std::int32_t image;         // image index last given to the item's row; -1 after AddItem
    std::int32_t overlay;       // overlay image index last given to the row; -1 = none

    const char16_t* GetText(std::int32_t column, char16_t* buffer, std::int32_t bufferChars) const {
        return ops->GetText(this, column, buffer, bufferChars);
    }
    std::int32_t Compare(std::int32_t column, const ListItem* other) const {
        return ops->Compare(this, column, other);
    }
    std::int32_t MatchesKey(const void* key) const { return ops->MatchesKey(this, key); }
    void Destroy() { ops->Destroy(this); }

    // Ready-made operations for tables of records that need nothing more.
    static std::int32_t NoKeyMatch(const ListItem*, const void*) { return 0; }
    static void DestroyNothing(ListItem*) {}
};
