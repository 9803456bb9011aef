/*
 * Implements the base ItemList model: setting up columns from a static table, a growable byte
 * array of fixed-size records, scratch text buffers, saving and loading the column layout, and the
 * default versions of the virtual operations. InitColumns must run first, because it takes the
 * record size from the derived class and creates the columns, layout and buffers. AddItem relies
 * on that size, then calls OnItemAdded for progress reports. BuildDisplayOrder and
 * ExchangeSettings share columnState with the bound view: each pulls the view's layout before
 * using it, and a load pushes the layout back to the view.
 */
#include "itemlist/ItemList.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Limits.h"
#include "i18n/GetString.h"
#include "itemlist/ItemListView.h"
#include "base/ByteCopy.h"
#include "base/TextCompare.h"
#include "platform/Memory.h"
#include "settings/ConfigStore.h"

namespace {

// Items between load status texts; InitColumns copies it into progressInterval_.
constexpr std::int32_t kDefaultProgressInterval = 50;
// Starting width of every placement made by ColumnState::Create.
constexpr std::int16_t kDefaultColumnWidth = 100;
constexpr std::int32_t kHeaderGrey = 0xE0E0E0;

const ColorEntry kWhiteTable[1] = {{255, 255, 255}};

}  // namespace

// Walks the format once. "%%" gives one '%', only the first "%d" takes the count, and a later "%d"
// is copied literally. For example, u"%d of %d%%" with 7 gives "7 of %d%".
std::u16string FormatCountText(const char16_t* format, std::int32_t count) {
    std::u16string out;
    bool inserted = false;
    for (const char16_t* p = format; *p; ++p) {
        // p[1] is readable because p[0] is not the terminator; ++p skips the second character of
        // the pair.
        if (p[0] == u'%' && p[1] == u'%') {
            out += u'%';
            ++p;
        } else if (p[0] == u'%' && p[1] == u'd' && !inserted) {
            // The ASCII digits, with a leading '-' for a negative count, are widened one by one.
            std::string digits = std::to_string(count);
            out.append(digits.begin(), digits.end());
            inserted = true;
            ++p;
        } else {
            out += *p;
        }
    }
    // Leaves room for a terminator in a buffer of kStatusTextChars characters.
    if (out.size() > std::size_t(limits::kStatusTextChars - 1)) out.resize(limits::kStatusTextChars - 1);
    return out;
}

// ---------------------------------------------------------------- ColumnState

bool ColumnState::Create(std::int32_t entryCount) {
    // Release first, so a second Create frees the earlier entries.
    Release();
    // A count of zero or below leaves the state empty but still succeeds, so a list with no
    // columns initialises.
    if (entryCount <= 0) return true;
    entries = new (std::nothrow) ColumnPlacement[std::size_t(entryCount)];
    if (!entries) return false;
    count = entryCount;
    // Column i starts at position i, so three entries give {100,0}, {100,1}, {100,2}.
    for (std::int32_t i = 0; i < count; ++i) entries[i] = {kDefaultColumnWidth, std::int16_t(i)};
    return true;
}

void ColumnState::Release() {
    // delete[] of null does nothing, so Release may run more than once.
    delete[] entries;
    entries = nullptr;
    count = 0;
}

// ---------------------------------------------------------------- construction

ItemList::ItemList() = default;

// Columns and buffers go first; records go last through the base FreeItems.
ItemList::~ItemList() {
    ReleaseColumns();
    for (WideBuffer& buffer : scratchBuffers_) buffer.release();
    // The derived part is gone by now, so this is the base FreeItems; a
    // derived list whose records own something frees them in its own destructor.
    FreeItems();
}

// Frees the three arrays InitColumns allocates together, plus the layout, and zeroes both counts
// so loops over the columns see none.
void ItemList::ReleaseColumns() {
    delete[] displayOrder;
    displayOrder = nullptr;
    delete[] columns;
    columns = nullptr;
    delete[] reportColumns;
    reportColumns = nullptr;
    columnState.Release();
    columnCount = 0;
    visibleColumnCount = 0;
}

bool ItemList::InitColumns(const ColumnTableRow* table, std::int32_t rowCount) {
    // Taken here, so AddItem refuses every record until InitColumns has run.
    itemSize_ = GetItemSize();
    ReleaseColumns();
    itemCapacity_ = 0;
    // A negative count, or rows with a null table, is treated as an empty table.
    if (rowCount < 0 || (rowCount > 0 && !table)) rowCount = 0;

    // One zeroed element more than needed, so even zero columns gives non-null arrays.
    columns = new (std::nothrow) ColumnDef[std::size_t(rowCount) + 1]();
    reportColumns = new (std::nothrow) ColumnDef[std::size_t(rowCount) + 1]();
    displayOrder = new (std::nothrow) std::int32_t[std::size_t(rowCount) + 1]();
    // On any failure all arrays are freed together, leaving the pointers either all null or all
    // valid.
    if (!columns || !reportColumns || !displayOrder) {
        ReleaseColumns();
        return false;
    }
    columnCount = rowCount;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        // Gives a column that no table row names an empty title instead of null.
        columns[c].title = u"";
        reportColumns[c].title = u"";
    }
    for (std::int32_t r = 0; r < rowCount; ++r) {
        const ColumnTableRow& row = table[r];
        std::int32_t index = row.display.id;
        if (index < 0 || index >= columnCount) continue;   // a row for no column of this list
        columns[index] = row.display;
        reportColumns[index] = row.report;
        // Only ids from 1 to kBuiltInString-1 are looked up; any other id keeps the table's own
        // title pointers.
        if (row.display.titleId > 0 && row.display.titleId < kBuiltInString) {
            columns[index].title = GetString(row.display.titleId);
            reportColumns[index].title = GetString(row.display.titleId + kBuiltInString);
        }
        if (!columns[index].title) columns[index].title = u"";
        // A report definition with no title borrows the display title.
        if (!reportColumns[index].title) reportColumns[index].title = columns[index].title;
    }

    // Until BuildDisplayOrder runs, every column counts as visible, in column order.
    visibleColumnCount = columnCount;
    for (std::int32_t c = 0; c < columnCount; ++c) displayOrder[c] = c;
    itemGrowthStep = limits::kItemGrowthStep;
    if (!columnState.Create(columnCount)) {
        ReleaseColumns();
        return false;
    }
    // Width 0 keeps hidden columns out of BuildDisplayOrder, while columns[c].width still holds
    // the width to use when shown.
    for (std::int32_t c = 0; c < columnCount; ++c)
        if (columns[c].hidden) columnState.entries[c].width = 0;

    sortOnSync_ = true;
    selectFirstOnSync_ = true;
    progressInterval_ = kDefaultProgressInterval;

    std::int32_t bufferChars = GetTextBufferSize();
    if (bufferChars < 1) bufferChars = 1;
    bool reserved = true;
    for (WideBuffer& buffer : scratchBuffers_) {
        buffer.release();
        // Every buffer is tried even after a failure; the result is false if any reservation
        // failed.
        reserved = buffer.reserve(bufferChars - 1) && reserved;
    }
    return reserved;
}

// ---------------------------------------------------------------- items

ListItem* ItemList::AddItem(const ListItem* record) {
    // Also refuses records while itemSize_ is 0 or smaller than the ListItem head.
    if (!record || itemSize_ < std::int32_t(sizeof(ListItem))) return nullptr;
    if (itemCount >= itemCapacity_) {
        std::int32_t grown = GrowCapacity(itemCapacity_, itemGrowthStep, itemCount);
        // A negative result from GrowCapacity stops the add with nothing changed.
        if (grown < 0) return nullptr;
        // Records are plain bytes: the block may move them bytewise.
        const std::size_t size = std::size_t(itemSize_);
        auto* block = static_cast<unsigned char*>(
            platform::GrowBlock(items_, std::size_t(itemCapacity_) * size, std::size_t(grown) * size));
        // When GrowBlock returns null, items_ and itemCapacity_ stay as they were.
        if (!block) return nullptr;
        items_ = block;
        itemCapacity_ = grown;
    }
    // The first unused slot, at byte offset itemCount * itemSize_.
    ListItem* stored = ItemAt(itemCount);
    CopyBytes(static_cast<void*>(stored), record, std::size_t(itemSize_));
    // Whatever the caller's record held in image and overlay is replaced by -1.
    stored->image = -1;
    stored->overlay = -1;
    ++itemCount;
    // Called after the count grows, so the counts it reports include the new record.
    OnItemAdded();
    return stored;
}

WideBuffer* ItemList::ScratchBuffer(std::int32_t bufferIndex) {
    WideBuffer& buffer = scratchBuffers_[bufferIndex];
    // A buffer that already has text is reused as it is; only an empty one is reserved, one
    // character short of GetTextBufferSize.
    if (!buffer.text && !buffer.reserve(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0)) return nullptr;
    return &buffer;
}

const char16_t* ItemList::ItemText(const ListItem* item, std::int32_t column, std::int32_t bufferIndex) {
    WideBuffer* buffer = ScratchBuffer(bufferIndex);
    if (!buffer) return u"";
    // Cleared first, so a GetText that writes nothing yields an empty text.
    buffer->text[0] = 0;
    const char16_t* text = item->GetText(column, buffer->text, buffer->capacity);
    // GetText may return its own text or the buffer; null becomes an empty text.
    return text ? text : u"";
}

std::u16string_view ItemList::ItemTextView(const ListItem* item, std::int32_t column, std::int32_t bufferIndex) {
    // The base version counts the length up to the terminator.
    return ItemText(item, column, bufferIndex);
}

// ---------------------------------------------------------------- column layout

bool ItemList::GetColumnPlacement(std::int32_t column, ColumnPlacement& placement) const {
    // Also false before InitColumns has created the layout.
    if (!columnState.entries || column < 0 || column >= columnState.count) return false;
    placement = columnState.entries[column];
    return true;
}

void ItemList::BuildDisplayOrder() {
    visibleColumnCount = 0;
    if (!displayOrder || columnCount <= 0) return;
    if (view_) view_->ReadColumnLayout(columnState);   // the user may have changed it
    // Clamped position of every column, -1 for a hidden one.
    std::int32_t* position = new (std::nothrow) std::int32_t[std::size_t(columnCount)];
    if (!position) return;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        ColumnPlacement placement{};
        // A column with no placement, or a width of 0 or less, is hidden.
        if (!GetColumnPlacement(c, placement) || placement.width <= 0) {
            position[c] = -1;
            continue;
        }
        std::int32_t p = placement.position;
        // Out-of-range positions are clamped; with 4 columns, position 9 becomes 3.
        if (p < 0) p = 0;
        if (p > columnCount - 1) p = columnCount - 1;
        position[c] = p;
    }
    // For each position in turn, the columns holding it are taken in column-number order;
    // positions {1,0,1} give the order 1, 0, 2.
    for (std::int32_t p = 0; p < columnCount; ++p)
        for (std::int32_t c = 0; c < columnCount; ++c)
            if (position[c] == p) displayOrder[visibleColumnCount++] = c;
    delete[] position;
}

void ItemList::ExchangeSettings(ConfigStore& store) {
    // When saving, the view's layout is read first, so the user's changes to order and width are
    // saved.
    if (store.writing && view_) view_->ReadColumnLayout(columnState);

    bool columnsPresent = false;
    if (columnState.entries && columnState.count > 0) {
        // Each placement as width then position, 16-bit little-endian signed.
        std::size_t byteCount = std::size_t(columnState.count) * 4;
        auto* bytes = new (std::nothrow) unsigned char[byteCount];
        if (bytes) {
            for (std::int32_t i = 0; i < columnState.count; ++i) {
                // The casts keep the two's-complement bits, so -1 is stored as FF FF.
                auto width = std::uint16_t(columnState.entries[i].width);
                auto position = std::uint16_t(columnState.entries[i].position);
                bytes[i * 4 + 0] = std::uint8_t(width & 0xFF);
                bytes[i * 4 + 1] = std::uint8_t(width >> 8);
                bytes[i * 4 + 2] = std::uint8_t(position & 0xFF);
                bytes[i * 4 + 3] = std::uint8_t(position >> 8);
            }
            // The same buffer is sent when saving and filled when loading; columnsPresent is the
            // store's result.
            columnsPresent = store.ExchangeBinary(u"Columns", bytes, std::int32_t(byteCount));
            // Decoding on load: the bytes 64 00 02 00 give width 100 at position 2.
            if (!store.writing) {
                for (std::int32_t i = 0; i < columnState.count; ++i) {
                    columnState.entries[i].width = std::int16_t(bytes[i * 4] | (bytes[i * 4 + 1] << 8));
                    columnState.entries[i].position = std::int16_t(bytes[i * 4 + 2] | (bytes[i * 4 + 3] << 8));
                }
            }
            delete[] bytes;
        }
    }

    // sortKey is exchanged under "Sort", with defaultSortKey given as its default.
    store.ExchangeInt(u"Sort", sortKey, defaultSortKey);

    // The view is updated only when a layout was actually loaded.
    if (!store.writing && columnsPresent && view_) view_->ApplyColumnLayout(columnState);
}

// ---------------------------------------------------------------- virtual defaults

unsigned char** ItemList::GetItemArray() { return &items_; }

void ItemList::FreeItems() {
    // Destroy runs on each record before the block is freed, so a record can release what it
    // holds.
    for (std::int32_t i = 0; i < itemCount; ++i) ItemAt(i)->Destroy();
    std::free(items_);
    items_ = nullptr;
    itemCount = 0;
    itemCapacity_ = 0;
}

std::int32_t ItemList::GetItemImage(const ListItem*) { return 0; }
std::int32_t ItemList::GetItemIndent(const ListItem*) { return 0; }
std::int32_t ItemList::GetHeaderBackColor() { return kHeaderGrey; }
std::int32_t ItemList::GetHeaderTextColor() { return -1; }

bool ItemList::ItemMatchesFind(const ListItem* item, const FindQuery& query) {
    // A null search text is treated as empty.
    std::u16string_view wanted = query.text ? query.text : u"";
    bool wholeCell = (query.flags & kFindWholeWord) != 0;
    bool matchCase = (query.flags & kFindMatchCase) != 0;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        if (!IsColumnSearchable(c)) continue;
        // Buffer 0 is overwritten for each column, so each text is compared before the next is
        // fetched.
        std::u16string_view text = ItemTextView(item, c, 0);
        bool match;
        if (wholeCell)
            match = matchCase ? text == wanted : CompareTextsNoCase(text, wanted) == 0;
        else
            match = matchCase ? text.find(wanted) != std::u16string_view::npos : ContainsNoCase(text, wanted);
        // The first searchable column that matches ends the search.
        if (match) return true;
    }
    return false;
}

const char16_t* ItemList::GetReportTitle() { return reportTitleId ? GetString(reportTitleId) : u""; }

const char16_t* ItemList::GetXmlRootName() {
    return reportTitleId ? GetString(reportTitleId + kBuiltInString) : GetReportTitle();
}

bool ItemList::IncludeInExport(const ListItem*) { return true; }

std::int32_t ItemList::GetRowTextColor(const ListItem*) { return -1; }

void ItemList::GetCellColors(ReportFormat format, std::int32_t, const ListItem*, CellStyle& style) {
    const ColorEntry* table = GetColorTable(format);
    // Only the first entry is used; a null table or a count of 0 leaves backColor as the caller
    // set it, and bold is never touched.
    if (table && GetColorCount(format) > 0) style.backColor = MakeColor(table[0].red, table[0].green, table[0].blue);
    style.textColor = -1;
    style.fontSize = -1;
}

void ItemList::OnItemAdded() {
    // Two separate counters. At item 256 progress is told, but 256 % 50 is not 0, so no text is
    // shown; item 300 shows text.
    if (progress && itemCount % kProgressStep == 0) progress->ItemsLoaded(itemCount);
    if (!view_ || progressInterval_ <= 0 || itemCount % progressInterval_ != 0) return;
    const char16_t* format = GetLoadingFormat();
    if (!format) return;
    // The temporary string lives until the call returns.
    view_->ShowStatusText(FormatCountText(format, itemCount).c_str());
}

const char16_t* ItemList::GetLoadingFormat() { return nullptr; }
std::int32_t ItemList::GetTextBufferSize() { return limits::kReportLineChars; }
std::int32_t ItemList::GetItemOverlay(const ListItem*) { return -1; }
void ItemList::AdjustCellHtml(std::u16string&, const ListItem*, std::int32_t) {}
void ItemList::WriteHtmlFooter(ReportOutput&, ReportFormat) {}
void ItemList::WriteHtmlHeader(ReportOutput&, ReportFormat) {}
const ColorEntry* ItemList::GetColorTable(ReportFormat) { return kWhiteTable; }
std::int32_t ItemList::GetColorCount(ReportFormat) { return 1; }
void ItemList::LoadItems() {}
bool ItemList::IsColumnSearchable(std::int32_t column) { return column == 0; }
bool ItemList::IncludeItemInView(const ListItem*, std::int32_t) { return true; }
// Reports apply the same filter as the view unless a derived class overrides it.
bool ItemList::IncludeItemInReport(const ListItem* item, std::int32_t row) { return IncludeItemInView(item, row); }

std::int32_t ItemList::CompareItems(std::int32_t column, const ListItem* a, const ListItem* b) {
    return a->Compare(column, b);
}
