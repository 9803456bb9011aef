// Properties (Alt+Enter, a double click): one labelled read-only field per
// column of the single selected row, built from the template's hidden
// patterns, and the dialog sized to them.

#include "shell/win32/MainWindowFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

using namespace windowtest;

namespace {

HWND FindPropertiesDialog() {
    std::vector<HWND> found = guitest::ThreadDialogs(L"Properties");
    return found.empty() ? nullptr : found.front();
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool IsClass(HWND window, const wchar_t* name) {
    wchar_t actual[16] = L"";
    GetClassNameW(window, actual, 16);
    return lstrcmpiW(actual, name) == 0;
}

// What the dialog showed: its built rows (the visible labels and fields
// without a control id, top to bottom) and its layout.
struct Shown {
    struct Row {
        std::u16string label;
        std::u16string field;
        RECT labelRect;
        RECT fieldRect;
        bool readOnly;
        bool scrollsToItsEnd;   // the field scrolls to show the end of its text
    };
    std::vector<Row> rows;
    int widestTitle = 0;        // on the dialog's DC, as the titles are measured
    RECT client{};
    RECT ok{};
    RECT okTemplate{};          // the OK button's template size in pixels
    // What the dialog answers to WM_CTLCOLORSTATIC for a field and for a label.
    HBRUSH fieldBrush = nullptr;
    COLORREF fieldText = 0;
    COLORREF fieldBack = 0;
    HBRUSH labelBrush = nullptr;
};

Shown ReadDialog(HWND dialog, const ItemList& list) {
    Shown shown;
    std::vector<HWND> labels, fields;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != 0 || !IsWindowVisible(child)) continue;
        (IsClass(child, L"Edit") ? fields : labels).push_back(child);
    }
    auto byTop = [&](HWND a, HWND b) { return ClientRectOf(dialog, a).top < ClientRectOf(dialog, b).top; };
    std::stable_sort(labels.begin(), labels.end(), byTop);
    std::stable_sort(fields.begin(), fields.end(), byTop);
    for (std::size_t i = 0; i < labels.size() && i < fields.size(); ++i) {
        Shown::Row row{guitest::WindowText(labels[i]), guitest::WindowText(fields[i]), ClientRectOf(dialog, labels[i]),
                       ClientRectOf(dialog, fields[i]), (GetWindowLongW(fields[i], GWL_STYLE) & ES_READONLY) != 0, false};
        const auto length = LPARAM(row.field.size());
        SendMessageW(fields[i], EM_SETSEL, length, length);
        SendMessageW(fields[i], EM_SCROLLCARET, 0, 0);
        // For a one-line edit: the first character in sight.
        row.scrollsToItsEnd = SendMessageW(fields[i], EM_GETFIRSTVISIBLELINE, 0, 0) > 0;
        shown.rows.push_back(row);
    }
    EXPECT_EQ(labels.size(), fields.size());

    HDC dc = GetDC(dialog);
    for (std::int32_t i = 0; i < list.columnCount; ++i) {
        SIZE size{};
        const wchar_t* title = W(list.columns[i].title);
        GetTextExtentPoint32W(dc, title, lstrlenW(title), &size);
        shown.widestTitle = std::max(shown.widestTitle, int(size.cx));
    }
    ReleaseDC(dialog, dc);
    if (!labels.empty() && !fields.empty()) {
        HDC memory = CreateCompatibleDC(nullptr);
        shown.fieldBrush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, WPARAM(memory), LPARAM(fields[0])));
        shown.fieldText = GetTextColor(memory);
        shown.fieldBack = GetBkColor(memory);
        SetTextColor(memory, RGB(1, 2, 3));
        shown.labelBrush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, WPARAM(memory), LPARAM(labels[0])));
        DeleteDC(memory);
    }
    GetClientRect(dialog, &shown.client);
    shown.ok = ClientRectOf(dialog, GetDlgItem(dialog, IDOK));
    shown.okTemplate = RECT{0, 0, 50, 14};
    MapDialogRect(dialog, &shown.okTemplate);
    return shown;
}

class PropertiesTest : public MainWindowTest {
protected:
    // Runs `open`, reads the Properties dialog it shows and closes it with OK.
    Shown OpenAndRead(const std::function<void()>& open) {
        Shown shown;
        guitest::WhenShown(FindPropertiesDialog, [&](HWND dialog) {
            shown = ReadDialog(dialog, app->list);
            guitest::Click(dialog, IDOK);
        });
        open();
        return shown;
    }
    // The column's title in the list's header.
    std::u16string HeaderTitle(int column) {
        wchar_t text[256] = L"";
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 256;
        SendMessageW(List(), LVM_GETCOLUMNW, column, LPARAM(&info));
        return U(text);
    }

    guitest::Watchdog watchdog;
};

}  // namespace

TEST_F(PropertiesTest, ShowsEveryColumnOfTheSelectedRowInColumnOrderAndFitsTheRows) {
    OpenOn("real");
    // The row with the longest address.
    int longest = 0;
    for (int row = 1; row < Rows(); ++row)
        if (Cell(row, 2).size() > Cell(longest, 2).size()) longest = row;
    ASSERT_GT(Cell(longest, 2).size(), 100u);
    SelectRows({longest});
    // Columns shown in reverse and one hidden: the dialog still goes by column number.
    std::vector<int> order;
    for (int column = app->list.columnCount - 1; column >= 0; --column) order.push_back(column);
    SendMessageW(List(), LVM_SETCOLUMNORDERARRAY, order.size(), LPARAM(order.data()));
    SendMessageW(List(), LVM_SETCOLUMNWIDTH, 4, 0);

    const Shown shown = OpenAndRead([&] { Command(IDM_PROPERTIES); });
    ASSERT_EQ(app->list.columnCount, 24);
    ASSERT_EQ(shown.rows.size(), 12u);   // the columns hidden until chosen have no row
    const int fieldHeight = shown.rows[0].fieldRect.bottom - shown.rows[0].fieldRect.top;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Shown::Row& row = shown.rows[std::size_t(i)];
        EXPECT_EQ(row.label, HeaderTitle(i) + u":");
        EXPECT_EQ(row.field, Cell(longest, i));
        EXPECT_TRUE(row.readOnly);
        EXPECT_EQ(row.labelRect.right - row.labelRect.left, shown.widestTitle + 10);
        // Fields start where the labels end (as in the template) and keep the template's right edge.
        EXPECT_EQ(row.fieldRect.left - row.labelRect.right, shown.rows[0].fieldRect.left - shown.rows[0].labelRect.right);
        EXPECT_EQ(row.fieldRect.right, shown.rows[0].fieldRect.right);
        if (i > 0) EXPECT_EQ(row.fieldRect.top - shown.rows[std::size_t(i) - 1].fieldRect.top, fieldHeight + 4);
    }
    // The whole address, 896 characters, is in its field. Wine's edit control
    // cannot lay out a text that long (every caret position reads 0), so the
    // scrolling is seen on the file name, which is wider than its field too.
    EXPECT_EQ(shown.rows[2].field.size(), 896u);
    EXPECT_TRUE(shown.rows[0].scrollsToItsEnd) << "a long value does not scroll in its field";

    // Values in blue on white; labels left to the system.
    EXPECT_EQ(shown.fieldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(shown.fieldText, RGB(0, 0, 192));
    EXPECT_EQ(shown.fieldBack, RGB(255, 255, 255));
    EXPECT_NE(shown.labelBrush, GetStockObject(WHITE_BRUSH));

    // OK below the last row, 5 pixels above the bottom as the template sizes it (it grows by a pixel).
    EXPECT_GT(shown.ok.top, shown.rows.back().fieldRect.bottom);
    EXPECT_EQ(shown.ok.bottom - shown.ok.top, shown.okTemplate.bottom + 1);
    EXPECT_EQ(shown.client.bottom - shown.ok.top, shown.okTemplate.bottom + 5);
    EXPECT_LE(shown.ok.bottom, shown.client.bottom);
    EXPECT_EQ(GetFocus(), List());

    // Once shown, such a column has its row, in column order.
    SendMessageW(List(), LVM_SETCOLUMNWIDTH, 13, 60);
    const Shown withStatus = OpenAndRead([&] { Command(IDM_PROPERTIES); });
    ASSERT_EQ(withStatus.rows.size(), 13u);
    EXPECT_EQ(withStatus.rows.back().label, HeaderTitle(13) + u":");
    EXPECT_EQ(HeaderTitle(13), u"Status");
}

TEST_F(PropertiesTest, TheMarginsAndGapsAreScaledToTheDialogsDpi) {
    OpenOn("cache_ten.db");
    SelectRows({0});
    // Below the last row: the gap, the room below the rows and the button (as at 96 DPI).
    int belowRowsAt96 = 0;
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        SetDpiForTest(dpi);
        const Shown shown = OpenAndRead([&] { Command(IDM_PROPERTIES); });
        SetDpiForTest(0);
        ASSERT_EQ(shown.rows.size(), 12u);
        const auto scaled = [dpi](int pixels) { return ScaleToDpi(pixels, dpi); };
        const Shown::Row& first = shown.rows[0];
        EXPECT_EQ(first.labelRect.right - first.labelRect.left, shown.widestTitle + scaled(10));
        EXPECT_EQ(shown.rows[1].fieldRect.top - first.fieldRect.top,
                  first.fieldRect.bottom - first.fieldRect.top + scaled(4));
        EXPECT_EQ(shown.client.bottom - shown.ok.top, shown.okTemplate.bottom + scaled(5));
        const int belowRows = shown.client.bottom - shown.rows.back().fieldRect.bottom;
        if (dpi == 96) belowRowsAt96 = belowRows;
        EXPECT_EQ(belowRows - belowRowsAt96, scaled(4) + scaled(21) - 25);
    }
}

TEST_F(PropertiesTest, OpensOnlyForOneSelectedRowAndADoubleClickOpensThatRow) {
    OpenOn("cache_ten.db");
    // Two rows: nothing opens (a dialog that did would be found and closed by the timer).
    SelectRows({0, 1});
    bool checked = false;
    bool opened = false;
    guitest::AfterDelay(300, [&] {
        checked = true;
        if (HWND dialog = FindPropertiesDialog()) {
            opened = true;
            guitest::Click(dialog, IDOK);
        }
    });
    Command(IDM_PROPERTIES);
    ASSERT_TRUE(Pump([&] { return checked; }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(GetFocus(), List());

    // A double click on row 3.
    SelectRows({3});
    RECT cell{LVIR_BOUNDS};
    ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMRECT, 3, LPARAM(&cell)));
    const Shown shown = OpenAndRead([&] {
        SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2));
    });
    ASSERT_EQ(shown.rows.size(), 12u);
    EXPECT_EQ(shown.rows[2].field, Cell(3, 2));
    EXPECT_EQ(shown.rows[0].field, Cell(3, 0));
}
