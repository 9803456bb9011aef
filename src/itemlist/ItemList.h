#pragma once
// ItemList: the generic model behind the program's report-style list.
//
// A growable array of fixed-size item records (each begins with a ListItem
// head), a fixed set of columns with titles and widths, the user's column
// layout (which columns are visible, in which order, how wide), the sort key,
// and the rows: the order in which the records are shown, with each row's
// selection and focus as data. It knows nothing of what the items are: a
// derived class supplies the record size, the loading, the icons and the
// report decorations through the virtual operations below, whose base
// versions are working defaults.
//
// It knows no window either. A view that shows it (the window's list
// control, itemlist/win32/ItemListControl.h) is bound with BindView and told
// of every change through the ItemListView interface; reports, Find and the
// command-line export read the rows and their states here. Without a view
// (the command-line export) the layout is the ColumnState as read from the
// settings; with one, the view is asked for it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Limits.h"

#include "base/Containers.h"
#include "itemlist/CellStyle.h"
#include "itemlist/ColumnDef.h"
#include "itemlist/ListItem.h"
#include "itemlist/ReportFormat.h"

class ConfigStore;
class ItemListView;
class ReportOutput;

// What the find dialog asks for: the search text and the dialog's flags.
struct FindQuery {
    const char16_t* text;
    std::uint32_t flags;
};
// Told how a long load or report run goes on (the command line's progress
// line on a terminal). Called every kProgressStep items.
class ListProgress {
public:
    virtual ~ListProgress() = default;
    // `count` items are loaded so far.
    virtual void ItemsLoaded(std::int32_t count) = 0;
    // `done` of `total` items are written.
    virtual void ItemsWritten(std::int32_t done, std::int32_t total) = 0;
    // Between the steps of a long sort of the rows and of showing them
    // (SortList, SyncRows): where a window may look at its messages.
    virtual void Working() {}
};
constexpr std::int32_t kProgressStep = 256;

// `format` with its first "%d" replaced by `count` ("%%" gives "%"), cut to
// the status text limit (254 characters).
std::u16string FormatCountText(const char16_t* format, std::int32_t count);

constexpr std::uint32_t kFindDown = 1;
constexpr std::uint32_t kFindWholeWord = 2;
constexpr std::uint32_t kFindMatchCase = 4;

// State bits of a row (SetRowState, RowState): the list control's own values.
constexpr std::uint32_t kRowFocused = 1;
constexpr std::uint32_t kRowSelected = 2;


class ItemList {
public:
    ItemList();
    virtual ~ItemList();
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // ------------------------------------------------------------ virtual operations, in slot order
    // Overridable; each comment says what the base version does.

    // The address of the item storage pointer: &items_. Sorting moves records through it.
    virtual unsigned char** GetItemArray();
    // Calls Destroy() on each of the itemCount records, then releases the storage.
    virtual void FreeItems();
    // The row's image index: 0.
    virtual std::int32_t GetItemImage(const ListItem* item);
    // The row's indent: 0.
    virtual std::int32_t GetItemIndent(const ListItem* item);
    // Header background colour of the HTML reports: 0xE0E0E0 (light grey).
    virtual std::int32_t GetHeaderBackColor();
    // Header text colour of the HTML reports: -1 (none).
    virtual std::int32_t GetHeaderTextColor();
    // Whether one of the searchable columns' texts matches the query: whole
    // cell or substring, case-sensitive or folding only A-Z.
    virtual bool ItemMatchesFind(const ListItem* item, const FindQuery& query);
    // GetString(reportTitleId), or an empty text when the id is 0.
    virtual const char16_t* GetReportTitle();
    // The built-in (untranslated) text of reportTitleId, or GetReportTitle() when it is 0.
    virtual const char16_t* GetXmlRootName();
    // Whether the batch export writes the item: true.
    virtual bool IncludeInExport(const ListItem* item);
    // The style of one HTML value cell: the first entry of GetColorTable as the
    // background, no text colour, no font size, not bold.
    virtual void GetCellColors(ReportFormat format, std::int32_t displayPosition, const ListItem* item,
                               CellStyle& style);
    // The text colour of the row showing `item` in the window (0x00BBGGRR);
    // -1, the control's own, here.
    virtual std::int32_t GetRowTextColor(const ListItem* item);
    // Shows the loading progress text in the view every 50 items, and tells
    // `progress` every kProgressStep items.
    virtual void OnItemAdded();
    // printf-style format of the progress text ("%d" = item count), or null for none: null.
    virtual const char16_t* GetLoadingFormat();
    // Characters of each scratch buffer, terminator included: 8192.
    virtual std::int32_t GetTextBufferSize();
    // The row's overlay image index: -1 (none).
    virtual std::int32_t GetItemOverlay(const ListItem* item);
    // May change an escaped HTML cell text: leaves it unchanged.
    virtual void AdjustCellHtml(std::u16string& text, const ListItem* item, std::int32_t column);
    // The HTML page frame around the records: nothing. A derived list that
    // wants a page frame writes it here.
    virtual void WriteHtmlFooter(ReportOutput& output, ReportFormat format);
    virtual void WriteHtmlHeader(ReportOutput& output, ReportFormat format);
    // The cell colour table of a format and its size: one entry, white.
    virtual const ColorEntry* GetColorTable(ReportFormat format);
    virtual std::int32_t GetColorCount(ReportFormat format);
    // Adds the items with AddItem: nothing.
    virtual void LoadItems();
    // Bytes of one item record: every derived class must supply it.
    virtual std::int32_t GetItemSize() = 0;
    // Whether Find looks at the column: column 0 only.
    virtual bool IsColumnSearchable(std::int32_t column);
    // Whether the item gets a row: true.
    virtual bool IncludeItemInView(const ListItem* item, std::int32_t index);
    // Whether a report over the rows writes the row: IncludeItemInView.
    virtual bool IncludeItemInReport(const ListItem* item, std::int32_t row);
    // Compare of two items on a column: a->Compare(column, b) (255 = by text).
    virtual std::int32_t CompareItems(std::int32_t column, const ListItem* a, const ListItem* b);
    // Brings the rows in line with the records: the rows of records no
    // longer in view (IncludeItemInView) go, the others keep their order and
    // their states, and records without a row get one at the end, in array
    // order, with its image and overlay worked out; with
    // applySortAndSelection, the rows are then sorted by sortKey and row 0
    // becomes the only focused and selected row.
    virtual void SyncRows(bool applySortAndSelection);
    // ItemText's text of `item`'s `column`, with its length. The base version
    // measures it; a list whose items know their texts' lengths gives them,
    // so that reports, sorting and Find need not count characters.
    virtual std::u16string_view ItemTextView(const ListItem* item, std::int32_t column, std::int32_t bufferIndex);

    // ------------------------------------------------------------ model

    // Builds the columns from a static table of `rowCount` rows (columnCount =
    // rowCount), the layout (every column width 100 at its own position, but
    // those hidden until chosen, width 0) and
    // the scratch buffers. Display titles given by id become GetString(id),
    // report titles GetString(id + 65536). False when storage cannot be had.
    bool InitColumns(const ColumnTableRow* table, std::int32_t rowCount);
    // Binds the view that shows the list (none: unbinds it). The view must be
    // unbound before it ends; the list does not own it.
    void BindView(ItemListView* view) { view_ = view; }
    ItemListView* view() const { return view_; }
    // The record at `index`; no bounds check (0 <= index < itemCount).
    ListItem* ItemAt(std::int32_t index) const {
        return reinterpret_cast<ListItem*>(items_ + std::size_t(index) * std::size_t(itemSize_));
    }
    // Copies itemSize bytes of `record` behind the last record (image and
    // overlay set to -1), growing the block when it is full, then calls
    // OnItemAdded(). The stored copy, or null when storage cannot be had. A
    // pointer to a record is invalidated by the next AddItem.
    ListItem* AddItem(const ListItem* record);
    // Fills displayOrder and visibleColumnCount: the columns whose placement
    // has a width above 0, by position (clamped into range), ties by column
    // number. Every report and the command-line column lookup call it first.
    void BuildDisplayOrder();
    // Width and display position of `column` in columnState (which
    // BuildDisplayOrder first reads from the view, when one is bound); false
    // for a column the layout does not hold.
    bool GetColumnPlacement(std::int32_t column, ColumnPlacement& placement) const;
    // Loads or saves "Columns" (the placements, 4 bytes each, little-endian)
    // and "Sort" in the store's direction: the layout is read from the view
    // before it is saved, and shown by the view after it is loaded.
    void ExchangeSettings(ConfigStore& store);
    // GetText of `item`'s `column` into scratch buffer `bufferIndex` (0..3).
    const char16_t* ItemText(const ListItem* item, std::int32_t column, std::int32_t bufferIndex);
    // Scratch buffer `bufferIndex` (0..3), allocated on first use with room
    // for GetTextBufferSize() characters; null when storage cannot be had.
    WideBuffer* ScratchBuffer(std::int32_t bufferIndex);
    // Records the storage has room for before it grows.
    std::int32_t ItemCapacity() const { return itemCapacity_; }
    // The records' storage; null while none is allocated.
    const unsigned char* ItemStorage() const { return items_; }

    // ------------------------------------------------------------ sorting by keys

    // Resolves the text of one "/sort" switch to a column (a one- or two-digit
    // display position, else an exact title, else a title containing it, else
    // column 0) and appends it, descending when asked, to commandLineSortKeys.
    // False when the list of keys is full (the key is then ignored).
    bool AddSortKey(const char16_t* value, bool descending);
    // Sorts the item array in place by commandLineSortKeys, or by sortKey
    // when none was added.
    void SortItemsByKeys();
    // Compare of two items by commandLineSortKeys: the first key that tells them apart decides.
    std::int32_t CompareItemsByKeys(const ListItem* a, const ListItem* b);

    // ------------------------------------------------------------ the rows
    // The rows are the records in the order they are shown: `rows_` holds
    // the array index of each row's record, so a sort reorders rows without
    // moving records, and a list of 100 000 rows is sorted in moments. Each
    // row has its states as data (selected, focused; at most one row is
    // focused), which move with their records when the rows are sorted or
    // rows go. Every change is passed on to the view; what the user changes
    // in the view comes back through NoteRowStates.

    std::int32_t RowCount() const { return rows_.count; }
    // The record of `row`, with its array index when `index` is given; null
    // when the row does not exist or names no record.
    ListItem* ItemAtRow(std::int32_t row, std::int32_t* index = nullptr) const;
    // The state bits (kRowSelected, kRowFocused) of `row`; 0 for a row that does not exist.
    std::uint32_t RowState(std::int32_t row) const;
    bool IsRowSelected(std::int32_t row) const { return (RowState(row) & kRowSelected) != 0; }
    std::int32_t SelectedCount() const { return selectedCount_; }
    // The first selected row (-1 when none) and its record's index.
    std::int32_t FirstSelectedRow(std::int32_t* index = nullptr) const;
    // The focused row; -1 when none.
    std::int32_t FocusedRow() const { return focusedRow_; }
    // The record of the selected row when exactly one row is selected, else null.
    ListItem* SingleSelectedItem() const;
    // Sets the state bits under `mask` of `row` (-1: every row; the focus is
    // then only taken away) to those of `state`, and tells the view. Focusing
    // a row takes the focus from any other. A row that does not exist is left alone.
    void SetRowState(std::int32_t row, std::uint32_t state, std::uint32_t mask);
    void SelectAll() { SetRowState(-1, kRowSelected, kRowSelected); }
    void DeselectAll() { SetRowState(-1, 0, kRowSelected); }
    // What the user changed in the view: the states under `mask` of rows
    // `first` to `last` (first -1: every row) are now those of `state`. The
    // view is not told again.
    void NoteRowStates(std::int32_t first, std::int32_t last, std::uint32_t state, std::uint32_t mask);
    // Removes every row.
    void DeleteAllRows();
    // Every row is shown again from its record (after the time zone of the time columns changed).
    void RefreshAllRowTexts();
    // Sorts the rows by `key` and has the view show it. Without
    // keepDirection, `key` is a bare column: the column of the present sort
    // key turns round, any other column starts ascending (NextSortKey).
    // Rows that compare equal keep their order; selected and focused rows
    // stay selected and focused.
    void SortList(SortKey key, bool keepDirection);
    // The key a sort by `key` uses when the present key is `current`.
    static SortKey NextSortKey(SortKey current, SortKey key, bool keepDirection);
    // The order of the records at indexes a and b under `key`: the column's
    // typed comparison, else the texts folding A-Z, negated for a descending
    // key. A column beyond the last, or a record that does not exist, makes
    // the pair equal.
    std::int32_t CompareRows(SortKey key, std::int32_t a, std::int32_t b);
    // "%d item(s)" with the row count, followed by ", %d Selected" when rows
    // are selected, and by "  -  <note>" when a note is given (why the last
    // load read nothing), to the view's status text.
    void UpdateStatusText(std::u16string_view note = {});
    // The status text of `rows` rows of which `selected` are selected, each
    // part cut to 254 characters; with a note after them, the whole text is
    // cut to 254 characters.
    static std::u16string StatusText(std::int32_t rows, std::int32_t selected, std::u16string_view note = {});

    // ------------------------------------------------------------ Find

    // Searches the rows for the next one whose item matches `query`
    // (ItemMatchesFind): from the row after the first selected row in the
    // query's direction (row 0 when none is selected), round past the end to
    // the other end, until the whole list has been looked at once more. The
    // found row becomes the only selected row, focused and in sight; true.
    // False, with nothing changed, when no row matches.
    bool FindNext(const FindQuery& query);

    // ------------------------------------------------------------ fields, in declared order
    std::int32_t reportTitleId = 0;
    SortKey defaultSortKey = 0;
    std::int32_t writeUnicode = 0;
    std::int32_t itemGrowthStep = 0;
    std::int32_t visibleColumnCount = 0;
    std::int32_t* displayOrder = nullptr;
    std::int32_t itemCount = 0;
    ColumnDef* reportColumns = nullptr;
    ColumnState columnState;
    SortKey sortKey = 0;
    std::int32_t columnCount = 0;
    ColumnDef* columns = nullptr;
    // Told of the progress of loads and report runs; none by default.
    ListProgress* progress = nullptr;
    // The keys of the "/sort" switches, in order: the first is the primary key.
    std::int32_t commandLineSortKeyCount = 0;
    SortKey commandLineSortKeys[limits::kCommandLineSortKeys] = {};

private:
    void ReleaseColumns();
    // The focus moves to `row` (-1: none).
    void MoveFocus(std::int32_t row);

    std::int32_t itemSize_ = 0;
    WideBuffer scratchBuffers_[limits::kScratchBuffers];
    unsigned char* items_ = nullptr;
    std::int32_t itemCapacity_ = 0;
    // Whether SyncRows(true) sorts the rows, and selects the first.
    bool sortOnSync_ = true;
    bool selectFirstOnSync_ = true;
    // The progress text of a load is shown every progressInterval_ items.
    std::int32_t progressInterval_ = 0;
    // The array index of each row's record, in row order, and each row's
    // selection (1 selected); the focused row (see the rows above).
    IntList rows_;
    std::vector<std::uint8_t> rowSelected_;
    std::int32_t selectedCount_ = 0;
    std::int32_t focusedRow_ = -1;
    ItemListView* view_ = nullptr;
};
