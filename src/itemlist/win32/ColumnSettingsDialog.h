#pragma once
// The "Column Settings" dialog (template IDD_COLUMN_SETTINGS): one check-box
// row per column of the main list control, in display order, checked when
// the column is visible. The user moves rows up and down, shows and hides
// columns, types the selected column's width or goes back to the defaults;
// OK applies the result to the control, Cancel leaves it as it was.
//
// The dialog edits a working copy of the control's layout, never the list's
// own ColumnState; the list's saved "Columns" value follows the control when
// the settings are next written.

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "itemlist/ColumnDef.h"
#include "window/win32/DialogBase.h"

class ColumnSettingsDialog : public DialogBase {
public:
    // `defaults` (`defaultCount` entries, by column number) give each
    // column's default width.
    ColumnSettingsDialog(const ColumnDef* defaults, std::int32_t defaultCount);
    ~ColumnSettingsDialog() override;

    // Slot 0: initialisation, the rows' notifications, the width field and
    // the buttons; 0 for every other message.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The working copy: one placement per column of `control`, the main list control.
    ColumnState state;
    HWND control = nullptr;
    const ColumnDef* defaults;
    std::int32_t defaultCount;
    // 1 while the dialog writes the width field itself, so that the write is
    // not taken for the user's typing.
    std::int32_t suppressWidthEdit = 0;

private:
    HWND Rows() const;
    // The column number a row stands for (its item data); -1 when none.
    std::int32_t RowColumn(int row) const;
    bool RowChecked(int row) const;
    // The width `column` has when shown, at the control's DPI.
    std::int16_t ShownWidth(std::int32_t column) const;
    // Its default width: 0 for a column hidden until chosen, else ShownWidth.
    std::int16_t DefaultWidth(std::int32_t column) const;
    // One row per column, by display position; a hidden column's width
    // becomes its width when shown, so that showing it gives it that width. Row 0 is
    // selected and the list has the focus.
    void FillRows();
    // Show/Hide, Move Up/Down and the width field follow the selected row.
    void OnRowChanged(const NMLISTVIEW& change);
    void ToggleRow(int row);
    void TakeTypedWidth();
    // Moves every selected row one up (step -1) or down (+1), whole, with its selection.
    void MoveSelectedRows(int step);
    // Exchanges row `moving` (a selected one) and row `other` completely.
    void SwapRows(int moving, int other);
    void CheckSelectedRows(bool check);
    void RestoreDefaults();
    // The rows back into `state`: positions by row, unchecked rows width 0.
    void CollectRows();
};

// Runs the dialog over `owner` on the layout of `listView`; with OK the new
// layout is applied to the control and the control repainted. The control
// gets the keyboard focus back in every case. True when the dialog ended
// with OK.
bool RunColumnSettings(const ColumnDef* defaults, std::int32_t defaultCount, HWND owner, HWND listView);
