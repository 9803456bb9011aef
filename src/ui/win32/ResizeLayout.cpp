/*
 * Moves a resizable dialog's controls by rules and draws its size grip. RecordChildren takes a
 * snapshot of each child's rectangle and of the client area. After that, each WM_SIZE measures how
 * far the client's right and bottom edges have moved from that snapshot and repositions the ruled
 * controls by that distance in one deferred batch. New places are always derived from the recorded
 * rectangles, not from where the controls are now, so repeated resizes do not add up. PaintGrip
 * remembers where it drew, so the next resize can invalidate that old spot.
 */
#include "ui/win32/ResizeLayout.h"

void ResizeLayout::RecordChildren(HWND window) {
    dialog = window;
    // The client rectangle at recording is the baseline from which every later offset is measured.
    GetClientRect(dialog, &initialClient);
    count = 0;
    HWND child = GetWindow(dialog, GW_CHILD);
    // GW_HWNDFIRST goes back to the first sibling in z-order, so the walk below starts at the
    // beginning.
    if (child) child = GetWindow(child, GW_HWNDFIRST);
    for (; child && count < limits::kResizeLayoutChildren; child = GetWindow(child, GW_HWNDNEXT)) {
        Entry& entry = entries[count++];
        entry.child = child;
        GetWindowRect(child, &entry.rect);
        // Both corners of the rectangle are mapped from screen to the dialog's client coordinates.
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&entry.rect), 2);
    }
}

void ResizeLayout::MoveChild(HDWP& deferInfo, int controlId, int fx, int fy, int fw) {
    HWND control = GetDlgItem(dialog, controlId);
    if (!control) return;
    for (std::int32_t i = 0; i < count; ++i) {
        if (entries[i].child != control) continue;
        RECT client;
        GetClientRect(dialog, &client);
        // Example: the client grows from 300 to 340 wide, so dx = 40. A rule with fx 0 and fw 1
        // keeps left 10 and widens 80 to 120.
        const int dx = client.right - initialClient.right;
        const int dy = client.bottom - initialClient.bottom;
        const RECT& r = entries[i].rect;
        // A moved control is painted afresh: the bits the system would copy
        // from its old place may already hold a neighbour that grew over it.
        deferInfo = DeferWindowPos(deferInfo, control, nullptr, r.left + fx * dx, r.top + fy * dy,
                                   (r.right - r.left) + fw * dx, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        return;
    }
}

void ResizeLayout::Resize(const ResizeRule* rules, int ruleCount) {
    HDWP deferInfo = BeginDeferWindowPos(3);
    // A null handle from DeferWindowPos ends the loop, and then no queued move is applied.
    for (int i = 0; i < ruleCount && deferInfo; ++i)
        MoveChild(deferInfo, rules[i].controlId, rules[i].fx, rules[i].fy, rules[i].fw);
    if (deferInfo) EndDeferWindowPos(deferInfo);
    InvalidateRect(dialog, &gripRect, TRUE);
}

void ResizeLayout::PaintGrip() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    // The grip's width and height follow the system's scroll-bar metrics.
    gripRect = RECT{client.right - GetSystemMetrics(SM_CXHSCROLL), client.bottom - GetSystemMetrics(SM_CYVSCROLL),
                    client.right, client.bottom};
    DrawFrameControl(dc, &gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    EndPaint(dialog, &paint);
}

void ResizeLayout::HandleSizing(UINT message, LPARAM lParam, const ResizeRule* rules, int ruleCount) {
    switch (message) {
        case WM_SIZE:
            if (dialog) Resize(rules, ruleCount);
            break;
        case WM_PAINT:
            if (dialog) PaintGrip();
            break;
        case WM_GETMINMAXINFO:
            SetMinimumTrackSize(lParam, minimumSize.cx, minimumSize.cy);
            break;
    }
}

void ResizeLayout::SetMinimumTrackSize(LPARAM minMaxInfo, int width, int height) {
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(minMaxInfo);
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
}
