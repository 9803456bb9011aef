#include "shell/win32/PropertiesDialog.h"

#include <string>

#include "Limits.h"
#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/WindowUtilities.h"

namespace {

// Pixels at 96 DPI, scaled to the dialog's.
constexpr int kLabelPadding = 10;          // beside the widest title
constexpr int kRoomBelowRows = 21;         // below the last row, besides the button
constexpr int kButtonMargin = 5;           // below the OK button
constexpr COLORREF kFieldText = RGB(0, 0, 192);

// A control's styles and its rectangle in the dialog's client coordinates.
struct ControlShape {
    DWORD style;
    DWORD exStyle;
    RECT rect;
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

ControlShape ShapeOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ControlShape shape{DWORD(GetWindowLongPtrW(control, GWL_STYLE)), DWORD(GetWindowLongPtrW(control, GWL_EXSTYLE)), {}};
    GetWindowRect(control, &shape.rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&shape.rect), 2);
    return shape;
}

HWND CreateRowControl(HWND dialog, const wchar_t* className, const ControlShape& pattern, int x, int y, int width,
                      int height) {
    return CreateWindowExW(pattern.exStyle, className, L"", pattern.style | WS_VISIBLE, x, y, width,
                           height, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
}

bool IsEditControl(HWND control) {
    wchar_t name[8] = L"";
    GetClassNameW(control, name, 8);
    return lstrcmpiW(name, L"edit") == 0;
}

}  // namespace

PropertiesDialog::PropertiesDialog(const ListItem& item, ItemList& list, std::int32_t rowsPerField,
                                   std::int32_t rowGap)
    : HandlerDialog(IDD_PROPERTIES), item(item), list(list), rowsPerField(rowsPerField), rowGap(rowGap) {}

void PropertiesDialog::BeforeRow(std::int32_t) {}

INT_PTR PropertiesDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            BuildRows();
            CenterWindow(dialog);
            const INT_PTR result = Dispatch(message, wParam, lParam);
            // Centring rounds the size up by a pixel each time: the button is
            // placed in the final client area, so that it keeps its margin.
            PlaceOkButton();
            return result;
        }
        case WM_CTLCOLORSTATIC:
            // Read-only fields send it too: their values in blue on white; labels keep the defaults.
            if (IsEditControl(reinterpret_cast<HWND>(lParam))) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetBkMode(dc, TRANSPARENT);
                SetBkColor(dc, RGB(255, 255, 255));
                SetTextColor(dc, kFieldText);
                return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
            }
            break;
    }
    return Dispatch(message, wParam, lParam);
}

bool PropertiesDialog::HasRow(std::int32_t column) const {
    // A column hidden until chosen has a row only while it is shown.
    ColumnPlacement placement{};
    return !list.columns[column].hidden || (list.GetColumnPlacement(column, placement) && placement.width > 0);
}

void PropertiesDialog::BuildRows() {
    list.BuildDisplayOrder();   // the layout as the view shows it
    const ControlShape label = ShapeOf(dialog, IDC_PROPS_LABEL);
    const ControlShape field = ShapeOf(dialog, IDC_PROPS_VALUE);

    // The labels are as wide as the widest title (measured on the dialog's DC
    // as it is, no font selected) and a little more; the fields keep their right edge.
    int labelWidth = label.width();
    if (HDC dc = GetDC(dialog)) {
        int widest = 0;
        for (std::int32_t i = 0; i < list.columnCount; ++i) {
            if (!HasRow(i)) continue;
            const wchar_t* title = W(list.columns[i].title);
            SIZE size{};
            if (GetTextExtentPoint32W(dc, title, lstrlenW(title), &size) && size.cx > widest) widest = size.cx;
        }
        labelWidth = list.columnCount > 0 ? widest + ScaleForWindow(dialog, kLabelPadding) : 0;
        ReleaseDC(dialog, dc);
    }
    const int fieldX = field.rect.left + (labelWidth - label.width());
    const int fieldWidth = field.width() - (labelWidth - label.width());
    const int fieldHeight = rowsPerField * field.height();
    const int gap = ScaleForWindow(dialog, rowGap);

    int y = 0;
    for (std::int32_t i = 0; i < list.columnCount; ++i) {
        if (!HasRow(i)) continue;
        BeforeRow(i);
        HWND rowLabel = CreateRowControl(dialog, L"STATIC", label, label.rect.left, label.rect.top + y, labelWidth,
                                         label.height());
        HWND rowField = CreateRowControl(dialog, L"EDIT", field, fieldX, field.rect.top + y, fieldWidth, fieldHeight);
        // "%s:" into a message part: at most 254 characters.
        std::u16string caption = list.columns[i].title;
        caption += u':';
        if (caption.size() >= std::size_t(limits::kStatusTextChars)) caption.resize(limits::kStatusTextChars - 1);
        SetWindowTextW(rowLabel, W(caption.c_str()));
        SetWindowTextW(rowField, W(list.ItemText(&item, i, 0)));
        y += fieldHeight + gap;
    }

    // The dialog grows or shrinks to the rows and the button, keeping its place.
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    const int height = (window.bottom - window.top) - client.bottom + ShapeOf(dialog, IDOK).height() + y +
                       ScaleForWindow(dialog, kRoomBelowRows);
    SetWindowPos(dialog, nullptr, 0, 0, (window.right - window.left) + 1, height, SWP_NOMOVE | SWP_NOZORDER);
}

void PropertiesDialog::PlaceOkButton() {
    const ControlShape button = ShapeOf(dialog, IDOK);
    RECT client;
    GetClientRect(dialog, &client);
    MoveWindow(GetDlgItem(dialog, IDOK), button.rect.left,
               client.bottom - button.height() - ScaleForWindow(dialog, kButtonMargin),
               button.width() + 1, button.height() + 1, TRUE);
}
