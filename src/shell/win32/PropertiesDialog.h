#pragma once
// PropertiesDialog: every column of one item at once, one label and one
// read-only field per column, so that long values can be read, scrolled and
// copied (template IDD_PROPERTIES). The template holds one hidden label and
// one hidden field as patterns; the rows are built from them when the dialog
// opens, for every column in column-number order (hidden columns included),
// and the dialog is sized to fit them. It changes no data.

#include <windows.h>

#include <cstdint>

#include "window/win32/HandlerDialog.h"

class ItemList;
struct ListItem;

class PropertiesDialog : public HandlerDialog {
public:
    // `item` and `list` must outlive the dialog.
    PropertiesDialog(const ListItem& item, ItemList& list, std::int32_t rowsPerField = 1, std::int32_t rowGap = 4);

    // Slot 0: builds the rows on WM_INITDIALOG; colours the read-only fields;
    // everything goes on to Dispatch.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Slot 8: called before the row of `column` is built. Default: nothing.
    virtual void BeforeRow(std::int32_t column);
    // Whether `column` gets a row: every column but one hidden until chosen
    // and not shown.
    bool HasRow(std::int32_t column) const;

    const ListItem& item;
    ItemList& list;
    std::int32_t rowsPerField;   // a field is this many pattern heights tall
    std::int32_t rowGap;         // pixels between one row and the next, at 96 DPI

private:
    // One label and one field per column, and the dialog sized to them.
    void BuildRows();
    // OK in the bottom-right corner, 5 pixels (at 96 DPI) above the bottom edge.
    void PlaceOkButton();
};
