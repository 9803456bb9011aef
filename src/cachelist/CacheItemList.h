#pragma once
// CacheItemList: the program's one concrete ItemList. Every CacheEntry of a
// scan becomes a CacheItem record; the records' texts live in two pools:
//   uniqueTexts - texts nearly always different per row, each added anew:
//                 the URL, the Etag and the derived file name;
//   sharedTexts - texts that repeat across rows, interned so that equal texts
//                 share one string: Content-Type, Server, Content-Encoding,
//                 Referer and Cache-Control.
// Both pools are cleared at the start of every load, which invalidates every
// index of the previous load.
//
// CacheItem records reach their texts through the active list: the one made
// last, until it ends (the program has exactly one). Without an active list
// every cell is empty.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "cache/CacheDatabase.h"
#include "cachelist/CacheItem.h"
#include "base/StringInterner.h"
#include "base/StringPool.h"
#include "cache/EntryDetails.h"
#include "cache/EvidenceScan.h"
#include "itemlist/ItemList.h"
#include "report/EntryRecord.h"

struct AppOptions;
struct CacheEntry;

class CacheItemList : public ItemList, public CacheEntrySink, public EntryRecordSource {
public:
    // `options` gives showTimeInGmt and cacheDbFilename; it must outlive the list.
    explicit CacheItemList(const AppOptions& options);
    ~CacheItemList() override;

    // The program's initialisation: the columns of the column table
    // (cachelist/CacheColumns.h), item growth step 64, report title string 8.
    // False when storage cannot be had.
    bool Initialize();

    // ------------------------------------------------------------ ItemList overrides
    // The system small-icon index of the item's file name (0 on POSIX).
    std::int32_t GetItemImage(const ListItem* item) override;
    // String 14, "Loading... %d".
    const char16_t* GetLoadingFormat() override;
    // The HTML page frame (report/HtmlReport.h), with the language file's
    // charset and direction.
    void WriteHtmlFooter(ReportOutput& output, ReportFormat format) override;
    void WriteHtmlHeader(ReportOutput& output, ReportFormat format) override;
    // Clears the pools and scans the configured database (the caller has set
    // itemCount to 0).
    void LoadItems() override;
    // LoadItems with the scan's entries going to `sink`, which adds them to
    // this list with AddEntry and may write and drop them as it goes. The
    // scan reads what the sink's detailLevel asks for, and at least what the
    // shown columns need.
    void LoadItemsThrough(CacheEntrySink& sink);
    // Drops every item and its texts, keeping the storage for the next ones:
    // for a run that writes items as they are loaded.
    void DropItems();
    std::int32_t GetItemSize() override;
    // Every column is searched.
    bool IsColumnSearchable(std::int32_t column) override;
    // The item's text with the length its pool or formatter knows.
    std::u16string_view ItemTextView(const ListItem* item, std::int32_t column, std::int32_t bufferIndex) override;

    // ------------------------------------------------------------ the sink
    // Builds one CacheItem from the entry and adds it with AddItem.
    void AddEntry(const CacheEntry& entry) override;
    // Sets tableFound.
    bool TableOpened() override;

    // ------------------------------------------------------------ whole entries
    // The item's list fields and its details: those the load read (the
    // detail level of the sink that loaded it), or, when `wanted` asks for
    // more, read now from the database at cacheDbFilename (a window's list
    // saved as JSON Lines or HAR).
    bool EntryRecordOf(const ListItem* item, EntryRecord& record,
                       EntryDetailLevel wanted = EntryDetailLevel::None) override;
    // The item's body, read from the database at cacheDbFilename (opened
    // for bodies on first use, closed with the next load).
    bool EntryBodyOf(const ListItem* item, std::uint64_t maxBytes, std::vector<unsigned char>& body) override;
    // The bytes the items' details hold, roughly: for a run that writes
    // and drops its items in batches.
    std::int64_t detailBytes() const { return detailBytes_; }

    // ------------------------------------------------------------ texts of an item
    // Each gives the empty text for index -1. Pointers are invalidated by the
    // next text added to the pool (the next load or AddEntry).
    const char16_t* UrlText(const CacheItem& item) const;
    const char16_t* FileNameText(const CacheItem& item) const;
    const char16_t* ContentTypeText(const CacheItem& item) const;
    const char16_t* UniqueText(std::int32_t index) const;
    const char16_t* SharedText(std::int32_t index) const;

    // The list whose pools CacheItem records read; null when none exists.
    static const CacheItemList* Active() { return active_; }

    // The item's details; null when its load read none.
    const EntryDetails* DetailsOf(const CacheItem& item) const {
        return item.details >= 0 && std::size_t(item.details) < details_.size() ? &details_[std::size_t(item.details)]
                                                                               : nullptr;
    }
    // What a load must read for the columns the layout shows (the view's
    // layout, when one is bound): a column of every field asks for them, the
    // body's fingerprint for every body.
    EntryDetailLevel ShownColumnsDetailLevel();
    // Whether a column the layout shows needs the rows' sources.
    bool ShownColumnsNeedSources();
    // What the last load read.
    EntryDetailLevel loadedDetailLevel() const { return loadedDetailLevel_; }

    const AppOptions& options;
    StringPool uniqueTexts;
    StringPool sharedTexts;
    // Whether a text that many items have (server, content type, referrer,
    // encoding, Cache-Control) is kept once in sharedTexts for all of them,
    // which a list holding a whole table needs. A list that is written and
    // dropped a batch at a time keeps each item's own copy instead: a copy
    // costs less than the lookup, and the batch's texts go with it.
    bool shareTexts = true;
    // Why the last load could not read the database; empty when it could.
    std::u16string scanProblem;
    // What the last load set aside (CacheSideFileNote); empty when nothing.
    std::u16string scanNote;
    // Whether a load tells the rows of the log from those of the main file
    // even when no shown column asks for it (an export that writes each
    // row's source). Recovering deleted rows (AppOptions::recoverDeletedRows) does too.
    bool readSources = false;
    // What the last load read beyond the current state, and its counts by source.
    EvidenceScanResult lastScan;
    // Whether the last load told the rows' sources apart.
    bool sourcesRead = false;
    // What the status bar says of the last load after its counts: why it
    // could not be read; else the rows by source (when it told them), what
    // it could not read beyond the current state and what it set aside.
    std::u16string LoadNote() const;
    // Deleted and recovered rows, and body files without a row, stand apart
    // in the window: a text colour of their own.
    std::int32_t GetRowTextColor(const ListItem* item) override;
    // Whether the last load opened the database and found its table (rows
    // may still have failed: see scanProblem). Nothing is written from a
    // load that did not.
    bool tableFound = false;

private:
    // Text `index` of the entry's pool in sharedTexts (interned when
    // shareTexts); -1 for none.
    std::int32_t Share(const CacheEntry& entry, std::int32_t index);

    StringInterner sharedIndex_;   // hash index over sharedTexts
    std::deque<EntryDetails> details_;   // the items' details, by CacheItem::details
    std::int64_t detailBytes_ = 0;
    // Opens the body connection on first use (EntryBodyOf, EntryRecordOf).
    void OpenBodiesOnce();

    bool bodiesOpen_ = false;            // the body connection is open for EntryBodyOf
    EntryDetails readNow_;               // the details EntryRecordOf read last, when the load had not
    EntryDetailLevel loadedDetailLevel_ = EntryDetailLevel::None;
    std::u16string fileName_;      // scratch of AddEntry: the derived file name
    std::u16string extension_;     // and the extension found for it
    static const CacheItemList* active_;
};
