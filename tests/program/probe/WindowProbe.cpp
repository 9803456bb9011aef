// window_probe.exe: reads and drives the running drovemark.exe from outside,
// for the whole-program tests. It runs under the same Wine prefix and display
// and talks to the main window with window messages only; messages that take
// a pointer get it in a block of memory inside the program's own process.
//
//   window_probe state               the window's title, rows, selection, status
//                                    text, whether it loads, the header arrow
//   window_probe column N            the texts of column N, one row per line
//   window_probe command ID          posts WM_COMMAND ID (a menu item)
//   window_probe message MSG [W [L]] posts a message
//   window_probe send MSG [W [L]]    sends a message and prints the answer
//   window_probe save FILTER PATH    in the open save dialog: picks filter FILTER
//                                    (1-7), types PATH, presses Save
//   window_probe clipboard           the clipboard's Unicode text
//   window_probe popup               succeeds when a pop-up menu is open
//   window_probe pauseload           starts a reload (Refresh), waits until its
//                                    loading mode has shown some progress, and
//                                    suspends the program's window thread there
//                                    (for a screenshot and for keys to queue);
//                                    prints what the window showed
//   window_probe resume              lets the window thread run on
//   window_probe layout              the pixel sizes the window chose: its own,
//                                    the status bar's parts, the toolbar's
//                                    buttons, the columns' widths
//   window_probe select ROW...       selects exactly these rows of the list,
//                                    the first one focused and scrolled to
//   window_probe scroll N            scrolls the list N pages to the right
//   window_probe cells               for every column with a width, in the
//                                    header's order: its number, where the
//                                    list puts its cells in the top row shown
//                                    (left, right; column 0 its label), where
//                                    its header item is, the column the list
//                                    finds in that row under the middle of the
//                                    item (-1: none; "-": out of sight), and
//                                    its title
//
// The program's dialogs, found by their caption (waiting up to 10 s for one
// to show):
//   window_probe dialog CAPTION      its size and every child control, one per
//                                    line: id, class, visible, enabled, checked,
//                                    rectangle in client pixels, text
//   window_probe shown CAPTION       succeeds when such a dialog shows now
//   window_probe settext CAPTION ID TEXT    sets a control's text
//   window_probe check CAPTION ID 0|1       sets a check box or radio button
//   window_probe click CAPTION ID           a button's click (posted)
//   window_probe close CAPTION              closes it as its close box does
//   window_probe resize CAPTION W H         sets the dialog's outer size
//   window_probe rows CAPTION ID            the rows of a list control in the
//                                           dialog: checked, selected, text
//   window_probe pick CAPTION ID ROW [0|1]  selects a row of that list control
//                                           and, when given, sets its check box
//
// Output is UTF-8. The exit code is 0 on success, 1 when the window or the
// dialog is not there (within 10 s for the dialog).

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/win32/FileDialogFields.h"

namespace {

void Print(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &utf8[0], bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), DWORD(utf8.size()), &written, nullptr);
}
void PrintLine(const std::wstring& text) { Print(text + L"\n"); }

// A block of memory in another process.
class RemoteBlock {
public:
    RemoteBlock(HWND window, SIZE_T size) : size_(size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    bool ok() const { return address_ != nullptr; }
    char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
    void Write(SIZE_T offset, const void* data, SIZE_T bytes) {
        WriteProcessMemory(process_, at(offset), data, bytes, nullptr);
    }
    void Read(SIZE_T offset, void* data, SIZE_T bytes) { ReadProcessMemory(process_, at(offset), data, bytes, nullptr); }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    SIZE_T size_;
};

HWND MainWindow() { return FindWindowW(L"Drovemark", nullptr); }
HWND Child(HWND main, const wchar_t* className) { return FindWindowExW(main, nullptr, className, nullptr); }

std::wstring CellText(HWND list, RemoteBlock& block, int row, int column) {
    constexpr int kChars = 4096;
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof item));
    block.Write(0, &item, sizeof item);
    const auto length = int(SendMessageW(list, LVM_GETITEMTEXTW, row, LPARAM(block.at(0))));
    std::wstring text(std::size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) block.Read(sizeof item, &text[0], SIZE_T(length) * sizeof(wchar_t));
    return text;
}

std::wstring WindowTextOf(HWND window) {
    wchar_t text[2048] = L"";
    SendMessageW(window, WM_GETTEXT, 2048, LPARAM(text));
    return text;
}

int State(HWND main) {
    HWND list = Child(main, WC_LISTVIEWW);
    HWND status = Child(main, STATUSCLASSNAMEW);
    PrintLine(L"title=" + WindowTextOf(main));
    PrintLine(L"rows=" + std::to_wstring(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
    PrintLine(L"selected=" + std::to_wstring(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)));
    PrintLine(L"status=" + WindowTextOf(status));   // the status bar answers with part 0
    // While loading, the menu bar holds the single item Stop.
    PrintLine(L"loading=" + std::to_wstring(GetMenuItemCount(GetMenu(main)) == 1 ? 1 : 0));
    PrintLine(L"enabled=" + std::to_wstring(IsWindowEnabled(list) ? 1 : 0));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RemoteBlock block(main, 4096);
    std::wstring arrows;
    const int columns = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < columns && block.ok(); ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        block.Write(0, &item, sizeof item);
        SendMessageW(header, HDM_GETITEMW, c, LPARAM(block.at(0)));
        block.Read(0, &item, sizeof item);
        if (item.fmt & HDF_IMAGE) arrows += std::to_wstring(c) + L":" + std::to_wstring(item.iImage) + L" ";
    }
    PrintLine(L"arrows=" + arrows);
    PrintLine(L"first=" + std::to_wstring(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
    return 0;
}

int Column(HWND main, int column) {
    HWND list = Child(main, WC_LISTVIEWW);
    RemoteBlock block(main, 4096 * sizeof(wchar_t) + sizeof(LVITEMW));
    if (!block.ok()) return 1;
    const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) PrintLine(CellText(list, block, row, column));
    return 0;
}

HWND FindDialog(const wchar_t* caption, int tries = 100) {
    for (int tried = 0; tried < tries; ++tried) {
        HWND dialog = FindWindowW(L"#32770", caption);
        if (dialog && IsWindowVisible(dialog)) return dialog;
        if (tried + 1 < tries) Sleep(100);
    }
    return nullptr;
}

std::wstring Size(const RECT& r) { return std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top); }

int DialogControls(HWND dialog) {
    RECT outer{}, client{};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    PrintLine(L"window=" + Size(outer));
    PrintLine(L"client=" + Size(client));
    struct Walk { HWND dialog; } walk{dialog};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            HWND owner = reinterpret_cast<Walk*>(param)->dialog;
            wchar_t name[64] = L"";
            GetClassNameW(child, name, 64);
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
            const bool button = lstrcmpiW(name, L"Button") == 0;
            const LRESULT checked = button ? SendMessageW(child, BM_GETCHECK, 0, 0) : 0;
            std::wstring text = WindowTextOf(child);
            for (wchar_t& c : text)
                if (c == L'\t' || c == L'\n' || c == L'\r') c = L' ';
            PrintLine(L"control=" + std::to_wstring(GetDlgCtrlID(child)) + L"\t" + name + L"\t" +
                      std::to_wstring(IsWindowVisible(child) ? 1 : 0) + L"\t" +
                      std::to_wstring(IsWindowEnabled(child) ? 1 : 0) + L"\t" + std::to_wstring(int(checked)) + L"\t" +
                      std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right - r.left) +
                      L"," + std::to_wstring(r.bottom - r.top) + L"\t" + text);
            return TRUE;
        },
        LPARAM(&walk));
    return 0;
}

int ListRows(HWND list) {
    RemoteBlock block(list, 4096 * sizeof(wchar_t) + sizeof(LVITEMW));
    if (!block.ok()) return 1;
    const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        const auto state = UINT(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK | LVIS_SELECTED));
        PrintLine(std::to_wstring((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 1 : 0) + L"\t" +
                  std::to_wstring(state & LVIS_SELECTED ? 1 : 0) + L"\t" + CellText(list, block, row, 0));
    }
    return 0;
}

// Sets `state` under `mask` of `row` (-1: every row) of a list control in the program.
bool SetRowState(HWND list, RemoteBlock& block, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    block.Write(0, &item, sizeof item);
    return SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(block.at(0))) != 0;
}

int SelectRows(HWND main, int count, wchar_t** rows) {
    HWND list = Child(main, WC_LISTVIEWW);
    RemoteBlock block(main, sizeof(LVITEMW));
    if (!block.ok()) return 1;
    SetRowState(list, block, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int i = 0; i < count; ++i) {
        const int row = _wtoi(rows[i]);
        const UINT state = LVIS_SELECTED | (i == 0 ? LVIS_FOCUSED : 0);
        if (!SetRowState(list, block, row, state, state)) return 1;
        if (i == 0) SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    }
    return 0;
}

int DialogCommand(const std::wstring& what, int argc, wchar_t** argv) {
    if (what == L"shown") return FindDialog(argv[2], 1) ? 0 : 1;
    HWND dialog = FindDialog(argv[2]);
    if (!dialog) return 1;
    if (what == L"dialog") return DialogControls(dialog);
    if (what == L"close") return PostMessageW(dialog, WM_CLOSE, 0, 0) ? 0 : 1;
    if (what == L"resize" && argc >= 5)
        return SetWindowPos(dialog, nullptr, 0, 0, _wtoi(argv[3]), _wtoi(argv[4]), SWP_NOMOVE | SWP_NOZORDER) ? 0 : 1;
    if (argc < 4) return 2;
    const int id = _wtoi(argv[3]);
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 1;
    if (what == L"settext" && argc >= 5) return SendMessageW(control, WM_SETTEXT, 0, LPARAM(argv[4])) ? 0 : 1;
    if (what == L"check" && argc >= 5) {
        SendMessageW(control, BM_SETCHECK, _wtoi(argv[4]) ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
    }
    if (what == L"click") return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(control)) ? 0 : 1;
    if (what == L"rows") return ListRows(control);
    if (what == L"pick" && argc >= 5) {
        RemoteBlock block(control, sizeof(LVITEMW));
        if (!block.ok()) return 1;
        const int row = _wtoi(argv[4]);
        if (!SetRowState(control, block, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return 1;
        if (argc >= 6 && !SetRowState(control, block, row, INDEXTOSTATEIMAGEMASK(_wtoi(argv[5]) ? 2 : 1),
                                      LVIS_STATEIMAGEMASK))
            return 1;
        return 0;
    }
    return 2;
}

int Save(int filter, const wchar_t* path) {
    HWND dialog = FindDialog(L"Select a filename to save");
    if (!dialog) return 1;
    HWND types = GetDlgItem(dialog, cmb1);
    SendMessageW(types, CB_SETCURSEL, filter - 1, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), LPARAM(types));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), LPARAM(types));
    HWND edit = guitest::FileNameEdit(dialog);
    if (!edit) return 1;
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(path));
    PostMessageW(dialog, WM_COMMAND, IDOK, LPARAM(GetDlgItem(dialog, IDOK)));
    return 0;
}

int Clipboard() {
    for (int tries = 0; tries < 50; ++tries) {
        if (OpenClipboard(nullptr)) break;
        Sleep(100);
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            Print(text);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return data ? 0 : 1;
}

HANDLE WindowThread(HWND main, DWORD access) {
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    return thread ? OpenThread(access, FALSE, thread) : nullptr;
}

// Refresh, then hold the program still in its loading mode, once the
// progress text has moved a few times (so the window has been painted in
// that mode since it began).
int PauseLoad(HWND main) {
    HWND list = Child(main, WC_LISTVIEWW);
    HWND status = Child(main, STATUSCLASSNAMEW);
    HANDLE thread = WindowThread(main, THREAD_SUSPEND_RESUME);
    if (!thread) return 1;
    PostMessageW(main, 0x415, 0, 0);   // the window's reload message
    const DWORD start = GetTickCount();
    std::wstring text;
    while (GetTickCount() - start < 30000) {
        text = WindowTextOf(status);
        if (text.rfind(L"Loading... ", 0) == 0 && _wtoi(text.c_str() + 11) >= 1000) break;
        Sleep(1);
    }
    SuspendThread(thread);
    CloseHandle(thread);
    if (text.rfind(L"Loading... ", 0) != 0) return 1;
    PrintLine(L"status=" + text);
    PrintLine(L"enabled=" + std::to_wstring(IsWindowEnabled(list) ? 1 : 0));
    PrintLine(L"toolbar=" + std::to_wstring(IsWindowEnabled(Child(main, TOOLBARCLASSNAMEW)) ? 1 : 0));
    return 0;
}

int Layout(HWND main) {
    RECT r{};
    GetWindowRect(main, &r);
    PrintLine(L"window=" + std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top));
    HWND status = Child(main, STATUSCLASSNAMEW);
    RemoteBlock block(main, 64);
    if (!block.ok()) return 1;
    const int parts = int(SendMessageW(status, SB_GETPARTS, 4, LPARAM(block.at(0))));
    int edges[4] = {};
    block.Read(0, edges, sizeof edges);
    std::wstring text;
    for (int i = 0; i < parts && i < 4; ++i) text += std::to_wstring(edges[i]) + L" ";
    PrintLine(L"parts=" + text);
    const auto button = DWORD(SendMessageW(Child(main, TOOLBARCLASSNAMEW), TB_GETBUTTONSIZE, 0, 0));
    PrintLine(L"button=" + std::to_wstring(LOWORD(button)) + L"x" + std::to_wstring(HIWORD(button)));
    HWND list = Child(main, WC_LISTVIEWW);
    text.clear();
    for (int c = 0; c < 12; ++c) text += std::to_wstring(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0)) + L" ";
    PrintLine(L"columns=" + text);
    return 0;
}

int Cells(HWND main) {
    HWND list = Child(main, WC_LISTVIEWW);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RemoteBlock block(list, 256 * sizeof(wchar_t) + sizeof(HDITEMW) + sizeof(RECT));
    if (!header || !block.ok()) return 1;
    const int count = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int top = int(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    for (int position = 0; position < count; ++position) {
        const int c = int(SendMessageW(header, HDM_ORDERTOINDEX, position, 0));
        if (SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0) <= 0) continue;
        RECT cells{c == 0 ? LVIR_LABEL : LVIR_BOUNDS, c, 0, 0};
        block.Write(0, &cells, sizeof cells);
        SendMessageW(list, LVM_GETSUBITEMRECT, top, LPARAM(block.at(0)));
        block.Read(0, &cells, sizeof cells);
        RECT item{};
        SendMessageW(header, HDM_GETITEMRECT, c, LPARAM(block.at(0)));
        block.Read(0, &item, sizeof item);
        MapWindowPoints(header, list, reinterpret_cast<POINT*>(&item), 2);
        HDITEMW title{};
        title.mask = HDI_TEXT;
        title.cchTextMax = 256;
        title.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof title));
        block.Write(0, &title, sizeof title);
        SendMessageW(header, HDM_GETITEMW, c, LPARAM(block.at(0)));
        wchar_t text[256] = L"";
        block.Read(sizeof title, text, sizeof text);
        text[255] = 0;
        LVHITTESTINFO hit{};
        hit.pt.x = (item.left + item.right) / 2;
        RECT rowRect{LVIR_BOUNDS, 0, 0, 0};
        block.Write(0, &rowRect, sizeof rowRect);
        SendMessageW(list, LVM_GETITEMRECT, top, LPARAM(block.at(0)));
        block.Read(0, &rowRect, sizeof rowRect);
        hit.pt.y = (rowRect.top + rowRect.bottom) / 2;
        block.Write(0, &hit, sizeof hit);
        const bool onRow = SendMessageW(list, LVM_SUBITEMHITTEST, 0, LPARAM(block.at(0))) == top;
        block.Read(0, &hit, sizeof hit);
        RECT client{};
        GetClientRect(list, &client);
        const bool inSight = hit.pt.x >= client.left && hit.pt.x < client.right;
        const std::wstring found = !inSight ? L"-" : std::to_wstring(onRow ? hit.iSubItem : -1);
        PrintLine(std::to_wstring(c) + L"\t" + std::to_wstring(cells.left) + L"\t" + std::to_wstring(cells.right) +
                  L"\t" + std::to_wstring(item.left) + L"\t" + std::to_wstring(item.right) + L"\t" + found +
                  L"\t" + text);
    }
    return 0;
}

int Resume(HWND main) {
    HANDLE thread = WindowThread(main, THREAD_SUSPEND_RESUME);
    if (!thread) return 1;
    const DWORD previous = ResumeThread(thread);
    CloseHandle(thread);
    return previous == DWORD(-1) ? 1 : 0;
}

// The details pane: whether its text and picture are shown, the picture's
// description, and the first `chars` characters of the text (its lines on
// lines of their own, after "text=").
int Pane(HWND main, int chars) {
    HWND text = Child(main, L"Edit");
    HWND picture = Child(main, L"DrovemarkPicture");
    if (!text) return 1;
    PrintLine(L"shown=" + std::to_wstring(IsWindowVisible(text) ? 1 : 0));
    PrintLine(L"picture=" + std::to_wstring(picture && IsWindowVisible(picture) ? 1 : 0));
    PrintLine(L"image=" + (picture ? WindowTextOf(picture) : std::wstring()));
    RECT r{};
    GetWindowRect(text, &r);
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&r), 2);
    PrintLine(L"textRect=" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
              std::to_wstring(r.right - r.left) + L"," + std::to_wstring(r.bottom - r.top));
    std::wstring all(std::size_t(chars) + 1, L'\0');
    const auto got = int(SendMessageW(text, WM_GETTEXT, WPARAM(chars + 1), LPARAM(&all[0])));
    all.resize(std::size_t(got > 0 ? got : 0));
    PrintLine(L"text=" + all);
    return 0;
}

LPARAM Number(int argc, wchar_t** argv, int index) { return index < argc ? LPARAM(wcstoll(argv[index], nullptr, 0)) : 0; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring what = argv[1];
    if (what == L"clipboard") return Clipboard();
    if (what == L"popup") {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu && IsWindowVisible(menu) ? 0 : 1;
    }
    if (what == L"save" && argc >= 4) return Save(_wtoi(argv[2]), argv[3]);
    for (const wchar_t* dialogCommand : {L"dialog", L"shown", L"settext", L"check", L"click", L"close", L"resize", L"rows", L"pick"})
        if (what == dialogCommand) return argc >= 3 ? DialogCommand(what, argc, argv) : 2;
    HWND main = MainWindow();
    if (!main) {
        PrintLine(L"no window");
        return 1;
    }
    if (what == L"state") return State(main);
    if (what == L"pauseload") return PauseLoad(main);
    if (what == L"resume") return Resume(main);
    if (what == L"layout") return Layout(main);
    if (what == L"cells") return Cells(main);
    if (what == L"scroll" && argc >= 3) {
        // As a click in the scroll bar beside its thumb does it.
        HWND list = Child(main, WC_LISTVIEWW);
        for (int i = 0; i < _wtoi(argv[2]); ++i) SendMessageW(list, WM_HSCROLL, SB_PAGERIGHT, 0);
        return 0;
    }
    if (what == L"column" && argc >= 3) return Column(main, _wtoi(argv[2]));
    if (what == L"pane") return Pane(main, argc >= 3 ? _wtoi(argv[2]) : 4096);
    if (what == L"select") return SelectRows(main, argc - 2, argv + 2);
    if (what == L"command" && argc >= 3) return PostMessageW(main, WM_COMMAND, MAKEWPARAM(_wtoi(argv[2]), 0), 0) ? 0 : 1;
    if (what == L"message" && argc >= 3)
        return PostMessageW(main, UINT(Number(argc, argv, 2)), WPARAM(Number(argc, argv, 3)), Number(argc, argv, 4)) ? 0
                                                                                                                    : 1;
    if (what == L"send" && argc >= 3) {
        const LRESULT answer =
            SendMessageW(main, UINT(Number(argc, argv, 2)), WPARAM(Number(argc, argv, 3)), Number(argc, argv, 4));
        PrintLine(std::to_wstring(answer));
        return 0;
    }
    return 2;
}
