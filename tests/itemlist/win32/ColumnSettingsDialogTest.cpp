// The column settings dialog on a real list control: what it shows when it
// opens and when a row is selected, and what OK, Cancel and Default leave on
// the control after the rows were moved, checked and given widths.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "itemlist/win32/ColumnSettingsDialog.h"
#include "itemlist/win32/ItemListControl.h"
#include "resources/resource.h"
#include "support/FakeItemList.h"
#include "support/win32/GuiTestSupport.h"
#include "ui/win32/DpiScale.h"

using namespace testsupport;
using guitest::Click;

namespace {

// The columns of the list before each run: Content Type (1) leftmost at 90
// pixels, then Filename (0), URL (2) hidden, Content Length (3) at 80, and
// the rest in column order at 100 + column.
constexpr int kStartOrder[kFakeColumnCount] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Indexed by column number, not by position. Column 2's 0 is what makes URL hidden.
constexpr int kStartWidth[kFakeColumnCount] = {120, 90, 0, 80, 104, 105, 106, 107, 108, 109, 110, 111};
// The widths that Default and then OK leave on each column, by column number.
constexpr int kDefaultWidth[kFakeColumnCount] = {120, 120, 250, 80, 120, 120, 120, 120, 100, 200, 100, 100};

class ColumnSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        control_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 800, 400, owner_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        SendMessageW(control_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
        // Unlike the other fixture, here InitColumns reports success, and the test stops if it
        // fails.
        ASSERT_TRUE(list_.InitColumns(kFakeColumnTable, kFakeColumnCount));
        view_.Attach(list_, control_, nullptr);
        // The view inserts the control's columns itself, from the fake list's column table.
        view_.InsertColumns();
        StartLayout();
    }
    // Turns the start tables into columnState entries, with position equal to the index in
    // kStartOrder, and applies them. The asserts prove the control really took the layout. Tests
    // call this again to undo a previous case's changes.
    void StartLayout() {
        for (int p = 0; p < kFakeColumnCount; ++p) {
            const int c = kStartOrder[p];
            list_.columnState.entries[c] = {std::int16_t(kStartWidth[c]), std::int16_t(p)};
        }
        ApplyColumnState(control_, list_.columnState);
        ASSERT_EQ(Order(), std::vector<int>(std::begin(kStartOrder), std::end(kStartOrder)));
        ASSERT_EQ(Widths(), std::vector<int>(std::begin(kStartWidth), std::end(kStartWidth)));
    }
    void TearDown() override {
        if (owner_) DestroyWindow(owner_);
    }

    // Opens the dialog, runs `steps` on it once it shows (they end it), and
    // returns whether it ended with OK.
    bool Run(const std::function<void(HWND)>& steps) {
        // WhenShown waits until the finder returns a window, then runs the steps on it.
        // RunColumnSettings blocks until the dialog ends, so steps that never close it keep Run
        // from returning. Run gives back RunColumnSettings' result, which these tests expect to be
        // true after OK and false after Cancel.
        guitest::Watchdog watchdog;
        guitest::WhenShown(
            [] {
                // The dialog is found by its caption among this thread's dialogs. Until it exists
                // the finder returns null and WhenShown keeps waiting.
                std::vector<HWND> found = guitest::ThreadDialogs(L"Column Settings");
                return found.empty() ? HWND(nullptr) : found.front();
            },
            steps);
        return RunColumnSettings(list_.columns, list_.columnCount, owner_, control_);
    }

    std::vector<int> Order() {
        std::vector<int> order(kFakeColumnCount);
        SendMessageW(control_, LVM_GETCOLUMNORDERARRAY, order.size(), LPARAM(order.data()));
        return order;
    }
    // Widths by column number, so hiding or moving a column never shifts the other entries.
    std::vector<int> Widths() {
        std::vector<int> widths;
        for (int c = 0; c < kFakeColumnCount; ++c) widths.push_back(int(SendMessageW(control_, LVM_GETCOLUMNWIDTH, c, 0)));
        return widths;
    }

    FakeItemList list_;
    ItemListControl view_;
    HWND owner_ = nullptr;
    HWND control_ = nullptr;
};

// ---------------------------------------------------------------- reading and driving the dialog

HWND RowList(HWND dialog) { return GetDlgItem(dialog, IDC_COLS_LIST); }
int RowCount(HWND dialog) { return int(SendMessageW(RowList(dialog), LVM_GETITEMCOUNT, 0, 0)); }

// The column number of every row, top to bottom.
std::vector<int> RowColumns(HWND dialog) {
    std::vector<int> columns;
    for (int row = 0; row < RowCount(dialog); ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(RowList(dialog), LVM_GETITEMW, 0, LPARAM(&item));
        columns.push_back(int(item.lParam));
    }
    return columns;
}
std::vector<bool> RowChecks(HWND dialog) {
    std::vector<bool> checks;
    // A check state of 1 is checked. Any other result counts as unchecked.
    for (int row = 0; row < RowCount(dialog); ++row) checks.push_back(ListView_GetCheckState(RowList(dialog), row) == 1);
    return checks;
}
std::u16string RowTitle(HWND dialog, int row) {
    wchar_t text[256] = L"";
    ListView_GetItemText(RowList(dialog), row, 0, text, 256);
    return U(text);
}
std::vector<int> SelectedRows(HWND dialog) {
    std::vector<int> rows;
    // The search starts from -1, meaning before the first row, and ends when no further selected
    // row is returned.
    for (int row = -1; (row = ListView_GetNextItem(RowList(dialog), row, LVNI_SELECTED)) >= 0;) rows.push_back(row);
    return rows;
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
std::u16string WidthField(HWND dialog) { return guitest::WindowText(GetDlgItem(dialog, IDC_COLS_WIDTH)); }

void SelectRow(HWND dialog, int row) {
    // The row is both selected and focused, leaving it as the one current row.
    ListView_SetItemState(RowList(dialog), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
void CheckRow(HWND dialog, int row, bool check) { ListView_SetCheckState(RowList(dialog), row, check); }
void TypeWidth(HWND dialog, const wchar_t* text) { SetDlgItemTextW(dialog, IDC_COLS_WIDTH, text); }
// The button's command, also when the button is disabled.
void Press(HWND dialog, int id) {
    // The handle in lParam matches what a real button sends with BN_CLICKED. Sending straight to
    // the dialog proves that a disabled Move Up or Move Down still does nothing.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}
// The row showing `column`.
int RowOf(HWND dialog, int column) {
    const std::vector<int> columns = RowColumns(dialog);
    for (std::size_t row = 0; row < columns.size(); ++row)
        if (columns[row] == column) return int(row);
    // -1 when no row shows the column.
    return -1;
}

std::vector<int> Identity() {
    std::vector<int> order;
    for (int c = 0; c < kFakeColumnCount; ++c) order.push_back(c);
    return order;
}

}  // namespace

TEST_F(ColumnSettingsTest, OpensOnTheDisplayOrderWithHiddenColumnsUncheckedAndRowZeroSelected) {
    std::vector<int> columns;
    std::vector<bool> checks;
    std::u16string firstTitle, width;
    std::vector<int> selected;
    bool up = true, down = false, show = true, hide = false;
    EXPECT_FALSE(Run([&](HWND dialog) {
        columns = RowColumns(dialog);
        checks = RowChecks(dialog);
        firstTitle = RowTitle(dialog, 0);
        selected = SelectedRows(dialog);
        width = WidthField(dialog);
        up = Enabled(dialog, IDC_COLS_MOVE_UP);
        down = Enabled(dialog, IDC_COLS_MOVE_DOWN);
        show = Enabled(dialog, IDC_COLS_SHOW);
        hide = Enabled(dialog, IDC_COLS_HIDE);
        Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(columns, std::vector<int>(std::begin(kStartOrder), std::end(kStartOrder)));
    std::vector<bool> expectedChecks(kFakeColumnCount, true);
    expectedChecks[2] = false;   // URL is hidden
    EXPECT_EQ(checks, expectedChecks);
    // Row 0 is Content Type because the dialog lists columns in display order, not column order.
    EXPECT_EQ(firstTitle, u"Content Type");
    EXPECT_EQ(selected, std::vector<int>{0});
    // The field shows the selected row's current width on the control: Content Type's 90.
    EXPECT_EQ(width, u"90");
    // On the top row Up is off, and Show is off because the row is already checked.
    EXPECT_FALSE(up);
    EXPECT_TRUE(down);
    EXPECT_FALSE(show);
    EXPECT_TRUE(hide);
}

TEST_F(ColumnSettingsTest, SelectingARowShowsItsWidthAndTheButtonsThatApply) {
    struct Seen {
        std::u16string width;
        bool up, down, show, hide;
    };
    std::vector<Seen> seen;
    Run([&](HWND dialog) {
        auto look = [&] {
            seen.push_back({WidthField(dialog), Enabled(dialog, IDC_COLS_MOVE_UP), Enabled(dialog, IDC_COLS_MOVE_DOWN),
                            Enabled(dialog, IDC_COLS_SHOW), Enabled(dialog, IDC_COLS_HIDE)});
        };
        SelectRow(dialog, 2);   // URL, hidden: its default width
        look();
        Click(dialog, IDC_COLS_SHOW);
        look();
        SelectRow(dialog, kFakeColumnCount - 1);   // the last row
        look();
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(seen.size(), 3u);
    // URL's width on the control is 0, yet the field shows 250, its default width.
    EXPECT_EQ(seen[0].width, u"250");
    EXPECT_TRUE(seen[0].up && seen[0].down);
    EXPECT_TRUE(seen[0].show);
    EXPECT_FALSE(seen[0].hide);
    // Checking the row turns Show and Hide round; the row stays as it was otherwise.
    EXPECT_EQ(seen[1].width, u"250");
    EXPECT_FALSE(seen[1].show);
    EXPECT_TRUE(seen[1].hide);
    // The last row is Content Length's last neighbour, column 11 at 111. Down is off there since
    // nothing lies below.
    EXPECT_EQ(seen[2].width, u"111");
    EXPECT_TRUE(seen[2].up);
    EXPECT_FALSE(seen[2].down);
}

TEST_F(ColumnSettingsTest, OkAppliesTheCheckAndTheTypedWidthOfTheSelectedRow) {
    struct Case {
        const char* name;
        int column;          // the row of this column is selected
        const wchar_t* typed;
        bool show;           // check the row before OK
        int expectedWidth;
    } cases[] = {
        {"a hidden column shown gets its default width", 2, nullptr, true, 250},
        {"a hidden column shown gets the width typed", 2, L"80", true, 80},
        {"0 typed changes nothing", 2, L"0", true, 250},
        {"a width typed for a column left hidden gives no width", 2, L"80", false, 0},
        {"a visible column takes the width typed", 1, L"75", false, 75},
        {"0 typed leaves a visible column as it was", 1, L"0", false, 90},
        {"a width beyond 999 changes nothing", 1, L"1000", false, 90},
    };
    // Each case starts again from the start layout, so one case's OK cannot affect the next.
    for (const Case& c : cases) {
        StartLayout();
        std::u16string fieldAfterTyping;
        EXPECT_TRUE(Run([&](HWND dialog) {
            const int row = RowOf(dialog, c.column);
            SelectRow(dialog, row);
            if (c.typed) TypeWidth(dialog, c.typed);
            fieldAfterTyping = WidthField(dialog);
            if (c.show) CheckRow(dialog, row, true);
            Click(dialog, IDOK);
        })) << c.name;
        // Even a value that is rejected, such as 0 or 1000, stays in the field as typed.
        if (c.typed) EXPECT_EQ(fieldAfterTyping, U(c.typed)) << c.name << ": the field keeps what was typed";
        std::vector<int> expected(std::begin(kStartWidth), std::end(kStartWidth));
        // Only the selected row's column may differ from the start widths. The order must not
        // change at all.
        expected[std::size_t(c.column)] = c.expectedWidth;
        EXPECT_EQ(Widths(), expected) << c.name;
        EXPECT_EQ(Order(), std::vector<int>(std::begin(kStartOrder), std::end(kStartOrder))) << c.name;
    }
}

TEST_F(ColumnSettingsTest, MoveUpAndDownCarryTheWholeRowWithItsSelection) {
    std::vector<std::vector<int>> orders;
    std::vector<std::vector<int>> selections;
    std::vector<std::u16string> widths;
    std::vector<bool> upEnabled, checksAfterFirstMove;
    EXPECT_TRUE(Run([&](HWND dialog) {
        auto look = [&] {
            orders.push_back(RowColumns(dialog));
            selections.push_back(SelectedRows(dialog));
            widths.push_back(WidthField(dialog));
            upEnabled.push_back(Enabled(dialog, IDC_COLS_MOVE_UP));
        };
        // The start rows are 1, 0, 2, 3, so row 3 is Content Length. One Up swaps it with URL, two
        // more lift it to row 0, and the selection follows it each time.
        SelectRow(dialog, 3);   // Content Length, below the hidden URL
        Click(dialog, IDC_COLS_MOVE_UP);
        look();
        checksAfterFirstMove = RowChecks(dialog);
        Click(dialog, IDC_COLS_MOVE_UP);
        Click(dialog, IDC_COLS_MOVE_UP);
        look();
        // Press rather than Click, because Up is disabled on row 0. The command itself must also
        // leave the rows alone.
        Press(dialog, IDC_COLS_MOVE_UP);   // row 0 does not move
        look();
        SelectRow(dialog, kFakeColumnCount - 1);
        Press(dialog, IDC_COLS_MOVE_DOWN);   // nor does the last row
        look();
        SelectRow(dialog, 0);
        // Row 0 now holds Content Length, and Down swaps it with Content Type, giving 1, 3, 0, 2.
        Click(dialog, IDC_COLS_MOVE_DOWN);
        look();
        Click(dialog, IDOK);
    }));
    ASSERT_EQ(orders.size(), 5u);
    EXPECT_EQ(orders[0], (std::vector<int>{1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(selections[0], std::vector<int>{2});
    EXPECT_EQ(widths[0], u"80");
    EXPECT_TRUE(upEnabled[0]);
    std::vector<bool> checks(kFakeColumnCount, true);
    checks[3] = false;   // the hidden URL's row moved down with its check box
    EXPECT_EQ(checksAfterFirstMove, checks);
    EXPECT_EQ(orders[1], (std::vector<int>{3, 1, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(selections[1], std::vector<int>{0});
    EXPECT_FALSE(upEnabled[1]);
    EXPECT_EQ(orders[2], orders[1]);
    EXPECT_EQ(selections[2], std::vector<int>{0});
    EXPECT_EQ(orders[3], orders[1]);
    EXPECT_EQ(selections[3], std::vector<int>{kFakeColumnCount - 1});
    EXPECT_EQ(orders[4], (std::vector<int>{1, 3, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(selections[4], std::vector<int>{1});
    EXPECT_TRUE(upEnabled[4]);
    // On the control: the new order, the widths as they were, URL still hidden.
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Moving rows touches only the order, so every width, including URL's 0, is as it started.
    EXPECT_EQ(Widths(), std::vector<int>(std::begin(kStartWidth), std::end(kStartWidth)));
}

TEST_F(ColumnSettingsTest, UncheckingEveryRowHidesEveryColumn) {
    EXPECT_TRUE(Run([&](HWND dialog) {
        for (int row = 0; row < RowCount(dialog); ++row) CheckRow(dialog, row, false);
        Click(dialog, IDOK);
    }));
    // Each column gets width 0, and the display order then has no visible column.
    EXPECT_EQ(Widths(), std::vector<int>(kFakeColumnCount, 0));
    list_.BuildDisplayOrder();
    EXPECT_EQ(list_.visibleColumnCount, 0);
}

TEST_F(ColumnSettingsTest, DefaultThenOkRestoresColumnOrderDefaultWidthsAndEveryColumn) {
    std::vector<int> columns;
    std::vector<bool> checks;
    std::vector<int> selected;
    EXPECT_TRUE(Run([&](HWND dialog) {
        SelectRow(dialog, 1);
        TypeWidth(dialog, L"33");
        // Default discards the 33 typed just before. The rows go back to column order, all
        // checked, with row 0 selected.
        Click(dialog, IDC_COLS_DEFAULT);
        columns = RowColumns(dialog);
        checks = RowChecks(dialog);
        selected = SelectedRows(dialog);
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(columns, Identity());
    EXPECT_EQ(checks, std::vector<bool>(kFakeColumnCount, true));
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(Order(), Identity());
    // OK after Default gives every column its definition width, including URL, which was hidden
    // before.
    EXPECT_EQ(Widths(), std::vector<int>(std::begin(kDefaultWidth), std::end(kDefaultWidth)));
}

TEST_F(ColumnSettingsTest, AColumnShownWithoutADefaultWidthGetsOneScaledToTheListsDpi) {
    // URL (2) is hidden; the dialog shows it at the width it has no
    // definition for: none given at all, or a definition of width 0.
    std::vector<ColumnDef> zeroWidth(list_.columns, list_.columns + list_.columnCount);
    // A copy of the definitions in which only URL has no width.
    zeroWidth[2].width = 0;
    struct Case {
        const char* name;
        const ColumnDef* defaults;
        std::int32_t count;
    } cases[] = {{"no definitions", nullptr, 0}, {"a definition of width 0", zeroWidth.data(), kFakeColumnCount}};
    for (int dpi : {96, 144, 192})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI, " << c.name);
            StartLayout();
            // The DPI override is set only around the run. The call with 0 comes right after
            // RunColumnSettings returns, before any check can stop the loop.
            SetDpiForTest(dpi);
            guitest::Watchdog watchdog;
            guitest::WhenShown(
                [] {
                    std::vector<HWND> found = guitest::ThreadDialogs(L"Column Settings");
                    return found.empty() ? HWND(nullptr) : found.front();
                },
                [](HWND dialog) {
                    // Checking URL's row shows it. With no usable default, the width applied must
                    // be 100 scaled to the DPI.
                    CheckRow(dialog, RowOf(dialog, 2), true);
                    Click(dialog, IDOK);
                });
            // The definitions under test go straight to RunColumnSettings in place of the list's
            // own table.
            const bool applied = RunColumnSettings(c.defaults, c.count, owner_, control_);
            SetDpiForTest(0);
            EXPECT_TRUE(applied);
            EXPECT_EQ(Widths()[2], ScaleToDpi(100, dpi));
        }
}

TEST_F(ColumnSettingsTest, CancelAfterChangesLeavesTheListExactlyAsItWas) {
    const std::vector<int> order = Order(), widths = Widths();
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer, which picks how each case
        // ends the dialog.
        void (*end)(HWND);
    } cases[] = {
        {"Cancel", [](HWND dialog) { Click(dialog, IDCANCEL); }},
        {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        // Showing URL, typing a width, moving a row and hiding column 5 all happen before the
        // dialog ends without OK. The result must be false, and the control must be exactly as it
        // was.
        EXPECT_FALSE(Run([&](HWND dialog) {
            SelectRow(dialog, 2);
            CheckRow(dialog, 2, true);
            TypeWidth(dialog, L"40");
            Click(dialog, IDC_COLS_MOVE_UP);
            CheckRow(dialog, 5, false);
            c.end(dialog);
        })) << c.name;
        EXPECT_EQ(Order(), order) << c.name;
        EXPECT_EQ(Widths(), widths) << c.name;
    }
    // Default thrown away too.
    EXPECT_FALSE(Run([&](HWND dialog) {
        Click(dialog, IDC_COLS_DEFAULT);
        Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(Widths(), widths);
}

TEST_F(ColumnSettingsTest, DoubleClickTogglesTheRowHitAndNothingBelowTheRows) {
    std::vector<bool> before, onRow, belowRows;
    bool roomBelow = false;
    Run([&](HWND dialog) {
        HWND rows = RowList(dialog);
        before = RowChecks(dialog);
        RECT item{}, client{};
        ListView_GetItemRect(rows, 1, &item, LVIR_LABEL);
        // Double click 5 pixels into row 1's label, halfway down its height.
        SendMessageW(rows, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2));
        onRow = RowChecks(dialog);
        ListView_GetItemRect(rows, RowCount(dialog) - 1, &item, LVIR_BOUNDS);
        GetClientRect(rows, &client);
        // The click below the rows proves something only if the list has more than 3 spare pixels
        // under the last row, so that 2 pixels below it is still inside the list.
        roomBelow = item.bottom + 3 < client.bottom;
        // A double click 2 pixels under the last row hits no row, so no check box may change.
        SendMessageW(rows, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 5, item.bottom + 2));
        belowRows = RowChecks(dialog);
        Click(dialog, IDCANCEL);
    });
    // This is checked after Run because inside the steps the dialog still has to be cancelled.
    ASSERT_TRUE(roomBelow) << "the rows fill the list: no place below them to click";
    std::vector<bool> toggled = before;
    toggled[1] = !toggled[1];
    EXPECT_EQ(onRow, toggled);
    // The checks are still as they were after the first double click: the click below the rows
    // changed nothing.
    EXPECT_EQ(belowRows, toggled);
}
