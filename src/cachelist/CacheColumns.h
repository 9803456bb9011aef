#pragma once
// The columns of the cache list, in one table (CacheColumns.cpp): each
// column's title, default width, whether it is hidden until chosen, what a
// load must read for it, how its text is made and how it compares.
//
// To add a column: add its row to the table at the end, and its title to
// the string table (resources/StringTable.inc). Give it a name in
// CacheColumn (CacheItem.h) only when code names it. Everything else (the
// list control, the column settings dialog, sorting, Find, Properties, the
// saved layout and every report) takes it from the table.

#include <cstdint>
#include <string_view>

#include "cache/CacheDatabase.h"

class CacheItemList;
struct CacheItem;

struct CacheColumnDef {
    std::int32_t titleId;            // string id of the title
    std::int32_t width;              // default width in pixels at 96 DPI (the width when shown, for a hidden one)
    bool hidden;                     // hidden until the user chooses it: a settings file of an earlier
                                     // version, and a run with none, show the columns they always did
    EntryDetailLevel needs;          // what a load reads for the column's text
    // The cell's text: a text of the list's pools, or one written to `buffer`
    // (room for `chars` characters with the terminator; always terminated).
    std::u16string_view (*text)(const CacheItemList& list, const CacheItem& item, char16_t* buffer,
                                std::int32_t chars);
    // The typed order of two items (negative, 0, positive); null: by text.
    std::int32_t (*compare)(const CacheItemList& list, const CacheItem& a, const CacheItem& b);
    bool needsSources = false;       // a load tells the rows' sources apart for it (cache/EvidenceScan.h)
};

// The table, in column-number order, and its size.
extern const CacheColumnDef kCacheColumns[];
extern const std::int32_t kCacheColumnCount;
