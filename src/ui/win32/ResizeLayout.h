#pragma once
// ResizeLayout: what a resizable dialog keeps to move its controls when it
// is resized, and its size grip.
//
// Use: RecordChildren and the minimum size from OnInitDialog (before any
// resizing); in DialogProc, before Dispatch, HandleSizing with the dialog's rules.

#include <windows.h>

#include <cstdint>

#include "Limits.h"

// How one control follows the dialog's size; each factor is 0 or 1: moves
// with the right edge (fx), with the bottom edge (fy), stretches with the width (fw).
struct ResizeRule {
    int controlId;
    int fx, fy, fw;
};

class ResizeLayout {
public:
    struct Entry {
        HWND child;
        RECT rect;   // in the dialog's client coordinates when recorded
    };

    // Records the dialog, its client rectangle and every child window (first
    // in z-order to last) with its rectangle; children beyond the table's
    // 128 are not recorded and keep their place.
    void RecordChildren(HWND dialog);
    // Queues the new place of control `controlId` in `deferInfo` (which
    // DeferWindowPos may replace): x = left + fx*dx, y = top + fy*dy, width =
    // recorded width + fw*dx, recorded height, where dx and dy are how far the
    // client area's right and bottom edges have moved since recording.
    // A control that was not recorded is left alone.
    void MoveChild(HDWP& deferInfo, int controlId, int fx, int fy, int fw);
    // The whole WM_SIZE handling: one deferred batch of MoveChild for the
    // rules, then the grip's old area invalidated (with erasing).
    void Resize(const ResizeRule* rules, int count);
    // Draws the size grip in the client area's bottom-right corner between
    // BeginPaint and EndPaint, and remembers where.
    void PaintGrip();
    // Fills the minimum tracking size of WM_GETMINMAXINFO.
    static void SetMinimumTrackSize(LPARAM minMaxInfo, int width, int height);
    // The sizing part of a resizable dialog's DialogProc: WM_SIZE ->
    // Resize(rules), WM_PAINT -> PaintGrip(), WM_GETMINMAXINFO ->
    // minimumSize; other messages are left alone. Before RecordChildren only
    // the minimum size is given.
    void HandleSizing(UINT message, LPARAM lParam, const ResizeRule* rules, int ruleCount);

    RECT gripRect = {};
    HWND dialog = nullptr;
    Entry entries[limits::kResizeLayoutChildren] = {};
    RECT initialClient = {};
    std::int32_t count = 0;
    SIZE minimumSize = {};   // in pixels; the dialog sets it when it records its children
};
