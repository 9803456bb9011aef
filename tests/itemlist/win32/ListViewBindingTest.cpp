// The list's view against a real list control (a virtual one, as the window
// makes it, whose cells are asked for from its parent): the rows and their
// records, the sync, the sort with its header arrow, the selection as the
// list holds it and as the user changes it in the control, the status text,
// typing to a row, auto size, image lists and view options.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/TextCompare.h"
#include "itemlist/win32/ItemListControl.h"
#include "settings/AppOptions.h"
#include "support/FakeItemList.h"
#include "support/win32/GuiTestSupport.h"
#include "support/win32/ListHost.h"
#include "window/win32/WindowBase.h"

using namespace testsupport;
using guitest::ListHost;

namespace {

// A fake list whose view leaves out the records named in `hidden`.
class FilteredList : public FakeItemList {
public:
    bool IncludeItemInView(const ListItem*, std::int32_t index) override { return hidden.count(index) == 0; }
    std::set<std::int32_t> hidden;
};

class ListViewBindingTest : public testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        CreateControls();
        Bind(list_, view_);
    }
    void TearDown() override {
        host_.view = nullptr;
        if (parent_) DestroyWindow(parent_);
    }

    // A new hidden host with a list control and a status bar, for a list of a test's own.
    void CreateControls() {
        if (parent_) DestroyWindow(parent_);
        parent_ = guitest::CreateTestWindow(&host_, 900, 400);
        ASSERT_NE(parent_, nullptr);
        control_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                   WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 0, 0, 900, 400,
                                   parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, parent_, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }

    void Bind(FakeItemList& list, ItemListControl& view) {
        host_.view = &view;
        ASSERT_TRUE(list.InitColumns(kFakeColumnTable, kFakeColumnCount));
        view.Attach(list, control_, status_);
        view.InsertColumns();
        view.CreateImageLists();
    }

    // The texts of `column` in row order.
    std::vector<std::u16string> Rows(int column) {
        std::vector<std::u16string> texts;
        int rows = int(SendMessageW(control_, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            wchar_t text[256] = L"";
            LVITEMW cell{};
            cell.iSubItem = column;
            cell.pszText = text;
            cell.cchTextMax = 256;
            SendMessageW(control_, LVM_GETITEMTEXTW, row, LPARAM(&cell));
            texts.emplace_back(reinterpret_cast<const char16_t*>(text));
        }
        return texts;
    }
    // The record index of every row.
    std::vector<std::int32_t> Records(ItemList& list) {
        std::vector<std::int32_t> records;
        int rows = int(SendMessageW(control_, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            std::int32_t index = -1;
            list.ItemAtRow(row, &index);
            records.push_back(index);
        }
        return records;
    }
    // The header arrow of every column: -1 none, else its image index.
    std::vector<int> Arrows() {
        HWND header = ListView_GetHeader(control_);
        std::vector<int> arrows;
        for (int c = 0; c < kFakeColumnCount; ++c) {
            HDITEMW item{};
            item.mask = HDI_FORMAT | HDI_IMAGE;
            SendMessageW(header, HDM_GETITEMW, c, LPARAM(&item));
            arrows.push_back((item.fmt & HDF_IMAGE) ? item.iImage : -1);
        }
        return arrows;
    }
    std::vector<int> ArrowOn(int column, int image) {
        std::vector<int> arrows(kFakeColumnCount, -1);
        arrows[std::size_t(column)] = image;
        return arrows;
    }
    std::u16string StatusText() {
        wchar_t text[300] = L"";
        SendMessageW(status_, SB_GETTEXTW, 0, LPARAM(text));
        return reinterpret_cast<const char16_t*>(text);
    }
    UINT State(int row) { return UINT(SendMessageW(control_, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED)); }

    ListHost host_;
    HWND parent_ = nullptr;
    HWND control_ = nullptr;
    HWND status_ = nullptr;
    FakeItemList list_;
    ItemListControl view_;
};

}  // namespace

TEST_F(ListViewBindingTest, InsertsTheColumnsWithTitlesAndWidths) {
    HWND header = ListView_GetHeader(control_);
    ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), kFakeColumnCount);
    wchar_t title[64] = L"";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 64;
    SendMessageW(control_, LVM_GETCOLUMNW, 2, LPARAM(&column));
    EXPECT_STREQ(title, L"URL");
    EXPECT_EQ(column.cx, 250);   // the test runs at 96 DPI
}

TEST_F(ListViewBindingTest, SyncAddsRowsInLoadOrderThenSortsBySortKeyAndSelectsTheFirst) {
    list_.Add({{0, u"charlie"}, {2, u"https://c/"}, {3, u"7"}});
    list_.Add({{0, u"Alpha"}, {2, u"https://a/"}, {3, u"10"}});
    list_.Add({{0, u"bravo"}, {3, u"9"}});
    list_.sortKey = 0;
    list_.SyncRows(true);

    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"Alpha", u"bravo", u"charlie"}));
    EXPECT_EQ(Rows(2), (std::vector<std::u16string>{u"https://a/", u"", u"https://c/"}));
    EXPECT_EQ(Records(list_), (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(State(0), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(Arrows(), ArrowOn(0, 0));
    std::int32_t index = -1;
    EXPECT_EQ(list_.ItemAtRow(2, &index), list_.ItemAt(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list_.ItemAtRow(3), nullptr);
    EXPECT_EQ(list_.ItemAtRow(-1), nullptr);

    // Without sorting and selection the rows stay in load order.
    FakeItemList unsorted;
    ItemListControl unsortedView;
    CreateControls();
    Bind(unsorted, unsortedView);
    unsorted.Add({{0, u"z"}});
    unsorted.Add({{0, u"y"}});
    unsorted.SyncRows(false);
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"z", u"y"}));
    EXPECT_EQ(State(0), 0u);
}

TEST_F(ListViewBindingTest, HeaderClicksTurnTheSortedColumnRoundAndMoveTheArrow) {
    list_.Add({{0, u"b"}, {3, u"10"}, {5, u"1"}});
    list_.Add({{0, u"a"}, {3, u"9"}, {5, u"3"}});
    list_.Add({{0, u"c"}, {3, u"11"}, {5, u"2"}});
    list_.sortKey = 0;
    list_.SyncRows(true);

    struct Step {
        int clicked;
        SortKey key;
        std::vector<std::u16string> names;
        int arrowImage;
    } steps[] = {
        {3, 3, {u"a", u"b", u"c"}, 0},                      // new column: ascending (9, 10, 11 by value)
        {3, 3 | kSortDescending, {u"c", u"b", u"a"}, 1},    // again: descending, arrow down
        {5, 5, {u"b", u"c", u"a"}, 0},                      // another column: ascending, arrow moves
    };
    for (const Step& step : steps) {
        list_.SortList(step.clicked, false);
        EXPECT_EQ(list_.sortKey, step.key);
        EXPECT_EQ(Rows(0), step.names) << step.clicked;
        EXPECT_EQ(Arrows(), ArrowOn(step.key & kSortColumnMask, step.arrowImage));
    }
}

TEST_F(ListViewBindingTest, ASavedDescendingKeyShowsTheDownArrowAndAFirstClickSortsAscending) {
    for (const char16_t* length : {u"5", u"50", u"500"}) list_.Add({{0, length}, {3, length}});
    list_.sortKey = 4099;   // column 3, descending, as "Sort=4099" in the settings
    list_.SyncRows(true);
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"500", u"50", u"5"}));
    EXPECT_EQ(Arrows(), ArrowOn(3, 1));
    list_.SortList(3, false);
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"5", u"50", u"500"}));
    EXPECT_EQ(Arrows(), ArrowOn(3, 0));

    // A key beyond the last column (an edited settings file): no arrow, no change of order.
    list_.SortList(kFakeColumnCount + 4, true);
    EXPECT_EQ(Arrows(), std::vector<int>(kFakeColumnCount, -1));
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"5", u"50", u"500"}));
}

TEST_F(ListViewBindingTest, TheSelectionMovesWithItsRowsWhenSorted) {
    for (const char16_t* name : {u"d", u"b", u"a", u"c"}) list_.Add({{0, name}});
    list_.SyncRows(true);   // a b c d, "a" selected and focused
    list_.SetRowState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list_.SetRowState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);   // "d"
    list_.SortList(0, false);   // descending: d c b a
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"d", u"c", u"b", u"a"}));
    EXPECT_EQ(State(0), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list_.SelectedCount(), 1);
    // Two of four selected, the focus on a third: each stays with its record.
    list_.SetRowState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list_.SetRowState(1, LVIS_SELECTED, LVIS_SELECTED);              // "c"
    list_.SetRowState(3, LVIS_SELECTED, LVIS_SELECTED);              // "a"
    list_.SetRowState(2, LVIS_FOCUSED, LVIS_FOCUSED);                // "b"
    list_.SortList(0, false);                                        // ascending: a b c d
    EXPECT_EQ(State(0), UINT(LVIS_SELECTED));
    EXPECT_EQ(State(1), UINT(LVIS_FOCUSED));
    EXPECT_EQ(State(2), UINT(LVIS_SELECTED));
    EXPECT_EQ(State(3), 0u);
}

TEST_F(ListViewBindingTest, RowsThatCompareEqualKeepTheirOrder) {
    // 600 rows in three content types; within a type, the names' order must survive a sort by type.
    for (int i = 0; i < 600; ++i) {
        const char16_t* type = i % 3 == 0 ? u"text/css" : i % 3 == 1 ? u"IMAGE/png" : u"image/PNG";
        list_.Add({{0, u"n" + std::u16string(3 - std::to_string(i).size(), u'0') +
                           std::u16string(std::to_string(i).begin(), std::to_string(i).end())},
                   {1, type}});
    }
    list_.sortKey = 0;
    list_.SyncRows(true);
    list_.SortList(1, false);
    const std::vector<std::u16string> names = Rows(0), types = Rows(1);
    for (std::size_t row = 1; row < names.size(); ++row) {
        const bool sameType = CompareTextsNoCase(types[row - 1], types[row]) == 0;
        if (sameType) EXPECT_LT(names[row - 1], names[row]) << row;
    }
    EXPECT_EQ(types.front(), u"IMAGE/png");   // "image/png" in either case before "text/css"
}

TEST_F(ListViewBindingTest, SyncDeletesRowsLeftOutOfViewUpdatesKeptRowsAndAppendsNewOnes) {
    FilteredList list;
    ItemListControl view;
    CreateControls();
    Bind(list, view);
    list.Add({{0, u"one"}, {1, u"text/plain"}});
    list.Add({{0, u"two"}});
    list.Add({{0, u"three"}});
    list.SyncRows(false);
    ASSERT_EQ(Rows(0), (std::vector<std::u16string>{u"one", u"two", u"three"}));

    ListView_SetItemState(control_, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);   // "three"
    list.hidden = {1};
    FakeTexts()[std::size_t(static_cast<FakeItem*>(list.ItemAt(0))->text[1])] = u"text/html";   // a kept row's text changes
    list.Add({{0, u"four"}});
    list.SyncRows(false);
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"one", u"three", u"four"}));
    EXPECT_EQ(Rows(1)[0], u"text/html");
    EXPECT_EQ(Records(list), (std::vector<std::int32_t>{0, 2, 3}));
    // The selection and the focus went with "three" to its new row.
    EXPECT_EQ(State(1), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.SelectedCount(), 1);
}

TEST_F(ListViewBindingTest, CellsShowTheirRecordsAndARefreshRepaintsTheRows) {
    list_.Add({{0, u"a"}, {2, u"https://a/"}, {5, u"100"}, {7, u"300"}});
    list_.Add({{0, u"b"}, {2, u"https://b/"}, {6, u"200"}});
    list_.SyncRows(true);
    ShowWindow(parent_, SW_SHOW);
    UpdateWindow(parent_);
    EXPECT_EQ(Rows(5), (std::vector<std::u16string>{u"100", u""}));

    // As when the time zone of the time columns changes: the rows are drawn again, from their records.
    for (std::int32_t i = 0; i < list_.itemCount; ++i)
        for (std::int64_t& t : static_cast<FakeItem*>(list_.ItemAt(i))->times)
            if (t != 0) t += 3600;
    ValidateRect(control_, nullptr);
    list_.RefreshAllRowTexts();
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(control_, &pending, FALSE));
    EXPECT_EQ(Rows(5), (std::vector<std::u16string>{u"3700", u""}));
    EXPECT_EQ(Rows(7), (std::vector<std::u16string>{u"3900", u""}));
    EXPECT_EQ(Rows(2), (std::vector<std::u16string>{u"https://a/", u"https://b/"}));
}

TEST_F(ListViewBindingTest, TypingFindsTheNextRowWhoseNameBeginsWithTheText) {
    for (const char16_t* name : {u"alpha", u"Bravo", u"beta", u"charlie", u"bee"}) list_.Add({{0, name}});
    list_.SyncRows(true);   // alpha bee beta Bravo charlie
    auto find = [&](const wchar_t* text, int start, UINT flags) {
        LVFINDINFOW info{};
        info.flags = flags;
        info.psz = text;
        return int(SendMessageW(control_, LVM_FINDITEMW, WPARAM(start), LPARAM(&info)));
    };
    EXPECT_EQ(find(L"b", -1, LVFI_PARTIAL | LVFI_WRAP), 1);
    EXPECT_EQ(find(L"BR", -1, LVFI_PARTIAL | LVFI_WRAP), 3);    // A-Z folded
    EXPECT_EQ(find(L"a", 2, LVFI_PARTIAL | LVFI_WRAP), 0);      // round to the top
    EXPECT_EQ(find(L"a", 2, LVFI_PARTIAL), -1);                 // unless asked not to
    EXPECT_EQ(find(L"beta", -1, LVFI_STRING | LVFI_WRAP), 2);   // a whole name
    EXPECT_EQ(find(L"bet", -1, LVFI_STRING | LVFI_WRAP), -1);
}

TEST_F(ListViewBindingTest, SelectionCountsAndTheStatusText) {
    list_.SyncRows(true);
    list_.UpdateStatusText();
    EXPECT_EQ(StatusText(), u"0 item(s)");
    EXPECT_EQ(list_.SelectedCount(), 0);   // an empty list has no first row to select
    EXPECT_EQ(list_.FirstSelectedRow(), -1);

    for (int i = 0; i < 12; ++i) list_.Add({{0, std::u16string(1, char16_t(u'a' + i))}});
    list_.SyncRows(true);
    list_.DeselectAll();
    EXPECT_EQ(list_.SingleSelectedItem(), nullptr);
    for (int row : {2, 5, 9}) list_.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
    list_.UpdateStatusText();
    EXPECT_EQ(StatusText(), u"12 item(s), 3 Selected");
    std::int32_t index = -1;
    EXPECT_EQ(list_.FirstSelectedRow(&index), 2);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(list_.IsRowSelected(5));
    EXPECT_FALSE(list_.IsRowSelected(6));
    EXPECT_EQ(list_.SingleSelectedItem(), nullptr);   // three rows: none

    list_.DeselectAll();
    list_.SetRowState(7, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list_.SingleSelectedItem(), list_.ItemAt(7));

    list_.SelectAll();
    list_.UpdateStatusText();
    EXPECT_EQ(StatusText(), u"12 item(s), 12 Selected");
    list_.DeselectAll();
    EXPECT_EQ(list_.SelectedCount(), 0);
}

// The selection is the list's data: what the user does in the control (keys,
// clicks with and without Shift and Ctrl, over one row or a range) reaches
// the list, which reports, Find and the commands read.
TEST_F(ListViewBindingTest, TheUsersKeysAndClicksReachTheListsSelection) {
    constexpr int kRows = 20;
    for (int i = 0; i < kRows; ++i) list_.Add({{0, u"row " + std::u16string(1, char16_t(u'a' + i))}});
    list_.SyncRows(true);   // row 0 selected and focused
    ShowWindow(parent_, SW_SHOW);
    UpdateWindow(parent_);
    SetFocus(control_);
    auto key = [&](UINT vk, bool shift, bool ctrl) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(control_, WM_KEYDOWN, vk, 1);
        SendMessageW(control_, WM_KEYUP, vk, LPARAM(0xC0000001));
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    auto click = [&](int row, WPARAM modifiers) {
        RECT cell{};
        cell.left = LVIR_LABEL;
        ASSERT_TRUE(SendMessageW(control_, LVM_GETITEMRECT, row, LPARAM(&cell)));
        const LPARAM at = MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2);
        // The button is up again before the control looks for a drag.
        PostMessageW(control_, WM_LBUTTONUP, modifiers, at);
        SendMessageW(control_, WM_LBUTTONDOWN, modifiers | MK_LBUTTON, at);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        int selected;   // rows the control then has selected
    } steps[] = {
        {"Down", [&] { key(VK_DOWN, false, false); }, 1},
        {"Shift+Down twice", [&] { key(VK_DOWN, true, false); key(VK_DOWN, true, false); }, 3},
        {"Shift+End", [&] { key(VK_END, true, false); }, kRows - 1},
        {"Home", [&] { key(VK_HOME, false, false); }, 1},
        {"click", [&] { click(5, 0); }, 1},
        {"Shift+click", [&] { click(9, MK_SHIFT); }, 5},
        {"Ctrl+click", [&] { click(12, MK_CONTROL); }, 6},
        {"Shift+click above: the range from the last click, the rest deselected", [&] { click(7, MK_SHIFT); }, 6},
        {"Select All, then a click", [&] { list_.SelectAll(); click(3, 0); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_EQ(ListView_GetSelectedCount(control_), UINT(step.selected)) << step.name;
        EXPECT_EQ(list_.SelectedCount(), step.selected) << step.name;
        for (int row = 0; row < kRows; ++row)
            EXPECT_EQ(list_.IsRowSelected(row), (State(row) & LVIS_SELECTED) != 0) << step.name << ", row " << row;
        EXPECT_EQ(list_.FocusedRow(), ListView_GetNextItem(control_, -1, LVNI_FOCUSED)) << step.name;
    }
}

TEST_F(ListViewBindingTest, AutoSizeFitsVisibleColumnsAndLeavesHiddenOnesHidden) {
    const std::u16string longUrl = u"https://example.org/a/rather/long/path/to/some/cached/resource.js";
    list_.Add({{0, u"x"}, {2, u"short"}, {4, u"hidden server"}});
    list_.Add({{0, u"y"}, {2, longUrl}});
    list_.SyncRows(true);
    SendMessageW(control_, LVM_SETCOLUMNWIDTH, 2, 10);
    SendMessageW(control_, LVM_SETCOLUMNWIDTH, 4, 0);
    view_.AutoSizeColumns();
    const int textWidth =
        int(SendMessageW(control_, LVM_GETSTRINGWIDTHW, 0, LPARAM(reinterpret_cast<const wchar_t*>(longUrl.c_str()))));
    EXPECT_GE(SendMessageW(control_, LVM_GETCOLUMNWIDTH, 2, 0), textWidth);
    EXPECT_EQ(SendMessageW(control_, LVM_GETCOLUMNWIDTH, 4, 0), 0);
}

TEST_F(ListViewBindingTest, HeaderArrowsAndTheSharedSystemImageList) {
    HIMAGELIST arrows = reinterpret_cast<HIMAGELIST>(SendMessageW(ListView_GetHeader(control_), HDM_GETIMAGELIST, 0, 0));
    ASSERT_EQ(arrows, view_.headerImages());
    EXPECT_EQ(ImageList_GetImageCount(arrows), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(arrows, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    // The program's list takes the system's image list, which the control
    // must leave alone when it goes.
    FakeItemList system;
    ItemListControl systemView;
    CreateControls();
    ASSERT_TRUE(system.InitColumns(kFakeColumnTable, kFakeColumnCount));
    systemView.Attach(system, control_, nullptr);
    systemView.useSystemImageList = true;
    systemView.CreateImageLists();
    SHFILEINFOW info{};
    wchar_t folder[MAX_PATH] = L"";
    GetWindowsDirectoryW(folder, MAX_PATH);
    auto shell = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(folder, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(control_, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), shell);
    EXPECT_NE(GetWindowLongPtrW(control_, GWL_STYLE) & LVS_SHAREIMAGELISTS, 0);
    const int images = ImageList_GetImageCount(shell);
    DestroyWindow(parent_);
    parent_ = nullptr;
    EXPECT_EQ(ImageList_GetImageCount(shell), images);
    EXPECT_GT(images, 0);
}

TEST_F(ListViewBindingTest, ViewOptionsSetAndClearTheirStylesOnly) {
    view_.SetExtendedStyle(LVS_EX_FULLROWSELECT, true);
    AppOptions options;
    for (int grid : {1, 0})
        for (int tips : {0, 1}) {
            options.showGridLines = grid;
            options.showInfoTip = tips;
            view_.ApplyViewOptions(options);
            auto style = DWORD(SendMessageW(control_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
            EXPECT_EQ((style & LVS_EX_GRIDLINES) != 0, grid == 1);
            EXPECT_EQ((style & LVS_EX_INFOTIP) != 0, tips == 1);
            EXPECT_NE(style & LVS_EX_FULLROWSELECT, 0u);
        }
}
