#pragma once
// ItemList: the generic model behind the program's report-style list.
//
// A growable array of fixed-size item records (each begins with a ListItem
// head), a fixed set of columns with titles and widths, the user's column
// layout (which columns are visible, in which order, how wide) and the sort
// key. It knows nothing of what the items are: a derived class supplies the
// record size, the loading, the icons and the report decorations through the
// virtual operations below, whose base versions are working defaults.
//
// The model works with or without a list control. Without one (command-line
// mode) the layout is the ColumnState as read from the settings; with one,
// the control is asked, and the operations that act on the control live in
// the Windows-only files.

#include <cstdint>
#include <string>
#include <string_view>

#include "Limits.h"

#include "base/Containers.h"
#include "itemlist/CellStyle.h"
#include "itemlist/ColumnDef.h"
#include "itemlist/ListItem.h"
#include "platform/WindowHandles.h"
#include "itemlist/ReportFormat.h"

class ConfigStore;
class ReportOutput;
struct AppOptions;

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
};
constexpr std::int32_t kProgressStep = 256;

// `format` with its first "%d" replaced by `count` ("%%" gives "%"), cut to
// the status text limit (254 characters).
std::u16string FormatCountText(const char16_t* format, std::int32_t count);

constexpr std::uint32_t kFindDown = 1;
constexpr std::uint32_t kFindWholeWord = 2;
constexpr std::uint32_t kFindMatchCase = 4;

// State bits of a row of the list control (SetRowState): the control's own values.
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

    // The address of the item storage pointer: &items. Sorting moves records through it.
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
    // Shows the loading progress text on the status bar every progressInterval
    // items, and tells `progress` every kProgressStep items.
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
    // Whether the item gets a row in the list control: true.
    virtual bool IncludeItemInView(const ListItem* item, std::int32_t index);
    // Whether a report over the control's rows writes the row: IncludeItemInView.
    virtual bool IncludeItemInReport(const ListItem* item, std::int32_t row);
    // Compare of two items on a column: a->Compare(column, b) (255 = by text).
    virtual std::int32_t CompareItems(std::int32_t column, const ListItem* a, const ListItem* b);
    // Brings the list control's rows in line with the records: rows of
    // records no longer in view are deleted, kept rows are updated, missing
    // ones appended; with applySortAndSelection, the rows are then sorted by
    // sortKey and row 0 is focused and selected. Nothing without a control.
    virtual void SyncListView(bool applySortAndSelection);
    // ItemText's text of `item`'s `column`, with its length. The base version
    // measures it; a list whose items know their texts' lengths gives them,
    // so that reports, sorting and Find need not count characters.
    virtual std::u16string_view ItemTextView(const ListItem* item, std::int32_t column, std::int32_t bufferIndex);

    // ------------------------------------------------------------ model

    // Builds the columns from a static table of `rowCount` rows (columnCount =
    // rowCount), the layout (every column width 100 at its own position) and
    // the scratch buffers. `listView` may be none. Display titles given by id
    // become GetString(id), report titles GetString(id + 65536). False when
    // storage cannot be had.
    bool InitColumns(const ColumnTableRow* table, std::int32_t rowCount, platform::WindowHandle control,
                     std::int32_t descendingImageIndex);
    // The record at `index`; no bounds check (0 <= index < itemCount).
    ListItem* ItemAt(std::int32_t index) const {
        return reinterpret_cast<ListItem*>(items + std::size_t(index) * std::size_t(itemSize));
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
    // Width and display position of `column`: from the control when there is
    // one (false when the control cannot tell), else from columnState.
    bool GetColumnPlacement(std::int32_t column, ColumnPlacement& placement);
    // Copy columnState from and to the list control (the free functions of
    // itemlist/ColumnDef.h); nothing without one.
    void ReadColumnState();
    void ApplyColumnState();
    // Loads or saves "Columns" (the placements, 4 bytes each, little-endian)
    // and "Sort" in the store's direction.
    void ExchangeSettings(ConfigStore& store);
    // GetText of `item`'s `column` into scratch buffer `bufferIndex` (0..3).
    const char16_t* ItemText(const ListItem* item, std::int32_t column, std::int32_t bufferIndex);
    // Scratch buffer `bufferIndex` (0..3), allocated on first use with room
    // for GetTextBufferSize() characters; null when storage cannot be had.
    WideBuffer* ScratchBuffer(std::int32_t bufferIndex);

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

    // ------------------------------------------------------------ the list control
    // The binding of the records to the window's report-style list control
    // (listView) and status bar. The control is a virtual list (owner data):
    // it holds the rows' states (selection, focus) but no texts; `viewRows`
    // holds the array index of each row's record, in row order, and the
    // control asks for a cell's text, image and indent when it shows the
    // cell (itemlist/win32/ListViewBinding.h). So a sort in the window
    // reorders rows without touching the array, and a list of 100 000 rows
    // is filled and sorted in moments. The control side is Windows-only
    // (itemlist/win32/ListViewBinding.cpp); without a control, and in the
    // POSIX build, which has none, these see no rows and change nothing.

    // Inserts one list column per column, in column-number order, with its
    // definition's mask, format, width and title.
    void InsertColumns();
    // The small image list (the system's, or an empty 16 x 16 one), the
    // large one when asked for, and the header's two sort arrows.
    void CreateImageLists();
    // Takes the sort arrows off the header and releases them, which no
    // control does (the list control releases the image lists it was given
    // itself, but for the system's); for the window's destruction.
    void ReleaseImageLists();
    std::int32_t RowCount();
    // The record of `row` (through viewRows), with its array index when
    // `index` is given; null when the row does not exist or names no record.
    ListItem* ItemAtRow(std::int32_t row, std::int32_t* index = nullptr);
    // Sets the state bits under `mask` of `row` (-1: every row) to those of `state`.
    void SetRowState(std::int32_t row, std::uint32_t state, std::uint32_t mask);
    void SelectAll();
    void DeselectAll();
    bool IsRowSelected(std::int32_t row);
    std::int32_t SelectedCount();
    // The first selected row (-1 when none) and its record's index.
    std::int32_t FirstSelectedRow(std::int32_t* index = nullptr);
    // The record of the selected row when exactly one row is selected, else null.
    ListItem* SingleSelectedItem();
    // Appends a row for the record at `index`, with its image and overlay worked out.
    void AddRow(ListItem* item, std::int32_t index);
    // Removes every row.
    void DeleteAllRows();
    // Shows the record's present texts in `row` (the cells are asked for
    // when drawn, so the row is repainted when it is in sight).
    void UpdateRowTexts(const ListItem* item, std::int32_t row);
    // Works the row's image and overlay out again; repaints the row only when they changed.
    void UpdateRowImage(ListItem* item, std::int32_t row);
    // UpdateRowTexts for every row (after the time zone of the time columns changed).
    void RefreshAllRowTexts();
    // Sorts the rows by `key` and shows the arrow in its header. Without
    // keepDirection, `key` is a bare column: the column of the present sort
    // key turns round, any other column starts ascending (NextSortKey).
    // Rows that compare equal keep their order; selected and focused rows
    // stay selected and focused; the list is not scrolled.
    void SortList(SortKey key, bool keepDirection);
    // The key a sort by `key` uses when the present key is `current`.
    static SortKey NextSortKey(SortKey current, SortKey key, bool keepDirection);
    // The order of the records at indexes a and b under activeSortKey: the
    // column's typed comparison, else the texts folding A-Z, negated for a
    // descending key. A column beyond the last makes every pair equal.
    std::int32_t CompareRows(std::int32_t a, std::int32_t b);
    // "%d item(s)" with the row count, followed by ", %d Selected" when rows
    // are selected, and by "  -  <note>" when a note is given (why the last
    // load read nothing), into status-bar part 0.
    void UpdateStatusText(std::u16string_view note = {});
    // The status text of `rows` rows of which `selected` are selected, each
    // part cut to 254 characters; with a note after them, the whole text is
    // cut to 254 characters.
    static std::u16string StatusText(std::int32_t rows, std::int32_t selected, std::u16string_view note = {});
    void SetRedraw(bool on);
    // Sets or clears `bits` of the control's extended style.
    void SetExtendedStyle(std::uint32_t bits, bool on);
    // Grid lines and info tips as the options say.
    void ApplyViewOptions(const AppOptions& options);
    // Each visible column as wide as its widest cell text; hidden columns stay hidden.
    void AutoSizeColumns();
    void FocusList();
    // Scrolls the list, when needed, so that `row` is wholly in sight.
    void EnsureRowVisible(std::int32_t row);

    // ------------------------------------------------------------ Find
    // The system's modeless find dialog works on findRequest and findText,
    // which live as long as the list; findText keeps the search text between
    // searches and between openings of the dialog.

    // Opens the find dialog over `owner`, searching down, with match case and
    // whole word cleared and the previous search text; its handle goes to
    // findDialog (window/win32/FindDialogHandle.h). False, and nothing
    // changes, when a find dialog is open already (it is not brought to the
    // front either) or cannot be created; always false without a window.
    bool OpenFindDialog(platform::WindowHandle owner);
    // Searches the rows for the next one whose item matches the find dialog's
    // request (ItemMatchesFind): from the row after the first selected row in
    // the request's direction (row 0 when none is selected), round past the
    // end to the other end, until the whole list has been looked at once
    // more. The found row becomes the only selected row, focused and in
    // sight; true. False, with nothing changed, when no row matches.
    bool FindNext();

    // ------------------------------------------------------------ fields, in declared order
    std::int32_t itemSize = 0;
    WideBuffer scratchBuffers[limits::kScratchBuffers];
    unsigned char* items = nullptr;
    std::int32_t reportTitleId = 0;
    SortKey defaultSortKey = 0;
    std::int32_t writeUnicode = 0;
    std::int32_t itemGrowthStep = 0;
    std::int32_t visibleColumnCount = 0;
    std::int32_t* displayOrder = nullptr;
    std::int32_t itemCount = 0;
    std::int32_t itemCapacity = 0;
    SortKey activeSortKey = 0;
    ColumnDef* reportColumns = nullptr;
    std::int32_t ascendingImage = 0;
    std::int32_t descendingImage = 0;
    platform::FindRequestStorage findRequest = {};
    char16_t findText[limits::kFindTextChars] = {};
    platform::WindowHandle listView = nullptr;
    platform::ImageListHandle headerImages = nullptr;
    platform::ImageListHandle smallImages = nullptr;
    platform::ImageListHandle largeImages = nullptr;
    std::int32_t useSmallImages = 0;
    std::int32_t useLargeImages = 0;
    std::int32_t useSystemImageList = 0;
    ColumnState columnState;
    std::int32_t sortOnSync = 0;
    std::int32_t selectFirstOnSync = 0;
    SortKey sortKey = 0;
    std::int32_t columnCount = 0;
    ColumnDef* columns = nullptr;
    platform::WindowHandle statusBar = nullptr;
    std::int32_t progressInterval = 0;
    // The array index of each row's record, in row order (see the list control above).
    IntList viewRows;
    // Told of the progress of loads and report runs; none by default.
    ListProgress* progress = nullptr;
    // The keys of the "/sort" switches, in order: the first is the primary key.
    std::int32_t commandLineSortKeyCount = 0;
    SortKey commandLineSortKeys[limits::kCommandLineSortKeys] = {};

private:
    void ReleaseColumns();
    // The parts that talk to the list control and the status bar; Windows-only
    // files implement them, the POSIX build has no control.
    bool QueryControlPlacement(std::int32_t column, ColumnPlacement& placement);
    // The search text and flags the find dialog left in findRequest.
    FindQuery PendingFindQuery();
    void ShowStatusText(const char16_t* text);
    // Sets the control's row count to viewRows' without scrolling it.
    void SetControlRowCount();
    // After the rows moved: selects the rows of the records marked in
    // `selected` (by item index; null leaves the selection, which a move
    // cannot change when all rows or none are selected) and puts the focus on
    // the row of record `focused` (-1: none).
    void RestoreRowStates(const unsigned char* selected, std::int32_t focused);
    bool repaintOn_ = true;   // what SetRedraw last set
};
