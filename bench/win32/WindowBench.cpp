// Times the main window on a large cache database (run under Wine and Xvfb
// by bench/window-windows.sh): the first load until the list is filled and
// sorted, header clicks' sorts, Select All with its status text, and Stop
// in the middle of a load until the window answers again. For comparison it
// also times what an ordinary list control (one that stores every cell's
// text, where the window's list asks for the cells it shows) would cost to
// be filled with the same rows.
//
// Usage: window_bench DATABASE [REPEATS]     (Windows paths)
// Times are wall-clock seconds, best of REPEATS runs.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "cachelist/CacheItemList.h"
#include "platform/MessagePump.h"
#include "platform/win32/OptionalFunctions.h"
#include "platform/Text.h"
#include "platform/win32/WideCast.h"
#include "resources/resource.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/win32/MainWindow.h"

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(frequency.QuadPart);
}

// Dispatches this thread's messages until `done` holds, and no message after it.
void PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
        MSG msg;
        while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// One window on the database, shown as the program shows it.
struct Session {
    explicit Session(const std::wstring& database) {
        line.Parse(u"/nosaveload /loadfile \"" + std::u16string(U(database.c_str())) + u"\"");
        app = std::make_unique<AppState>(line);
        window = std::make_unique<MainWindow>(*app);
    }
    ~Session() {
        if (window->window && IsWindow(window->window)) DestroyWindow(window->window);
    }
    CommandLine line;
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow> window;
};

// Stops the running load when it has read `row` rows: the Escape key, as the user presses it.
struct StopAt {
    MainWindow* window;
    int row;
    double pressed = 0;
    static void Hook(void* context) {
        auto* self = static_cast<StopAt*>(context);
        if (self->pressed == 0 && self->window->app.list.itemCount >= self->row) {
            self->pressed = Now();
            PostMessageW(self->window->window, WM_CHAR, 27, 0);
        }
    }
};

// The longest stretch of a load in which the window looked at no message
// (could not repaint or answer): between two looks of the scan, or from the
// last one to the end of the load.
struct Responsiveness {
    double last = 0;
    double longest = 0;
    static void Hook(void* context) {
        auto* self = static_cast<Responsiveness*>(context);
        const double now = Now();
        if (self->last > 0) self->longest = std::max(self->longest, now - self->last);
        self->last = now;
    }
};

void Report(const char* what, double seconds, const char* note = "") {
    std::printf("  %-44s %8.3f s %s\n", what, seconds, note);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_bench DATABASE [REPEATS]\n");
        return 2;
    }
    const std::wstring database = argv[1];
    const int repeats = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
    // As the program does it: comctl32 is bound late, so its newer function
    // is looked up (platform/win32/OptionalFunctions.h).
    InitCommonControls();
    if (const auto initEx = InitCommonControlsExApi()) {
        INITCOMMONCONTROLSEX init{sizeof init, 0xFF};
        initEx(&init);
    }

    double unanswered = 1e30, betweenLooks = 1e30, afterLastLook = 1e30, firstPaint = 1e30;
    double open = 1e30, sort = 1e30, sortLength = 1e30, selectAll = 1e30, stop = 1e30, scan = 1e30;
    int rows = 0, stoppedRows = 0;
    for (int r = 0; r < repeats; ++r) {
        MSG quit;   // the last run's closed window's, which would stop this run's scan at once
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        Session s(database);
        Responsiveness looks;
        platform::SetBetweenRowsHook(&Responsiveness::Hook, &looks);
        const double start = Now();
        s.window->Create();
        ShowWindow(s.window->window, SW_SHOW);
        UpdateWindow(s.window->window);
        PumpUntil([&] { return s.window->loadsDone >= 1; });
        const double loaded = Now();
        platform::SetBetweenRowsHook(nullptr, nullptr);
        // The scan looks at the messages every few milliseconds, and the
        // sort of the rows between its steps; after the last look the rows
        // are shown and the load ends.
        unanswered = std::min(unanswered, std::max(looks.longest, loaded - looks.last));
        betweenLooks = std::min(betweenLooks, looks.longest);
        afterLastLook = std::min(afterLastLook, loaded - looks.last);
        // Then the filled list is painted for the first time.
        UpdateWindow(s.window->window);
        UpdateWindow(s.window->listView);
        open = std::min(open, Now() - start);
        firstPaint = std::min(firstPaint, Now() - loaded);
        rows = int(s.app->list.RowCount());

        double t = Now();
        s.app->list.SortList(kColumnUrl, false);   // a header click
        UpdateWindow(s.window->listView);
        sort = std::min(sort, Now() - t);

        t = Now();
        s.app->list.SortList(kColumnContentLength, false);
        UpdateWindow(s.window->listView);
        sortLength = std::min(sortLength, Now() - t);

        t = Now();
        s.window->SelectAll();
        PumpUntil([&] { return s.window->statusUpdatePending == 0; });
        UpdateWindow(s.window->window);
        selectAll = std::min(selectAll, Now() - t);

        // Stop half way through a reload; the window answers again when the reload has returned.
        StopAt stopper{s.window.get(), rows / 2};
        platform::SetBetweenRowsHook(&StopAt::Hook, &stopper);
        PostMessageW(s.window->window, UM_RELOAD, 0, 0);
        PumpUntil([&] { return s.window->loadsDone >= 2; });
        SendMessageW(s.window->window, WM_NULL, 0, 0);
        stop = std::min(stop, Now() - stopper.pressed);
        platform::SetBetweenRowsHook(nullptr, nullptr);
        stoppedRows = int(s.app->list.RowCount());

        // The scan alone, with no list control, for comparison.
        AppOptions options;
        platform::CopyCut(U(database.c_str()), options.cacheDbFilename, limits::kPathChars);
        CacheItemList bare(options);
        bare.Initialize();
        t = Now();
        bare.LoadItems();
        scan = std::min(scan, Now() - t);
    }

    // An ordinary list control filled with the same rows, for comparison.
    std::printf("an ordinary list control with the same rows, for comparison\n");
    {
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        AppOptions options;
        platform::CopyCut(U(database.c_str()), options.cacheDbFilename, limits::kPathChars);
        CacheItemList list(options);
        list.Initialize();
        list.LoadItems();
        double t = Now();
        for (std::int32_t i = 0; i < list.itemCount; ++i) list.GetItemImage(list.ItemAt(i));
        Report("file-type icon of every item", Now() - t);
        HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HWND control = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 800, 600, host, nullptr,
                                       nullptr, nullptr);
        for (int c = 0; c < 12; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = 100;
            SendMessageW(control, LVM_INSERTCOLUMNW, c, LPARAM(&column));
        }
        SendMessageW(control, WM_SETREDRAW, FALSE, 0);
        t = Now();
        for (std::int32_t i = 0; i < list.itemCount; ++i) {
            LVITEMW row{};
            row.mask = LVIF_TEXT | LVIF_PARAM;
            row.iItem = i;
            row.pszText = const_cast<wchar_t*>(L"name");
            row.lParam = i;
            SendMessageW(control, LVM_INSERTITEMW, 0, LPARAM(&row));
        }
        Report("insert every row (column 0 only)", Now() - t);
        t = Now();
        for (std::int32_t i = 0; i < list.itemCount; ++i)
            for (int c = 1; c < 12; ++c) {
                LVITEMW cell{};
                cell.iSubItem = c;
                cell.pszText = const_cast<wchar_t*>(W(list.ItemText(list.ItemAt(i), c, 1)));
                SendMessageW(control, LVM_SETITEMTEXTW, i, LPARAM(&cell));
            }
        Report("set the other eleven cells of every row", Now() - t);
        t = Now();
        for (std::int32_t i = 0; i < list.itemCount; ++i)
            for (int c = 0; c < 12; ++c) list.ItemText(list.ItemAt(i), c, 1);
        Report("format the texts of every cell", Now() - t);
        LVITEMW all{};
        all.stateMask = LVIS_SELECTED;
        all.state = LVIS_SELECTED;
        t = Now();
        SendMessageW(control, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&all));
        Report("select every row, repainting off", Now() - t);
        all.state = 0;
        SendMessageW(control, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&all));
        SendMessageW(control, WM_SETREDRAW, TRUE, 0);
        ShowWindow(host, SW_SHOW);
        ShowWindow(control, SW_SHOW);
        UpdateWindow(host);
        all.state = LVIS_SELECTED;
        t = Now();
        SendMessageW(control, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&all));
        UpdateWindow(control);
        Report("select every row, shown", Now() - t);
        DestroyWindow(host);
    }

    std::printf("window on %d rows (best of %d runs, wall-clock seconds)\n", rows, repeats);
    Report("start to a filled, sorted list", open);
    Report("of which the scan of the database alone", scan);
    Report("longest time the window did not answer in it", unanswered);
    Report("  of which between two looks of the scan", betweenLooks);
    Report("  of which after its last look (the rows shown)", afterLastLook);
    Report("then the first paint of the filled list", firstPaint);
    Report("header click: sort by URL", sort);
    Report("header click: sort by Content Length", sortLength);
    Report("Select All with its status text", selectAll);
    char note[64];
    std::snprintf(note, sizeof note, "(the list then holds %d rows)", stoppedRows);
    Report("Escape half way until the window answers", stop, note);
    return 0;
}
