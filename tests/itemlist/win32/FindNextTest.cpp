// Find Next over the rows of a real (virtual) list control, with the query as
// the find dialog's request record leaves it: where the search starts, how it
// wraps, what it selects and scrolls to, and that nothing changes without a
// match. The selection is set in the control, as the user sets it.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "itemlist/win32/FindDialog.h"
#include "itemlist/win32/ItemListControl.h"
#include "support/FakeItemList.h"
#include "support/win32/GuiTestSupport.h"
#include "support/win32/ListHost.h"
#include "window/win32/WindowBase.h"

using namespace testsupport;
using guitest::ListHost;

namespace {

// Like the program's list, every column is searched.
class SearchedList : public FakeItemList {
public:
    bool IsColumnSearchable(std::int32_t) override { return true; }
};

// Column 9 holds the referrer text; SetUp gives it zero width, so it stays in the control but
// shows nothing, while SearchedList still offers it to the search.
constexpr int kReferrerColumn = 9;   // hidden in the control
// A request without the FR_DOWN bit searches upwards, towards row 0.
constexpr DWORD kUp = 0;             // FR_DOWN cleared

class FindNextTest : public testing::Test {
protected:
    // host_ learns of the view before the parent window exists, so messages the parent receives
    // from the control can reach the view from the start.
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        host_.view = &view_;
        parent_ = guitest::CreateTestWindow(&host_, 600, 300);
        ASSERT_NE(parent_, nullptr);
        // LVS_OWNERDATA makes the control virtual: it stores no row texts and asks for each cell
        // when it needs one.
        control_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                   WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 0, 0, 600,
                                   300, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        ASSERT_TRUE(list_.InitColumns(kFakeColumnTable, kFakeColumnCount));
        view_.Attach(list_, control_, nullptr);
        view_.InsertColumns();
        ListView_SetColumnWidth(control_, kReferrerColumn, 0);
    }
    void TearDown() override {
        // Destroying the parent also destroys its child, the list control.
        if (parent_) DestroyWindow(parent_);
    }

    // Rows in record order (no sort), none selected.
    void Fill(const std::vector<std::pair<std::u16string, std::u16string>>& typeAndReferrer) {
        // Names repeat every ten rows by n % 10, so row 12 is also called "row 2"; only the
        // 300-row test goes past ten.
        int n = 0;
        for (const auto& [type, referrer] : typeAndReferrer)
            list_.Add({{0, u"row " + std::u16string(1, char16_t(u'0' + n++ % 10))}, {1, type}, {kReferrerColumn, referrer}});
        list_.SyncRows(false);
    }
    void Request(const wchar_t* text, DWORD flags) {
        // The text is copied into the dialog's own buffer and cut to 255 characters plus the
        // terminator.
        lstrcpynW(reinterpret_cast<wchar_t*>(finder_.text()), text, 256);
        // FR_FINDNEXT is always added, as for a press of the Find Next button.
        finder_.request().Flags = flags | FR_FINDNEXT;
    }
    void Select(const std::vector<int>& rows) {
        // Row -1 addresses every row, so this clears both selection and focus everywhere.
        ListView_SetItemState(control_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        // Only the selection bit is set; the focus is left to the caller.
        for (int row : rows) ListView_SetItemState(control_, row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        // The search starts from -1, which means the first row, and ends when the control returns
        // -1.
        for (int row = -1; (row = ListView_GetNextItem(control_, row, LVNI_SELECTED)) >= 0;) rows.push_back(row);
        return rows;
    }
    int FocusedRow() { return ListView_GetNextItem(control_, -1, LVNI_FOCUSED); }
    // A row counts as in sight only if it lies within the rows that fit fully on the current page,
    // counted from the top index.
    bool RowInSight(int row) {
        const int top = ListView_GetTopIndex(control_);
        return row >= top && row < top + ListView_GetCountPerPage(control_);
    }

    ListHost host_;
    SearchedList list_;
    ItemListControl view_;
    FindDialog finder_;
    HWND parent_ = nullptr;
    HWND control_ = nullptr;
};

}  // namespace

TEST_F(FindNextTest, StartsBesideTheFirstSelectedRowAndWrapsRound) {
    // Rows 2 and 7 say "match", row 5 alone "only", row 4's hidden column "hidden".
    Fill({{u"other", u""}, {u"other", u""}, {u"match", u""}, {u"other", u""}, {u"other", u"hidden"},
          {u"only", u""}, {u"other", u""}, {u"match", u""}, {u"other", u""}, {u"other", u""}});
    struct Case {
        const char* name;
        std::vector<int> selected;
        const wchar_t* text;
        DWORD flags;
        int found;   // -1: no match
    } cases[] = {
        {"down from row 5 starts at row 6", {5}, L"match", FR_DOWN, 7},
        {"down past the end wraps to the top", {7}, L"match", FR_DOWN, 2},
        {"up from row 5 starts at row 4", {5}, L"match", kUp, 2},
        {"up past row 0 wraps to the last row", {2}, L"match", kUp, 7},
        {"the selected row itself is found in the second pass", {5}, L"only", FR_DOWN, 5},
        {"the first selected row counts", {3, 8}, L"match", FR_DOWN, 7},
        {"no selection, down: row 0 first", {}, L"match", FR_DOWN, 2},
        {"no selection, up: row 0 first", {}, L"row 0", kUp, 0},
        {"no selection, up: then the last row upwards", {}, L"match", kUp, 7},
        {"letter case is folded", {0}, L"ONLY", FR_DOWN, 5},
        {"match case", {0}, L"ONLY", FR_DOWN | FR_MATCHCASE, -1},
        {"whole word is the whole cell", {0}, L"matc", FR_DOWN | FR_WHOLEWORD, -1},
        {"part of a cell without whole word", {0}, L"matc", FR_DOWN, 2},
        {"hidden columns are searched", {0}, L"hidden", FR_DOWN, 4},
        {"no match", {5}, L"absent", FR_DOWN, -1},
    };
    // Each case sets its own selection, so leftovers from the previous case do not matter. For
    // example, with {5} and "only" going down, rows 6 to 9 fail, the search wraps to 0 and reaches
    // row 5 last.
    for (const Case& c : cases) {
        Select(c.selected);
        // The focus goes to the last selected row. In case {3, 8}, starting from the focus at 8
        // would wrap round to 2, but the expected 7 shows that the search starts beside row 3.
        if (!c.selected.empty()) ListView_SetItemState(control_, c.selected.back(), LVIS_FOCUSED, LVIS_FOCUSED);
        Request(c.text, c.flags);
        EXPECT_EQ(list_.FindNext(finder_.Query()), c.found >= 0) << c.name;
        if (c.found >= 0) {
            EXPECT_EQ(SelectedRows(), std::vector<int>{c.found}) << c.name;
            EXPECT_EQ(FocusedRow(), c.found) << c.name;
        } else {
            // Without a match, the selection and the focus must be exactly as they were set.
            EXPECT_EQ(SelectedRows(), c.selected) << c.name << ": the selection stays";
            EXPECT_EQ(FocusedRow(), c.selected.empty() ? -1 : c.selected.back()) << c.name;
        }
    }
}

TEST_F(FindNextTest, TheFoundRowIsScrolledIntoSight) {
    // With 300 rows in a 300-pixel control, row 250 starts far below the first page.
    std::vector<std::pair<std::u16string, std::u16string>> rows(300, {u"other", u""});
    rows[10].first = u"near the top";
    rows[250].first = u"far down";
    Fill(rows);
    Select({0});
    ASSERT_FALSE(RowInSight(250));
    Request(L"far down", FR_DOWN);
    ASSERT_TRUE(list_.FindNext(finder_.Query()));
    EXPECT_TRUE(RowInSight(250));
    // Scrolling to row 250 takes row 10 out of sight, so the upward search that follows must
    // scroll back to it.
    EXPECT_FALSE(RowInSight(10));
    // Searching upwards from row 250, rows 249 down to 11 fail before row 10 matches.
    Request(L"near the top", 0);   // up
    ASSERT_TRUE(list_.FindNext(finder_.Query()));
    EXPECT_EQ(SelectedRows(), std::vector<int>{10});
    EXPECT_TRUE(RowInSight(10));
}

TEST_F(FindNextTest, AnEmptyListEndsWithoutAMatch) {
    list_.SyncRows(false);
    for (DWORD flags : {DWORD(FR_DOWN), DWORD(0)}) {
        // With no rows there is nothing to compare, so even an empty text finds nothing in either
        // direction.
        Request(L"", flags);
        EXPECT_FALSE(list_.FindNext(finder_.Query()));
        EXPECT_TRUE(SelectedRows().empty());
    }
}
