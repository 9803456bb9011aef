// The column layout against a real list control: reading it, applying a
// saved one (with its rules for ties and widths), the settings exchange with
// a control, and the loading progress on a real status bar.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "itemlist/win32/ItemListControl.h"
#include "platform/Profile.h"
#include "settings/ConfigStore.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"
#include "support/win32/ColumnGeometry.h"

using namespace testsupport;

namespace {

class ListControlTest : public testing::Test {
protected:
    void SetUp() override {
        // Both window classes must be registered before the list view here and the status bar in
        // ProgressTextEveryFiftiethItem can be created.
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        // The hidden popup owns the control, so each test gets fresh windows and TearDown has a
        // single window to destroy.
        parent_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        control_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 800, 400, parent_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        // Header drag and drop is turned on so the control takes column orders other than the
        // identity, as a user dragging headers would make.
        SendMessageW(control_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
        list_.InitColumns(kFakeColumnTable, kFakeColumnCount);
        view_.Attach(list_, control_, nullptr);
        for (int c = 0; c < kFakeColumnCount; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = list_.columns[c].width;
            // The titles are char16_t, which has the same size and layout as wchar_t on Windows.
            // The const_cast only fits LVCOLUMNW's non-const field; inserting reads the text.
            column.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(list_.columns[c].title));
            // LVM_INSERTCOLUMNW returns the index the column got. Requiring it to equal c keeps
            // the control's column numbers the same as the fake list's, which every later check
            // relies on.
            ASSERT_EQ(SendMessageW(control_, LVM_INSERTCOLUMNW, c, LPARAM(&column)), c);
        }
    }
    void TearDown() override {
        // Destroying the parent takes the child control with it. The null check covers a SetUp
        // that failed before the parent existed.
        if (parent_) DestroyWindow(parent_);
    }

    // The control's left-to-right order, read straight from the control: entry p is the column
    // shown at position p.
    std::vector<int> ControlOrder() {
        std::vector<int> order(kFakeColumnCount);
        SendMessageW(control_, LVM_GETCOLUMNORDERARRAY, order.size(), LPARAM(order.data()));
        return order;
    }
    int ControlWidth(int column) { return int(SendMessageW(control_, LVM_GETCOLUMNWIDTH, column, 0)); }
    std::vector<int> Identity() {
        std::vector<int> order;
        for (int c = 0; c < kFakeColumnCount; ++c) order.push_back(c);
        return order;
    }
    std::vector<std::int32_t> DisplayOrder() {
        // The display order is rebuilt from columnState each time, and only the first
        // visibleColumnCount entries are meaningful.
        list_.BuildDisplayOrder();
        return std::vector<std::int32_t>(list_.displayOrder, list_.displayOrder + list_.visibleColumnCount);
    }

    HWND parent_ = nullptr;
    HWND control_ = nullptr;
    FakeItemList list_;
    ItemListControl view_;
    ScratchFolder folder_;
};

}  // namespace

TEST_F(ListControlTest, ReadsWidthsAndPositionsFromTheControl) {
    std::vector<int> order = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    SendMessageW(control_, LVM_SETCOLUMNORDERARRAY, order.size(), LPARAM(order.data()));
    SendMessageW(control_, LVM_SETCOLUMNWIDTH, 4, 0);
    // Reading fills columnState from the control alone: positions from the order array, widths
    // from the control.
    ReadColumnState(control_, list_.columnState);
    EXPECT_EQ(list_.columnState.entries[2].position, 0);
    EXPECT_EQ(list_.columnState.entries[0].position, 1);
    // Column 2 was not resized, so it keeps the width it was inserted with.
    EXPECT_EQ(list_.columnState.entries[2].width, 250);
    EXPECT_EQ(list_.columnState.entries[4].width, 0);
    // The display order is the control's: moved column first, zero-width column left out.
    EXPECT_EQ(DisplayOrder(), (std::vector<std::int32_t>{2, 0, 1, 3, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(ListControlTest, AppliesPositionsAndOnlyWidthsBelow2000) {
    // Every column starts at width 60 + c and position c + 1. Position 0 is then free for column
    // 11.
    for (int c = 0; c < kFakeColumnCount; ++c) list_.columnState.entries[c] = {std::int16_t(60 + c), std::int16_t(c + 1)};
    list_.columnState.entries[11] = {0, 0};      // hidden, leftmost
    list_.columnState.entries[3] = {2000, 4};    // too wide: width left as it is
    list_.columnState.entries[4] = {-1, 4};      // same position as column 3: skipped
    list_.columnState.entries[5] = {1999, 5};
    // Both the positions and the widths come from columnState. Per the cases above, a width of
    // 2000 or more is not applied, and an entry repeating a position is skipped as a whole.
    ApplyColumnState(control_, list_.columnState);
    std::vector<int> order = ControlOrder();
    EXPECT_EQ(order[0], 11);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[4], 3);
    EXPECT_EQ(order[5], 5);
    EXPECT_EQ(ControlWidth(11), 0);
    EXPECT_EQ(ControlWidth(0), 60);
    // This is the inserted width of column 3, not the 2000 of its entry.
    EXPECT_EQ(ControlWidth(3), 80);    // the inserted width
    EXPECT_EQ(ControlWidth(4), 120);   // not touched at all
    // 1999 is applied, so the limit lies between 1999 and 2000.
    EXPECT_EQ(ControlWidth(5), 1999);
}

TEST_F(ListControlTest, AppliedLayoutsAndAutoSizedColumnsKeepTheCellsUnderTheirHeaders) {
    LVITEMW row{};
    row.mask = LVIF_TEXT;
    row.pszText = const_cast<wchar_t*>(L"first cell");
    // One row with text in every column gives CellsOffTheirHeaders something to check. An empty
    // result means every cell sits under its own header.
    ASSERT_EQ(SendMessageW(control_, LVM_INSERTITEMW, 0, LPARAM(&row)), 0);
    for (int c = 1; c < kFakeColumnCount; ++c) {
        std::wstring text = L"cell of column " + std::to_wstring(c);
        LVITEMW cell{};
        cell.iSubItem = c;
        cell.pszText = &text[0];
        SendMessageW(control_, LVM_SETITEMTEXTW, 0, LPARAM(&cell));
    }
    ASSERT_EQ(guitest::CellsOffTheirHeaders(control_, 0), "");
    const std::vector<int> moved = {0, 1, 2, 3, 4, 5, 6, 7, 10, 8, 9, 11};   // column 10 two places up
    // Builds a layout in which position p holds order[p]. The hidden column gets width 0, the wide
    // one 400, and the rest their definition widths. Passing -1 for hidden or wide picks no
    // column.
    auto apply = [&](const std::vector<int>& order, int hidden, int wide) {
        for (int p = 0; p < kFakeColumnCount; ++p) {
            const int c = order[std::size_t(p)];
            const int width = c == hidden ? 0 : c == wide ? 400 : list_.columns[c].width;
            list_.columnState.entries[c] = {std::int16_t(width), std::int16_t(p)};
        }
        ApplyColumnState(control_, list_.columnState);
    };
    apply(moved, 3, 2);
    EXPECT_EQ(ControlOrder(), moved);
    EXPECT_EQ(ControlWidth(3), 0);
    EXPECT_EQ(ControlWidth(2), 400);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(control_, 0), "") << "a layout applied";
    apply(Identity(), -1, -1);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(control_, 0), "") << "the default layout applied";
    apply(moved, -1, -1);
    // Auto sizing must change only widths. The order check after it catches any reordering.
    view_.AutoSizeColumns();
    EXPECT_EQ(ControlOrder(), moved);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(control_, 0), "") << "auto sized";
}

TEST_F(ListControlTest, TwoColumnsAtPositionZeroAreNotApplied) {
    list_.columnState.entries[5] = {30, 0};   // column 0 is at position 0 too
    list_.columnState.entries[6] = {30, 1};
    // Column 5's entry clashes at position 0 with column 0's. The whole layout is then not
    // applied: order and widths stay as inserted.
    ApplyColumnState(control_, list_.columnState);
    EXPECT_EQ(ControlOrder(), Identity());
    EXPECT_EQ(ControlWidth(5), 120);
}

TEST_F(ListControlTest, SettingsExchangeGoesThroughTheControl) {
    std::u16string file = ToWide(folder_ / "drovemark.cfg");
    auto load = [&](const std::string& lines) {
        WriteFileBytes(folder_ / "drovemark.cfg", "[General]\r\n" + lines);
        // Each load rewrites the file with a [General] section and exchanges settings with a store
        // opened in mode 0 on it.
        ConfigStore store(0, file.c_str(), u"General");
        list_.ExchangeSettings(store);
    };

    // A short value changes the first two entries; the others keep the defaults (width 100).
    load("Columns=78 00 01 00 50 00 00 00\r\nSort=4101\r\n");
    // The Sort value is taken into sortKey unchanged.
    EXPECT_EQ(list_.sortKey, 4101);
    std::vector<int> swapped = Identity();
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(ControlOrder(), swapped);
    EXPECT_EQ(ControlWidth(1), 80);
    EXPECT_EQ(ControlWidth(2), 100);

    // Saving reads the control first.
    SendMessageW(control_, LVM_SETCOLUMNWIDTH, 0, 33);
    {
        // The store opened in mode 1 lives in its own block, so it is destroyed before the file is
        // read back below.
        ConfigStore save(1, file.c_str(), u"General");
        list_.ExchangeSettings(save);
    }
    char16_t saved[512];
    std::size_t n = platform::ProfileReadString(u"General", u"Columns", u"", saved, 512, file.c_str());
    // 35 characters cover the first twelve bytes: twelve two-digit groups and eleven spaces. They
    // carry the 33 set on the control for column 0, which columnState never held.
    EXPECT_EQ(std::u16string(saved, n).substr(0, 35), u"21 00 01 00 50 00 00 00 64 00 02 00");

    // An all-zero layout is ignored in the window: the control keeps its own.
    std::string zeros;
    // 48 bytes make four per column for all twelve columns, every one of them zero.
    for (int i = 0; i < 48; ++i) zeros += i ? " 00" : "00";
    load("Columns=" + zeros + "\r\n");
    EXPECT_EQ(ControlOrder(), swapped);
    EXPECT_EQ(ControlWidth(0), 33);
}

namespace {
class LoadingList : public FakeItemList {
public:
    // A non-null loading format is what makes the view write progress to the status bar.
    const char16_t* GetLoadingFormat() override { return u"Loading... %d"; }
};
}  // namespace

TEST_F(ListControlTest, ProgressTextEveryFiftiethItem) {
    HWND status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, parent_, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(status, nullptr);
    LoadingList list;
    ItemListControl view;
    // The view gets only the status bar, no list control, so progress is shown without any rows in
    // a window.
    view.Attach(list, nullptr, status);
    auto text = [&] {
        wchar_t buffer[64] = {};
        SendMessageW(status, SB_GETTEXTW, 0, LPARAM(buffer));
        return std::wstring(buffer);
    };
    // Nothing shows at 49 items, "50" shows from item 50 through 99, and "100" shows at 120. The
    // text changes only at multiples of 50.
    for (int i = 1; i <= 120; ++i) {
        list.Add({{0, u"x"}});
        if (i == 49) EXPECT_EQ(text(), L"");
        if (i == 50 || i == 99) EXPECT_EQ(text(), L"Loading... 50");
        if (i == 120) EXPECT_EQ(text(), L"Loading... 100");
    }
}
