// Choose Columns and Find in the main window: the column settings dialog's
// result on the window's list, in the settings saved at the end and in the
// next command-line export; the system's find dialog opened by the command,
// searching through the find message, closed and opened again; and the
// message loop handing the find dialog its keys.

#include "shell/win32/MainWindowFixture.h"

#include <commdlg.h>
#include <dlgs.h>

#include "cachelist/CacheItem.h"
#include "platform/Profile.h"
#include "resources/resource.h"
#include "shell/CommandLineExport.h"
#include "shell/win32/MessageLoop.h"
#include "support/win32/ColumnGeometry.h"

using namespace windowtest;
using guitest::Checked;

namespace {

constexpr int kServerNameColumn = 4;

HWND ColumnSettingsDialog() {
    std::vector<HWND> found = guitest::ThreadDialogs(L"Column Settings");
    return found.empty() ? nullptr : found.front();
}

class ColumnsAndFindTest : public MainWindowTest {
protected:
    void TearDown() override {
        if (findDialog && IsWindow(findDialog)) DestroyWindow(findDialog);
        findDialog = nullptr;
        MainWindowTest::TearDown();
    }
    // The rows that are selected, top to bottom.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int row = -1; (row = ListView_GetNextItem(List(), row, LVNI_SELECTED)) >= 0;) rows.push_back(row);
        return rows;
    }
    // The row whose cell in `column` is `text`; -1 when none.
    int RowWith(int column, const std::u16string& text) const {
        for (int row = 0; row < Rows(); ++row)
            if (Cell(row, column) == text) return row;
        return -1;
    }
};

}  // namespace

TEST_F(ColumnsAndFindTest, ChooseColumnsHidesAColumnForTheWindowTheSavedSettingsAndTheNextExport) {
    const std::u16string database = CopyFixture("cache_ten.db");
    Open(u"/loadfile \"" + database + u"\"", "", true);
    ASSERT_GT(ListView_GetColumnWidth(List(), kServerNameColumn), 0);
    {
        guitest::Watchdog watchdog;
        guitest::WhenShown(ColumnSettingsDialog, [](HWND dialog) {
            HWND rows = GetDlgItem(dialog, IDC_COLS_LIST);
            for (int row = 0; row < ListView_GetItemCount(rows); ++row) {
                LVITEMW item{};
                item.mask = LVIF_PARAM;
                item.iItem = row;
                ListView_GetItem(rows, &item);
                if (item.lParam == kServerNameColumn) ListView_SetCheckState(rows, row, FALSE);
            }
            guitest::Click(dialog, IDOK);
        });
        Command(IDM_CHOOSE_COLUMNS);
    }
    EXPECT_EQ(ListView_GetColumnWidth(List(), kServerNameColumn), 0);
    EXPECT_GT(ListView_GetColumnWidth(List(), kServerNameColumn - 1), 0);
    EXPECT_EQ(GetFocus(), List());

    // At the end the saved layout is the control's: Server Name has width 0.
    DestroyWindow(main->window);
    char16_t saved[512] = {};
    const std::size_t length =
        platform::ProfileReadString(u"General", u"Columns", u"", saved, 512, settings.c_str());
    ASSERT_EQ(length, 24u * 12 - 1);   // every column, those hidden until chosen too
    EXPECT_EQ(std::u16string(saved, 12 * kServerNameColumn, 5), u"00 00");

    // The next export reads that layout and leaves the column out.
    const auto report = folder / "report.html";
    CommandLine exportLine;
    exportLine.Parse(u"/shtml \"" + testsupport::ToWide(report) + u"\" /loadfile \"" + database + u"\"");
    AppState exportRun(exportLine);
    int exitCode = -1;
    ASSERT_TRUE(RunCommandLineExport(exportRun, exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string html = testsupport::ReadFileBytes(report);
    EXPECT_NE(html.find(testsupport::Utf16Bytes(u"Content Type")), std::string::npos);
    EXPECT_EQ(html.find(testsupport::Utf16Bytes(u"Server Name")), std::string::npos);
    EXPECT_EQ(html.find(testsupport::Utf16Bytes(u"server-107")), std::string::npos);
}

namespace {

// The row of the column settings dialog that stands for `column`.
int DialogRowOf(HWND dialog, int column) {
    HWND rows = GetDlgItem(dialog, IDC_COLS_LIST);
    for (int row = 0; row < ListView_GetItemCount(rows); ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(rows, &item);
        if (item.lParam == column) return row;
    }
    return -1;
}
void SelectDialogRow(HWND dialog, int column) {
    ListView_SetItemState(GetDlgItem(dialog, IDC_COLS_LIST), DialogRowOf(dialog, column), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

// A column of every field, chosen in the dialog, has the list loaded again
// with what it needs; a choice that needs nothing new loads nothing.
TEST_F(ColumnsAndFindTest, ChoosingAColumnOfEveryFieldLoadsWhatItNeeds) {
    std::filesystem::copy_file(testsupport::FixturePath("details/Cache.db"), folder / "details.db",
                               std::filesystem::copy_options::overwrite_existing);
    Open(u"/loadfile \"" + testsupport::ToWide(folder / "details.db") + u"\"", "", true);
    ASSERT_EQ(ListView_GetColumnWidth(List(), kColumnStatus), 0);
    EXPECT_EQ(RowWith(kColumnStatus, u"201"), -1);
    const int loads = main->loadsDone;
    auto choose = [this](int column, BOOL shown) {
        guitest::Watchdog watchdog;
        guitest::WhenShown(ColumnSettingsDialog, [column, shown](HWND dialog) {
            ListView_SetCheckState(GetDlgItem(dialog, IDC_COLS_LIST), DialogRowOf(dialog, column), shown);
            guitest::Click(dialog, IDOK);
        });
        Command(IDM_CHOOSE_COLUMNS);
    };
    choose(kColumnStatus, TRUE);
    ASSERT_TRUE(WaitForLoads(loads + 1));
    EXPECT_GT(ListView_GetColumnWidth(List(), kColumnStatus), 0);
    EXPECT_GE(RowWith(kColumnStatus, u"201"), 0);
    EXPECT_GE(RowWith(kColumnStatus, u"404"), 0);

    choose(kColumnMethod, TRUE);   // read already
    Settle();
    EXPECT_EQ(main->loadsDone, loads + 1);
    EXPECT_GE(RowWith(kColumnMethod, u"POST"), 0);
}

// Rearranged as a new user does it, the columns' cells stay under their own
// headers: after the column settings' OK, after Default, and after Auto Size
// Columns on the order the settings kept over a restart.
TEST_F(ColumnsAndFindTest, CellsStayUnderTheirHeadersWhenTheColumnsAreRearranged) {
    const std::u16string database = CopyRealDatabase();
    Open(u"/loadfile \"" + database + u"\"", "", true);
    ASSERT_EQ(guitest::CellsOffTheirHeaders(List(), 0), "");
    auto chooseColumns = [&](const std::function<void(HWND)>& steps) {
        guitest::Watchdog watchdog;
        guitest::WhenShown(ColumnSettingsDialog, [&](HWND dialog) {
            steps(dialog);
            guitest::Click(dialog, IDOK);
        });
        Command(IDM_CHOOSE_COLUMNS);
    };
    // Etag up twice, Content Length hidden, URL 400 pixels wide.
    chooseColumns([](HWND dialog) {
        SelectDialogRow(dialog, 10);
        guitest::Click(dialog, IDC_COLS_MOVE_UP);
        guitest::Click(dialog, IDC_COLS_MOVE_UP);
        SelectDialogRow(dialog, 3);
        guitest::Click(dialog, IDC_COLS_HIDE);
        SelectDialogRow(dialog, 2);
        SetDlgItemTextW(dialog, IDC_COLS_WIDTH, L"400");
    });
    // Every column is in the order, those hidden until chosen after the twelve.
    const std::vector<int> rearranged{0, 1, 2, 3, 4, 5, 6, 7, 10, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    std::vector<int> order(rearranged.size());
    ListView_GetColumnOrderArray(List(), int(order.size()), order.data());
    EXPECT_EQ(order, rearranged);
    EXPECT_EQ(ListView_GetColumnWidth(List(), 3), 0);
    EXPECT_EQ(ListView_GetColumnWidth(List(), 2), 400);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(List(), 0), "") << "after OK";

    chooseColumns([](HWND dialog) { guitest::Click(dialog, IDC_COLS_DEFAULT); });
    EXPECT_EQ(guitest::CellsOffTheirHeaders(List(), 0), "") << "after Default";

    // The user's layout once more, kept over a restart, then Auto Size Columns.
    chooseColumns([](HWND dialog) {
        SelectDialogRow(dialog, 10);
        guitest::Click(dialog, IDC_COLS_MOVE_UP);
        guitest::Click(dialog, IDC_COLS_MOVE_UP);
    });
    DestroyWindow(main->window);
    main.reset();
    app.reset();
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    Open(u"/loadfile \"" + database + u"\"", "", true);
    ListView_GetColumnOrderArray(List(), int(order.size()), order.data());
    ASSERT_EQ(order, rearranged);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(List(), 0), "") << "after the restart";
    Command(IDM_AUTO_SIZE_COLUMNS);
    EXPECT_EQ(guitest::CellsOffTheirHeaders(List(), 0), "") << "after Auto Size Columns";
}

TEST_F(ColumnsAndFindTest, TheFindDialogSearchesClosesAndOpensAgainWithTheLastText) {
    OpenOn("cache_ten.db", "", true);
    const int target = RowWith(kServerNameColumn, u"server-107");
    ASSERT_GT(target, 0);
    ASSERT_EQ(SelectedRows(), std::vector<int>{0});

    Command(IDM_FIND);
    HWND first = findDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_TRUE(Checked(first, rad2));   // Down
    Command(IDM_FIND);                   // one is open: nothing happens
    EXPECT_EQ(findDialog, first);
    EXPECT_EQ(guitest::ThreadDialogs().size(), 1u);

    SetDlgItemTextW(first, edt1, L"SERVER-107");
    guitest::Click(first, IDOK);   // Find Next, letter case folded
    Settle();
    EXPECT_EQ(SelectedRows(), std::vector<int>{target});
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), target);

    SelectRows({0});
    guitest::Click(first, chx2);   // Match case: no row has the capitals
    guitest::Click(first, rad1);   // Up
    guitest::Click(first, IDOK);
    Settle();
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});

    guitest::Click(first, IDCANCEL);
    Settle();
    EXPECT_EQ(findDialog, nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetFocus(), List());

    Command(IDM_FIND);
    HWND second = findDialog;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(guitest::WindowText(GetDlgItem(second, edt1)), u"SERVER-107");
    EXPECT_TRUE(Checked(second, rad2));
    EXPECT_FALSE(Checked(second, rad1));
    EXPECT_FALSE(Checked(second, chx1));
    EXPECT_FALSE(Checked(second, chx2));
    guitest::Click(second, IDOK);   // down from row 0, whole cell or not
    Settle();
    EXPECT_EQ(SelectedRows(), std::vector<int>{target});
}

TEST_F(ColumnsAndFindTest, FindNextWaitsWhileAModalCommandOrALoadHoldsTheList) {
    OpenOn("cache_ten.db", "", true);
    const int target = RowWith(kServerNameColumn, u"server-107");
    ASSERT_GT(target, 0);
    Command(IDM_FIND);
    HWND find = findDialog;
    ASSERT_NE(find, nullptr);
    SetDlgItemTextW(find, edt1, L"server-107");
    auto otherDialog = [find] {
        for (HWND dialog : guitest::ThreadDialogs())
            if (dialog != find) return dialog;
        return HWND(nullptr);
    };
    guitest::Watchdog watchdog;
    struct Case {
        const char* name;
        int command;
    } cases[] = {{"Properties", IDM_PROPERTIES}, {"Copy Cache Files", IDM_COPY_CACHE_FILES}, {"About", IDM_ABOUT}};
    for (const Case& c : cases) {
        SelectRows({0});
        bool shown = false, enabledThen = true;
        std::vector<int> selectedThen;
        guitest::WhenShown(otherDialog, [&](HWND dialog) {
            shown = true;
            enabledThen = IsWindowEnabled(find) != FALSE;
            guitest::Click(find, IDOK);   // a Find Next that comes all the same
            selectedThen = SelectedRows();
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        Command(c.command);   // returns when its dialog has closed
        EXPECT_TRUE(shown) << c.name;
        EXPECT_FALSE(enabledThen) << c.name;
        EXPECT_EQ(selectedThen, std::vector<int>{0}) << c.name;
        EXPECT_TRUE(IsWindowEnabled(find)) << c.name;
    }

    // A load holds the list too.
    bool enabledDuringLoad = true;
    std::vector<int> selectedDuringLoad;
    {
        DuringLoad during(*main, 5, [&] {
            enabledDuringLoad = IsWindowEnabled(find) != FALSE;
            guitest::Click(find, IDOK);
            selectedDuringLoad = SelectedRows();
        });
        PostMessageW(main->window, UM_RELOAD, 0, 0);
        ASSERT_TRUE(WaitForLoads(2));
        EXPECT_TRUE(during.fired);
    }
    EXPECT_FALSE(enabledDuringLoad);
    EXPECT_TRUE(selectedDuringLoad.empty());   // the load's rows are not in the control yet
    EXPECT_TRUE(IsWindowEnabled(find));

    // Afterwards Find Next finds again.
    SelectRows({0});
    guitest::Click(find, IDOK);
    Settle();
    EXPECT_EQ(SelectedRows(), std::vector<int>{target});
}

TEST_F(ColumnsAndFindTest, TheMessageLoopGivesTheFindDialogItsKeys) {
    OpenOn("cache_ten.db", "", true);
    Command(IDM_FIND);
    ASSERT_NE(findDialog, nullptr);
    HWND edit = GetDlgItem(findDialog, edt1);
    SetDlgItemTextW(findDialog, edt1, L"server-107");
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);

    // Tab is dialog navigation: the plain dispatch of a test's pump leaves
    // the focus where it is; the program's loop moves it on in the dialog.
    PostMessageW(edit, WM_KEYDOWN, VK_TAB, 0x000F0001);
    Settle();
    EXPECT_EQ(GetFocus(), edit);
    PostMessageW(edit, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
    RunMessageLoop(main->window, nullptr);
    EXPECT_NE(GetFocus(), edit);
    EXPECT_TRUE(IsChild(findDialog, GetFocus()));

    // Enter in the dialog is its Find Next.
    SetFocus(edit);
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
    RunMessageLoop(main->window, nullptr);
    Settle();
    EXPECT_EQ(SelectedRows(), std::vector<int>{RowWith(kServerNameColumn, u"server-107")});
}
