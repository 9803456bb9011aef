// The main window: what it shows after its first load, its controls and
// layout, its title rule, the loading mode with Stop and Escape, and the end
// of the run (settings saved once, on close or at the end of the session).

#include "shell/win32/MainWindowFixture.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include <new>

#include "base/TextCompare.h"
#include "platform/ErrorText.h"
#include "platform/Files.h"
#include "shell/win32/CommandTable.h"
#include "shell/Startup.h"

using namespace windowtest;
using testsupport::ReadFileBytes;

namespace {

// The header arrow of every column: -1 none, else its image index.
std::vector<int> Arrows(HWND list) {
    HWND header = ListView_GetHeader(list);
    std::vector<int> arrows;
    const int count = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < count; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        SendMessageW(header, HDM_GETITEMW, c, LPARAM(&item));
        arrows.push_back((item.fmt & HDF_IMAGE) ? item.iImage : -1);
    }
    return arrows;
}

// A dropped-files block naming one file, as the shell hands it to WM_DROPFILES.
HDROP MakeDrop(const std::u16string& path) {
    const SIZE_T bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

}  // namespace

TEST_F(MainWindowTest, OpensOnTheDatabaseSortedByTheSavedKeyWithItsArrowAndTheCounts) {
    const std::u16string path = CopyRealDatabase();
    Open(u"/loadfile \"" + path + u"\"", "Sort=4098\r\n");   // URL, descending
    ASSERT_EQ(Rows(), 198);
    for (int row = 1; row < Rows(); ++row)
        EXPECT_GE(CompareTextsNoCase(Cell(row - 1, 2), Cell(row, 2)), 0) << row;
    std::vector<int> arrows(std::size_t(app->list.columnCount), -1);
    arrows[2] = 1;
    EXPECT_EQ(Arrows(List()), arrows);
    EXPECT_EQ(ListView_GetItemState(List(), 0, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    Settle();
    EXPECT_EQ(StatusText(), u"198 item(s), 1 Selected");
    EXPECT_EQ(Title(), u"Drovemark  -  " + path);
    EXPECT_EQ(GetMenu(main->window), main->mainMenu);
    EXPECT_TRUE(IsWindowEnabled(List()));
    EXPECT_TRUE(IsWindowEnabled(main->toolbar));
    EXPECT_TRUE(main->reportPath[0] != 0);
}

TEST_F(MainWindowTest, ControlsAreMadeAsTheWindowNeedsThemAndFillTheClientArea) {
    OpenOn("cache_ten.db");
    // Status bar: the text part up to 300 pixels, the owner-drawn link part up to 1024.
    int parts[4] = {};
    ASSERT_EQ(SendMessageW(main->statusBar, SB_GETPARTS, 4, LPARAM(parts)), 2);
    EXPECT_EQ(parts[0], 300);
    EXPECT_EQ(parts[1], 1024);
    EXPECT_NE(HIWORD(SendMessageW(main->statusBar, SB_GETTEXTLENGTHW, 1, 0)) & SBT_OWNERDRAW, 0);

    // Toolbar: separators first and after the third button; exactly the table's toolbar commands.
    const int count = int(SendMessageW(main->toolbar, TB_BUTTONCOUNT, 0, 0));
    ASSERT_EQ(count, 11);
    std::vector<int> commands;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(main->toolbar, TB_GETBUTTON, i, LPARAM(&button));
        commands.push_back((button.fsStyle & BTNS_SEP) ? 0 : button.idCommand);
    }
    EXPECT_EQ(commands, (std::vector<int>{0, IDM_ADVANCED_OPTIONS, IDM_COPY_CACHE_FILES, IDM_OPEN_LINK, 0,
                                          IDM_SAVE_SELECTED, IDM_REFRESH, IDM_COPY_SELECTED, IDM_PROPERTIES, IDM_FIND,
                                          IDM_EXIT}));
    for (std::int32_t i = 0; i < kCommandCount; ++i)
        EXPECT_EQ(std::count(commands.begin(), commands.end(), kCommands[i].id), kCommands[i].toolbarImage >= 0 ? 1 : 0)
            << kCommands[i].id;

    // The list: report style, always showing its selection, whole-row selection, draggable columns.
    const LONG_PTR style = GetWindowLongPtrW(List(), GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_NE(style & LVS_SHOWSELALWAYS, 0);
    EXPECT_NE(style & WS_TABSTOP, 0);
    const auto extended = DWORD(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_NE(extended & LVS_EX_FULLROWSELECT, 0u);
    EXPECT_NE(extended & LVS_EX_HEADERDRAGDROP, 0u);
    EXPECT_NE(extended & LVS_EX_INFOTIP, 0u);   // ShowInfoTip is on by default
    EXPECT_EQ(extended & LVS_EX_GRIDLINES, 0u);

    // Layout: toolbar on top, status bar at the bottom, the list between them, all full width.
    SetWindowPos(main->window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client, list, toolbar, status;
    GetClientRect(main->window, &client);
    auto inClient = [&](HWND child, RECT& r) {
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, main->window, reinterpret_cast<POINT*>(&r), 2);
    };
    inClient(List(), list);
    inClient(main->toolbar, toolbar);
    inClient(main->statusBar, status);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.top, toolbar.bottom - toolbar.top + 1);
    EXPECT_EQ(list.bottom, client.bottom - (status.bottom - status.top + 1));
    EXPECT_EQ(toolbar.right - toolbar.left, client.right);
    EXPECT_EQ(status.bottom, client.bottom);
}

TEST_F(MainWindowTest, TheTitleTakesOnlyTextsThatBeginWithTheProgramName) {
    OpenOn("cache_ten.db");
    const std::u16string loaded = Title();
    SendMessageW(main->window, WM_SETTEXT, 0, LPARAM(L"Some other program"));
    EXPECT_EQ(Title(), loaded);
    SendMessageW(main->window, WM_SETTEXT, 0, LPARAM(L"Drove"));
    EXPECT_EQ(Title(), loaded);
    SendMessageW(main->window, WM_SETTEXT, 0, LPARAM(L"dROVEMARK - renamed"));
    EXPECT_EQ(Title(), u"dROVEMARK - renamed");
}

TEST_F(MainWindowTest, SelectAllGivesOneStatusUpdate) {
    OpenOn("cache_many.db");
    Settle();
    main->SelectAll();
    int queued = 0;
    MSG msg;
    while (PeekMessageW(&msg, main->window, UM_SELECTION_CHANGED, UM_SELECTION_CHANGED, PM_REMOVE)) {
        ++queued;
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(StatusText(), u"400 item(s), 400 Selected");
}

TEST_F(MainWindowTest, EscapeOrStopDuringALoadStopsItWithTheRowsReadSoFar) {
    struct Case {
        const char* how;
        UINT message;
        WPARAM wParam;
    } cases[] = {{"Escape", WM_CHAR, 27}, {"Stop", WM_COMMAND, MAKEWPARAM(IDM_STOP, 0)}};
    OpenOn("cache_many.db");
    int loads = 1;
    for (const Case& c : cases) {
        HMENU menuThen = nullptr;
        bool toolbarThen = true, listThen = true;
        std::u16string statusThen;
        DuringLoad during(*main, 50, [&] {
            menuThen = GetMenu(main->window);
            toolbarThen = IsWindowEnabled(main->toolbar) != FALSE;
            listThen = IsWindowEnabled(List()) != FALSE;
            statusThen = StatusText();
            PostMessageW(main->window, c.message, c.wParam, 0);
        });
        PostMessageW(main->window, UM_RELOAD, 0, 0);
        ASSERT_TRUE(WaitForLoads(++loads)) << c.how;
        EXPECT_TRUE(during.fired);
        EXPECT_EQ(during.loadingStateThen, 1);
        EXPECT_EQ(menuThen, main->stopMenu) << c.how;
        EXPECT_FALSE(toolbarThen);
        EXPECT_FALSE(listThen);
        EXPECT_EQ(statusThen, u"Loading... 50") << c.how;

        EXPECT_GE(Rows(), 50) << c.how;
        EXPECT_LT(Rows(), 400) << c.how;
        EXPECT_EQ(GetMenu(main->window), main->mainMenu);
        EXPECT_TRUE(IsWindowEnabled(List()));
        EXPECT_TRUE(IsWindowEnabled(main->toolbar));
        EXPECT_NE(StatusText().find(u"item(s)"), std::u16string::npos) << "the count replaces the progress text";
    }

    // Escape while nothing loads does nothing.
    PostMessageW(main->window, WM_CHAR, 27, 0);
    Settle();
    EXPECT_EQ(main->loadsDone, loads);
    EXPECT_FALSE(main->load.StopRequested());
}

// After the scan's last row the rows are sorted, and the sort looks at the
// window's messages between its steps as the scan does between rows.
TEST_F(MainWindowTest, TheLoadsSortLooksAtTheMessagesUntilTheRowsAreShown) {
    OpenOn("cache_many.db");
    struct Looks {
        MainWindow* window;
        int whileSorting = 0;
    } looks{main.get()};
    platform::SetBetweenRowsHook(
        [](void* context) {
            auto* l = static_cast<Looks*>(context);
            if (l->window->load.Running() && l->window->app.list.RowCount() > 0) ++l->whileSorting;
        },
        &looks);
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(WaitForLoads(2));
    platform::SetBetweenRowsHook(nullptr, nullptr);
    EXPECT_GT(looks.whileSorting, 0);
    EXPECT_EQ(Rows(), app->list.itemCount);
}

// ---------------------------------------------------------------- nothing runs against a running load

TEST_F(MainWindowTest, ACloseDuringALoadStopsTheLoadThenClosesAndSavesTheSettings) {
    OpenOn("cache_many.db");
    HWND window = main->window;
    DuringLoad during(*main, 100, [&] {
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    PostMessageW(window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(Pump([&] { return during.fired && !IsWindow(window); }));
    EXPECT_EQ(main->loadsDone, 2);
    EXPECT_EQ(main->loadingStateAtEnd, 0);   // the window went only after the load had unwound
    EXPECT_EQ(main->endCalls, 1);
    EXPECT_LT(app->list.itemCount, 400);   // stopped: the records read so far, still intact
    EXPECT_GE(app->list.itemCount, 100);
    EXPECT_TRUE(QuitPosted());
    const std::string saved = ReadFileBytes(folder / "drovemark.cfg");
    EXPECT_NE(saved.find(testsupport::Utf16Bytes(u"WinPos=")), std::string::npos);
}

TEST_F(MainWindowTest, TheEndOfTheSessionDuringALoadSavesAtOnceStopsTheLoadAndEndsTheRun) {
    OpenOn("cache_many.db");
    LRESULT answer = 0;
    bool savedDuringLoad = false;
    DuringLoad during(*main, 100, [&] {
        answer = SendMessageW(main->window, WM_QUERYENDSESSION, 0, 0);
        savedDuringLoad = platform::PathExists(settings);
    });
    std::filesystem::remove(folder / "drovemark.cfg");
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(WaitForLoads(2));
    EXPECT_NE(answer, 0);
    EXPECT_TRUE(savedDuringLoad);
    EXPECT_LT(app->list.itemCount, 400);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(main->ended, 1);
    EXPECT_EQ(Rows(), 0);   // the stopped load's rows were not put in: the run is over
}

TEST_F(MainWindowTest, AFileDroppedDuringALoadIsLoadedAfterIt) {
    OpenOn("cache_many.db");
    const std::u16string ten = CopyFixture("cache_ten.db");
    DuringLoad during(*main, 100, [&] { PostMessageW(main->window, WM_DROPFILES, WPARAM(MakeDrop(ten)), 0); });
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(WaitForLoads(3));
    EXPECT_TRUE(during.fired);
    // The hook runs between rows and while the rows are sorted, so it sees every row of a load:
    EXPECT_EQ(during.mostRowsOfLoad[1], 400);   // the running load read on to its end,
    EXPECT_EQ(during.mostRowsOfLoad[2], 10);    // then the dropped file was loaded
    // The path did not change under the running load (its title names what it read).
    EXPECT_EQ(during.pathsOfLoad[1].size(), 1u);
    EXPECT_EQ(Rows(), 10);
    EXPECT_EQ(std::u16string(app->options.cacheDbFilename), ten);
    EXPECT_EQ(Title(), u"Drovemark  -  " + ten);
}

namespace {
// Records, for every row the scans read, which load it belongs to and the item count then.
struct LoadTrace {
    MainWindow* window;
    std::vector<std::pair<int, int>> steps;   // (loadsDone, itemCount)
    bool asked;
    static void Hook(void* context) {
        auto* trace = static_cast<LoadTrace*>(context);
        trace->steps.emplace_back(trace->window->loadsDone, trace->window->app.list.itemCount);
    }
};
}  // namespace

TEST_F(MainWindowTest, RefreshDuringALoadRunsOnceAfterItNeverInsideIt) {
    OpenOn("cache_many.db");
    LoadTrace trace{main.get(), {}, false};
    platform::SetBetweenRowsHook(
        [](void* context) {
            auto* trace = static_cast<LoadTrace*>(context);
            LoadTrace::Hook(trace);
            if (!trace->asked && trace->window->app.list.itemCount >= 100) {
                trace->asked = true;
                PostMessageW(trace->window->window, UM_RELOAD, 0, 0);
                PostMessageW(trace->window->window, WM_COMMAND, MAKEWPARAM(IDM_REFRESH, 1), 0);   // F5
            }
        },
        &trace);
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(WaitForLoads(3));
    Settle();
    platform::SetBetweenRowsHook(nullptr, nullptr);
    EXPECT_TRUE(trace.asked);
    EXPECT_EQ(main->loadsDone, 3);   // the first load, the one asked for, and no more
    EXPECT_EQ(Rows(), 400);
    // Within each load the count only grows: no load restarted inside another.
    for (std::size_t i = 1; i < trace.steps.size(); ++i)
        if (trace.steps[i].first == trace.steps[i - 1].first)
            EXPECT_GE(trace.steps[i].second, trace.steps[i - 1].second) << i;
}

TEST_F(MainWindowTest, CommandsDuringALoadWaitForItAndHeaderClicksAreNotTaken) {
    OpenOn("cache_many.db");
    const SortKey sortBefore = app->list.sortKey;
    DuringLoad during(*main, 100, [&] {
        PostMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, 1), 0);
        NMLISTVIEW click{};
        click.hdr = {List(), UINT_PTR(IDC_LIST_VIEW), UINT(LVN_COLUMNCLICK)};
        click.iItem = -1;
        click.iSubItem = 3;
        SendMessageW(main->window, WM_NOTIFY, IDC_LIST_VIEW, LPARAM(&click));
        SendMessageW(main->window, WM_CONTEXTMENU, WPARAM(List()), MAKELPARAM(10, 10));   // returns at once
    });
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(WaitForLoads(2));
    Settle();
    EXPECT_TRUE(during.fired);
    EXPECT_EQ(app->list.sortKey, sortBefore);
    EXPECT_EQ(Rows(), 400);
    EXPECT_EQ(Selected(), 400);   // Select All ran after the load's own selection of the first row
}

namespace {
int* volatile nullTarget = nullptr;
volatile int readValue = 0;
}  // namespace

// A fault inside a load (a processor fault, or a C++ exception such as a
// failed allocation), with Continue chosen in the exception dialog: the
// loading mode ends, the rows read before the fault show, the database is
// closed, and the window answers and closes.
class LoadFaultTest : public MainWindowTest {
protected:
    void FaultDuringALoadAndContinue(void (*fault)()) {
        const std::u16string path = CopyFixture("cache_many.db");
        Open(u"/loadfile \"" + path + u"\"");
        guitest::Watchdog watchdog;
        bool continued = false;
        guitest::WhenShown(guitest::FindExceptionDialog, [&](HWND dialog) {
            continued = true;
            guitest::Click(dialog, IDC_EXC_CONTINUE);
        });
        {
            DuringLoad during(*main, 100, fault);
            PostMessageW(main->window, UM_RELOAD, 0, 0);
            ASSERT_TRUE(WaitForLoads(2)) << "the loading mode did not end";
        }
        EXPECT_TRUE(continued);
        EXPECT_EQ(GetMenu(main->window), main->mainMenu);
        EXPECT_TRUE(IsWindowEnabled(List()));
        EXPECT_TRUE(IsWindowEnabled(main->toolbar));
        EXPECT_EQ(Rows(), 100);   // the records read before the fault
        Settle();
        EXPECT_EQ(StatusText(), u"100 item(s), 1 Selected  -  the load was cut short by a fault");
        EXPECT_EQ(Title(), u"Drovemark  -  " + path);
        // Nothing holds the database open any more.
        EXPECT_TRUE(DeleteFileW(W(path.c_str()))) << GetLastError();
        // The window answers, and a close closes it.
        main->SelectAll();
        EXPECT_EQ(Selected(), 100);
        HWND window = main->window;
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(main->endCalls, 1);
    }
};

TEST_F(LoadFaultTest, AProcessorFaultInALoad) {
    FaultDuringALoadAndContinue([] { readValue = *nullTarget; });
}

TEST_F(LoadFaultTest, AFailedAllocationInALoad) {
    FaultDuringALoadAndContinue([] { throw std::bad_alloc(); });
}

namespace {
// A window class of the main window's name whose windows refuse to be made.
LRESULT CALLBACK RefusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
std::vector<std::pair<std::u16string, std::u16string>>& ShownErrors() {
    static std::vector<std::pair<std::u16string, std::u16string>> shown;
    return shown;
}
void RecordError(std::u16string_view message, std::u16string_view caption, platform::WindowHandle) {
    ShownErrors().emplace_back(message, caption);
}
}  // namespace

TEST_F(MainWindowTest, AWindowThatCannotBeMadeIsReportedAndTheRunEndsWithAnError) {
    WNDCLASSW refusing{};
    refusing.lpfnWndProc = RefusingProcedure;
    refusing.hInstance = GetModuleHandleW(nullptr);
    refusing.lpszClassName = L"Drovemark";
    ASSERT_TRUE(RegisterClassW(&refusing));
    ShownErrors().clear();
    const auto previous = platform::SetErrorMessageSinkForTest(&RecordError);
    // A run that waits for a window it does not have would wait for ever: a
    // quit message ends that wait, and the case fails.
    const UINT_PTR quit = SetTimer(nullptr, 0, guitest::kWaitLimitMs, [](HWND, UINT, UINT_PTR, DWORD) {
        PostQuitMessage(0);
    });
    line.Parse(u"/nosaveload /loadfile \"" + CopyFixture("cache_ten.db") + u"\"");
    app = std::make_unique<AppState>(line);
    const int exitCode = RunWindowed(*app);
    KillTimer(nullptr, quit);
    platform::SetErrorMessageSinkForTest(previous);
    UnregisterClassW(L"Drovemark", GetModuleHandleW(nullptr));

    EXPECT_NE(exitCode, 0);
    ASSERT_EQ(ShownErrors().size(), 1u);
    EXPECT_EQ(ShownErrors()[0].second, u"Error");
    const std::u16string& message = ShownErrors()[0].first;
    EXPECT_EQ(message.substr(0, 37), u"Error: Cannot create the main window.");
    // The system's text for the reason the window gave.
    EXPECT_NE(message.find(platform::GetErrorText(ERROR_NOT_ENOUGH_MEMORY)), std::u16string::npos) << message.size();
}

TEST_F(MainWindowTest, CommandsHeldDuringALoadRunOneAtATimeInTheOrderTheyCame) {
    OpenOn("cache_many.db");
    guitest::Watchdog watchdog;
    // Each dialog as it shows: what shows with it, and how far the loads are.
    struct Shown {
        std::u16string caption;
        std::size_t dialogsShown;
        int loadsDone;
        int loadingState;
    };
    std::vector<Shown> shown;
    const std::size_t expected = 3;
    auto firstDialog = [] {
        const std::vector<HWND> dialogs = guitest::ThreadDialogs();
        return dialogs.empty() ? HWND(nullptr) : dialogs.front();
    };
    // Advanced Options is answered with OK (which reloads), the others with Cancel.
    std::function<void()> answerNext = [&] {
        guitest::WhenShown(firstDialog, [&](HWND dialog) {
            shown.push_back({guitest::WindowText(dialog), guitest::ThreadDialogs().size(), main->loadsDone,
                             main->load.Running() ? 1 : 0});
            const int answer = shown.back().caption == u"Advanced Options" ? IDOK : IDCANCEL;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            if (shown.size() < expected) answerNext();
        });
    };
    answerNext();
    DuringLoad during(*main, 100, [&] {
        for (int id : {IDM_ABOUT, IDM_REFRESH, IDM_ADVANCED_OPTIONS, IDM_CHOOSE_COLUMNS})
            PostMessageW(main->window, WM_COMMAND, MAKEWPARAM(id, 1), 0);
    });
    PostMessageW(main->window, UM_RELOAD, 0, 0);
    ASSERT_TRUE(Pump([&] { return shown.size() == expected && !main->load.Running() && !main->load.HasHeld(); }));
    Settle();
    ASSERT_EQ(shown.size(), expected);
    // About first, alone, before the held Refresh;
    EXPECT_EQ(shown[0].caption, u"Drovemark");
    EXPECT_EQ(shown[0].loadsDone, 2);
    // then the Refresh's load, then Advanced Options, alone;
    EXPECT_EQ(shown[1].caption, u"Advanced Options");
    EXPECT_EQ(shown[1].loadsDone, 3);
    // then the load its OK asked for, and only then Choose Columns, alone.
    EXPECT_EQ(shown[2].caption, u"Column Settings");
    EXPECT_EQ(shown[2].loadsDone, 4);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.dialogsShown, 1u) << "a dialog opened over another";
        EXPECT_EQ(s.loadingState, 0) << "a dialog opened inside a load";
    }
    EXPECT_EQ(main->loadsDone, 4);
    EXPECT_EQ(Rows(), 400);
}

TEST_F(MainWindowTest, DestroyingTheWindowReleasesTheImageListsItMade) {
    OpenOn("cache_ten.db");
    // The bitmaps the toolbar's and the header's image lists keep their images in.
    auto bitmapOf = [](LRESULT list) {
        IMAGEINFO info{};
        return list && ImageList_GetImageInfo(reinterpret_cast<HIMAGELIST>(list), 0, &info) ? info.hbmImage
                                                                                              : HBITMAP(nullptr);
    };
    HBITMAP buttons = bitmapOf(SendMessageW(main->toolbar, TB_GETIMAGELIST, 0, 0));
    HBITMAP arrows = bitmapOf(SendMessageW(ListView_GetHeader(List()), HDM_GETIMAGELIST, 0, 0));
    ASSERT_EQ(GetObjectType(buttons), DWORD(OBJ_BITMAP));
    ASSERT_EQ(GetObjectType(arrows), DWORD(OBJ_BITMAP));
    DestroyWindow(main->window);
    EXPECT_EQ(GetObjectType(buttons), 0u);
    EXPECT_EQ(GetObjectType(arrows), 0u);
}

// ---------------------------------------------------------------- the end of the run

TEST_F(MainWindowTest, ClosingSavesWindowColumnsAndSortAndDeletesTheReport) {
    OpenOn("cache_ten.db", "Sort=4099\r\n");
    testsupport::WriteFileBytes(std::filesystem::path(reinterpret_cast<const wchar_t*>(main->reportPath)), "<html>");
    DestroyWindow(main->window);
    EXPECT_TRUE(QuitPosted());
    EXPECT_FALSE(platform::PathExists(main->reportPath));
    const std::string saved = ReadFileBytes(folder / "drovemark.cfg");
    for (const char16_t* key : {u"WinPos=2C 00 00 00", u"Columns=78 00 00 00", u"Sort=4099", u"ShowGridLines=0"})
        EXPECT_NE(saved.find(testsupport::Utf16Bytes(key)), std::string::npos) << std::string(key, key + 6);
}

TEST_F(MainWindowTest, TheEndOfTheSessionSavesOnceAndALaterDestroyKeepsThatSave) {
    OpenOn("cache_ten.db");
    EXPECT_NE(SendMessageW(main->window, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(QuitPosted());
    const std::string first = ReadFileBytes(folder / "drovemark.cfg");
    ASSERT_NE(first.find(testsupport::Utf16Bytes(u"ShowGridLines=0")), std::string::npos);
    // The window is still there until the loop ends; its rows still answer.
    EXPECT_EQ(Rows(), 10);
    app->options.showGridLines = 1;
    DestroyWindow(main->window);
    EXPECT_EQ(main->endCalls, 2);
    EXPECT_EQ(ReadFileBytes(folder / "drovemark.cfg"), first);
}

TEST_F(MainWindowTest, NoSaveLoadReadsAndWritesNoSettings) {
    const std::u16string path = CopyFixture("cache_ten.db");
    Open(u"/nosaveload /loadfile \"" + path + u"\"", "ShowGridLines=1\r\nSort=4099\r\n");
    EXPECT_EQ(app->options.showGridLines, 0);
    EXPECT_EQ(app->list.sortKey, 0);
    RECT r;
    GetWindowRect(main->window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    std::filesystem::remove(folder / "drovemark.cfg");
    DestroyWindow(main->window);
    EXPECT_FALSE(std::filesystem::exists(folder / "drovemark.cfg"));
}

// ---------------------------------------------------------------- long paths

TEST_F(MainWindowTest, AFileOfALongPathDroppedIsLoadedWholeNotTheDecoyAtItsCut) {
    OpenOn("cache_ten.db");
    const testsupport::CutPath path = testsupport::LongPathWithDecoy(folder.path());
    std::filesystem::copy_file(testsupport::FixturePath("cache_rows.db"), path.full);   // 3 rows
    std::filesystem::copy_file(testsupport::FixturePath("cache_many.db"), path.decoy);  // 400 rows
    PostMessageW(main->window, WM_DROPFILES, WPARAM(MakeDrop(testsupport::ToWide(path.full))), 0);
    ASSERT_TRUE(WaitForLoads(2));
    EXPECT_EQ(std::u16string(app->options.cacheDbFilename), testsupport::ToWide(path.full));
    EXPECT_EQ(Rows(), 3);
}

namespace {
std::vector<std::u16string>& MessagesShown() {
    static std::vector<std::u16string> shown;
    return shown;
}
void NoteMessage(std::u16string_view message, std::u16string_view, platform::WindowHandle) {
    MessagesShown().emplace_back(message);
}
}  // namespace

TEST_F(MainWindowTest, SettingsTheSystemCannotKeepAreSaidToBeLostAndNeitherReadNorWritten) {
    // Windows' profile functions take no settings file of 260 characters or more.
    const testsupport::CutPath path = testsupport::LongPathWithDecoy(folder.path(), ".cfg");
    const std::string saved = "[General]\r\nShowGridLines=1\r\n";
    testsupport::WriteFileBytes(path.full, saved);
    SetConfigFilePathForTest(testsupport::ToWide(path.full));
    MessagesShown().clear();
    const auto previous = platform::SetErrorMessageSinkForTest(&NoteMessage);
    OpenOn("cache_ten.db");
    platform::SetErrorMessageSinkForTest(previous);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_NE(MessagesShown()[0].find(u"The settings file \"" + testsupport::ToWide(path.full) + u"\" cannot be used"),
              std::u16string::npos);
    EXPECT_EQ(app->noSaveLoad, 1);
    EXPECT_EQ(app->options.showGridLines, 0);
    DestroyWindow(main->window);
    EXPECT_EQ(ReadFileBytes(path.full), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.full.parent_path()),
                            std::filesystem::directory_iterator()),
              1);   // no decoy, no save beside it
}
