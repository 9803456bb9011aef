#include "shell/win32/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "cache/CacheDatabase.h"
#include "crash/win32/ExceptionGuard.h"
#include "i18n/win32/MenuTranslation.h"
#include "platform/ErrorText.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "platform/WaitCursor.h"
#include "platform/win32/WideCast.h"
#include "resources/ProgramVersion.h"
#include "resources/resource.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"
#include "shell/SettingsExchange.h"
#include "shell/win32/CommandTable.h"
#include "shell/win32/MessageLoop.h"
#include "shell/win32/ReportCommands.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/WindowUtilities.h"
#include "window/win32/WindowProcedures.h"

namespace {

constexpr int kLinkFontHeight = 14;
constexpr int kStatusPartRight[2] = {300, 1024};   // right edges of the status bar's parts, at 96 DPI
constexpr int kWindowWidth = 640, kWindowHeight = 480;
constexpr int kListWidth = 400, kListHeight = 200;
constexpr int kToolbarImagePixels = TOOLBAR_IMAGE_SIZE;
constexpr int kTitleChars = 1024;
constexpr int kToolTipChars = 80;
constexpr int kLinkMargin = 5;   // left of the link caption, at 96 DPI
// The status bar's note after a load that a fault cut short.
constexpr char16_t kLoadFaultNote[] = u"the load was cut short by a fault";

bool BeginsWithProgramName(const wchar_t* title) {
    if (!title) return false;
    const std::u16string_view text(U(title));
    return text.size() >= 9 && platform::EqualsIgnoreAsciiCase(text.substr(0, 9), kProgramName);
}

// The folder of the HTML report, worked out once per process: the program's
// folder, or the user's temporary folder when that one is read-only.
const std::u16string& ReportFolder() {
    static std::u16string folder;
    static bool known = false;
    if (known) return folder;
    known = true;
    // The report is opened with the shell, which takes no path of MAX_PATH
    // characters or more: a folder that would make one is passed over.
    constexpr std::size_t kReportName = 12;   // "\\report.html"
    std::u16string program = platform::ProgramPath();
    const std::size_t slash = program.rfind(u'\\');
    if (slash != std::u16string::npos && slash + kReportName < std::size_t(limits::kShortPathChars)) {
        program.resize(slash);
        const DWORD attributes = GetFileAttributesW(W(program.c_str()));
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY)) {
            folder = program;
            return folder;
        }
    }
    wchar_t temp[MAX_PATH] = L"";
    const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
    if (tempLength > 0 && tempLength + kReportName < MAX_PATH) folder = U(temp);
    return folder;
}

// The loading mode for as long as the scope lasts: it ends on every way out
// of a load, also when a C++ exception (a failed allocation) unwinds it. A
// processor fault unwinds the frames without running destructors
// (crash/win32/ExceptionGuard.h): ReloadList catches those of the load
// around the load itself.
class LoadingModeScope {
public:
    explicit LoadingModeScope(MainWindow& window) : window_(window) { window_.EnterLoadingMode(); }
    ~LoadingModeScope() { window_.LeaveLoadingMode(); }
    LoadingModeScope(const LoadingModeScope&) = delete;
    LoadingModeScope& operator=(const LoadingModeScope&) = delete;

private:
    MainWindow& window_;
};

// The window's load: the scan's entries go to the list, and the scan stops
// before the next row when the load session asks for it. The sink holds the
// scan's connection, which ReloadList closes after a fault.
class WindowLoadSink : public CacheEntrySink {
public:
    WindowLoadSink(CacheItemList& list, const LoadSession& session) : list_(list), session_(session) {}
    void AddEntry(const CacheEntry& entry) override { list_.AddEntry(entry); }
    bool TableOpened() override { return list_.TableOpened(); }
    bool StopRequested() override { return session_.StopRequested(); }

private:
    CacheItemList& list_;
    const LoadSession& session_;
};

// The rows of a load are sorted looking at the window's messages between
// the sort's steps, as the scan looks between rows: the load session answers
// them, so the window stays answering until the list is shown.
class SortLooksAtMessages : public ListProgress {
public:
    void ItemsLoaded(std::int32_t) override {}
    void ItemsWritten(std::int32_t, std::int32_t) override {}
    void Working() override { platform::PumpWhenDue(); }
};

}  // namespace

MainWindow::MainWindow(AppState& state) : app(state) {
    layoutReady = 0;
    linkFont = CreateBoldFont(u"Arial", ScaleForWindow(nullptr, kLinkFontHeight), false);
    DescrambleText(StoredLinkCaption(), linkCaption);
    platform::CopyCut(kProgramName, reinterpret_cast<char16_t*>(className), limits::kClassNameChars);
    icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP));
}

MainWindow::~MainWindow() {
    if (linkFont) DeleteObject(linkFont);
    if (contextMenu) DestroyMenu(contextMenu);
    // The menu on the window goes with the window; the other one is ours.
    HMENU shown = window && IsWindow(window) ? GetMenu(window) : nullptr;
    for (HMENU menu : {mainMenu, stopMenu})
        if (menu && menu != shown && IsMenu(menu)) DestroyMenu(menu);
    if (app.window == window) app.window = nullptr;
}

bool MainWindow::Create() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = SharedWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // The size is given for 96 DPI; the window takes the screen's DPI.
    const int width = ScaleForWindow(nullptr, kWindowWidth);
    const int height = ScaleForWindow(nullptr, kWindowHeight);
    HWND created = CreateWindowExW(0, className, W(kProgramName), WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), this);
    return created != nullptr;
}

// ---------------------------------------------------------------- creation

void MainWindow::OnCreate() {
    app.window = window;
    mainMenu = LoadTranslatedMenu(IDR_MAIN_MENU);
    stopMenu = LoadTranslatedMenu(IDR_STOP_MENU);
    SetMenu(window, mainMenu);

    statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                                reinterpret_cast<HMENU>(INT_PTR(IDC_STATUS_BAR)), GetModuleHandleW(nullptr), nullptr);
    int wholeWidth = -1;
    SendMessageW(statusBar, SB_SETPARTS, 1, LPARAM(&wholeWidth));

    CreateToolbar();

    listView = CreateWindowExW(0, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                                   LVS_ALIGNLEFT | LVS_OWNERDATA,
                               0, 0, ScaleForWindow(window, kListWidth), ScaleForWindow(window, kListHeight), window,
                               reinterpret_cast<HMENU>(INT_PTR(IDC_LIST_VIEW)), GetModuleHandleW(nullptr), nullptr);
    app.list.Initialize();
    listControl.useSystemImageList = true;
    listControl.Attach(app.list, listView, statusBar);
    listControl.InsertColumns();
    listControl.CreateImageLists();

    detailsPane.Create(window);

    contextMenu = LoadTranslatedMenu(IDR_CONTEXT_MENU);
    app.noSaveLoad = app.commandLine.Find(u"/nosaveload") >= 0 ? 1 : 0;
    // Settings the system cannot keep are said to be lost, not lost unseen:
    // the run then keeps none, as with "/nosaveload".
    bool settingsRefused = false;
    const std::u16string unreachable = UnreachableProfileFiles(app.noSaveLoad == 0, &settingsRefused);
    if (!unreachable.empty()) {
        platform::ShowErrorMessage(unreachable, kProgramName, window);
        if (settingsRefused) app.noSaveLoad = 1;
    }
    ExchangeConfiguration(app, 0);
    detailsPane.SetVisible(app.options.showDetailsPane != 0);
    ChooseCacheFile(app);
    listControl.Focus();

    const std::u16string& folder = ReportFolder();
    reportPath[0] = 0;
    if (!folder.empty()) {
        std::u16string path = folder;
        if (path.back() != u'\\') path += u'\\';
        path += u"report.html";
        platform::CopyWhole(path, reportPath, limits::kShortPathChars);
    }

    listControl.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP, true);
    listControl.ApplyViewOptions(app.options);
    findMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    UpdateCommandStates(nullptr);

    int parts[2] = {ScaleForWindow(window, kStatusPartRight[0]), ScaleForWindow(window, kStatusPartRight[1])};
    SendMessageW(statusBar, SB_SETPARTS, 2, LPARAM(parts));
    SendMessageW(statusBar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0);

    PostMessageW(window, app.options.cacheDbFilename[0] ? UM_RELOAD : UM_SHOW_ADVANCED, 0, 0);
    DragAcceptFiles(window, TRUE);
}

void MainWindow::CreateToolbar() {
    // The strip's nine images are drawn for 16 x 16 pixels and stretched to
    // the window's DPI; the 3-D greys become the system's colours, and the
    // background the button face, which the image list leaves transparent.
    const int size = ScaleForWindow(window, kToolbarImagePixels);
    // The strip is loaded at that size for this window alone (a shared image
    // keeps the size it was first loaded at); the image list copies it.
    auto strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR), IMAGE_BITMAP,
                                                 size * TOOLBAR_IMAGE_COUNT, size,
                                                 LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS));
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, TOOLBAR_IMAGE_COUNT, 0);
    if (images && strip) ImageList_AddMasked(images, strip, GetSysColor(COLOR_3DFACE));
    if (strip) DeleteObject(strip);
    toolbarImages = images;

    toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, window,
                              reinterpret_cast<HMENU>(INT_PTR(IDC_TOOLBAR)), GetModuleHandleW(nullptr), nullptr);
    if (!toolbar) return;
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, LPARAM(images));
    // The command table's buttons, in its order, each after its separator.
    std::vector<TBBUTTON> buttons;
    for (std::int32_t i = 0; i < kCommandCount; ++i) {
        const Command& command = kCommands[i];
        if (command.toolbarImage < 0) continue;
        TBBUTTON button{};
        button.fsState = TBSTATE_ENABLED;
        if (command.separatorBefore) {
            button.fsStyle = BTNS_SEP;
            buttons.push_back(button);
        }
        button.iBitmap = command.toolbarImage;
        button.idCommand = command.id;
        button.fsStyle = BTNS_BUTTON;
        buttons.push_back(button);
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), LPARAM(buttons.data()));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
}

// ---------------------------------------------------------------- layout

void MainWindow::OnSize() {
    if (!layoutReady) return;
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    RECT r;
    GetWindowRect(toolbar, &r);
    const int toolbarHeight = r.bottom - r.top + 1;
    GetWindowRect(statusBar, &r);
    const int statusHeight = r.bottom - r.top + 1;
    // With the details pane, the list keeps the upper half and the pane takes the lower.
    const int between = height - toolbarHeight - statusHeight;
    const int listHeight = detailsPane.visible() ? between / 2 : between;
    HDWP moves = BeginDeferWindowPos(3);
    if (moves) moves = DeferWindowPos(moves, toolbar, nullptr, 0, 0, width, toolbarHeight, SWP_NOZORDER);
    if (moves) moves = DeferWindowPos(moves, statusBar, nullptr, 0, 0, width, statusHeight, SWP_NOZORDER | SWP_NOMOVE);
    if (moves) moves = DeferWindowPos(moves, listView, nullptr, 0, toolbarHeight, width, listHeight, SWP_NOZORDER);
    if (moves) EndDeferWindowPos(moves);
    detailsPane.Layout(RECT{0, toolbarHeight + listHeight, width, toolbarHeight + between});
}

// ---------------------------------------------------------------- messages

LRESULT MainWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // During a load the session looks first: what it takes waits for the
    // load's end, stops it or is dropped.
    if (load.Filter(message, wParam, lParam)) return 0;

    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_ACTIVE) PostMessageW(window, UM_FOCUS_LIST, 0, 0);
            break;
        case WM_ENABLE:
            // A modal command (its dialog disables the window) holds the list:
            // Find Next waits with it. Held commands that waited for a dialog
            // other than their own go on when it has ended (a held command's
            // own asks for the next one itself, after what it posted).
            EnableFindDialog();
            if (wParam && !load.RunningHeld() && load.HasHeld()) PostMessageW(window, UM_RUN_HELD, 0, 0);
            break;
        case WM_DESTROY:
            // The image lists the window made; the controls do not release them.
            if (toolbar) SendMessageW(toolbar, TB_SETIMAGELIST, 0, 0);
            if (toolbarImages) ImageList_Destroy(toolbarImages);
            toolbarImages = nullptr;
            listControl.ReleaseImageLists();
            break;
        case WM_SETTEXT:
            if (!BeginsWithProgramName(reinterpret_cast<const wchar_t*>(lParam))) return 0;
            break;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == statusBar && statusBar) {
                SetCursor(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDCUR_HAND)));
                return 1;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->hwndItem == statusBar && statusBar) DrawLinkCaption(*item);
            break;
        }
        case WM_CONTEXTMENU:
            // Handled here: the default procedure would open the system menu
            // for a point on the caption.
            if (reinterpret_cast<HWND>(wParam) == listView && listView) {
                ShowContextMenu();
                return 0;
            }
            break;
        case WM_DROPFILES:
            TakeDroppedFile(reinterpret_cast<HDROP>(wParam));
            return 0;
        case UM_SELECTION_CHANGED:
            statusUpdatePending = 0;
            if (load.Running()) return 0;   // the load ends with its own status text
            ShowListStatus();
            UpdateCommandStates(nullptr);
            break;
        case UM_RELOAD:
            ReloadList();
            UpdateCommandStates(nullptr);
            break;
        case UM_SHOW_ADVANCED:
            AdvancedOptions();
            break;
        case UM_FOCUS_LIST:
            listControl.Focus();
            break;
        case UM_RUN_HELD:
            RunNextHeld();
            break;
        case WM_TIMER:
            if (wParam == DetailsPane::kTimerId) {
                KillTimer(window, DetailsPane::kTimerId);
                ShowFocusedDetails();
                return 0;
            }
            break;
    }

    // The find dialog's requests.
    if (findMessage != 0 && message == findMessage && lParam) {
        const auto* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
        if (request->Flags & FR_FINDNEXT) {
            // Not while a load or a modal command holds the list (the dialog is
            // disabled then; a request that comes anyway is dropped).
            if (!load.Running() && IsWindowEnabled(window)) app.list.FindNext(finder.Query());
        } else if (request->Flags & FR_DIALOGTERM) {
            findDialog = nullptr;
            listControl.Focus();
        }
    }
    return Dispatch(message, wParam, lParam);
}

void MainWindow::TakeDroppedFile(HDROP drop) {
    // The name's length first: a dropped file of any path comes whole.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name(std::size_t(length) + 1, L'\0');
    if (length == 0 || DragQueryFileW(drop, 0, name.data(), length + 1) != length) name.assign(1, L'\0');
    DragFinish(drop);
    if (load.Running()) {
        if (name[0]) load.HoldReload(U(name.c_str()));   // the last drop wins
        return;
    }
    platform::CopyWhole(U(name.c_str()), app.options.cacheDbFilename, limits::kPathChars);
    PostMessageW(window, UM_RELOAD, 0, 0);
}

void MainWindow::DrawLinkCaption(const DRAWITEMSTRUCT& item) {
    RECT area = item.rcItem;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 255));
    HGDIOBJ previous = SelectObject(item.hDC, linkFont);
    DRAWTEXTPARAMS margins{};
    margins.cbSize = sizeof margins;
    margins.iLeftMargin = ScaleForWindow(window, kLinkMargin);
    std::wstring text = WZ(linkCaption);
    DrawTextExW(item.hDC, &text[0], int(text.size()), &area, DT_VCENTER | DT_SINGLELINE, &margins);
    SelectObject(item.hDC, previous);
}

LRESULT MainWindow::OnNotify(WPARAM, NMHDR* header) {
    if (!header) return 0;
    if (header->hwndFrom == statusBar && header->code == UINT(NM_CLICK)) {
        const auto* mouse = reinterpret_cast<const NMMOUSE*>(header);
        if (mouse->dwItemSpec != 1) return 0;
        std::u16string target;
        DescrambleText(StoredLinkTarget(), target);
        if (target.size() > 255) target.resize(255);
        shellOpener(window, target.c_str());
        return 0;
    }
    if (header->code == UINT(TTN_GETDISPINFOW) && toolbar &&
        header->hwndFrom == reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0))) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->hinst = nullptr;
        info->szText[0] = 0;
        GetMenuStringW(mainMenu, UINT(header->idFrom), info->szText, kToolTipChars - 1, MF_BYCOMMAND);
        info->lpszText = info->szText;
        return 0;
    }
    // The list's questions (its cells, the row typed to) are answered also
    // during a load; the user's changes of the rows' states are noted in the list.
    LRESULT answer = 0;
    if (listControl.HandleNotification(header, answer)) return answer;
    if (header->hwndFrom != listView || load.Running()) return 0;
    switch (header->code) {
        case UINT(NM_DBLCLK):
            Properties();
            break;
        case UINT(LVN_COLUMNCLICK):
            app.list.SortList(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem, false);
            break;
        case UINT(LVN_ITEMCHANGED): {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if ((change->uOldState ^ change->uNewState) & LVIS_FOCUSED) detailsPane.FocusMoved();
            if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && statusUpdatePending == 0) {
                statusUpdatePending = 1;
                PostMessageW(window, UM_SELECTION_CHANGED, 0, 0);
            }
            break;
        }
        case UINT(LVN_ODSTATECHANGED): {   // a range of rows at once (Shift+click)
            const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
            if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && statusUpdatePending == 0) {
                statusUpdatePending = 1;
                PostMessageW(window, UM_SELECTION_CHANGED, 0, 0);
            }
            break;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- loading

std::u16string MainWindow::TitleText() const {
    if (!app.options.cacheDbFilename[0]) return kProgramName;
    std::u16string title = kProgramName;
    title += u"  -  ";
    title += app.options.cacheDbFilename;
    if (title.size() > std::size_t(kTitleChars - 1)) title.resize(kTitleChars - 1);
    return title;
}

void MainWindow::ShowListStatus() {
    app.list.UpdateStatusText(app.list.LoadNote());
}

void MainWindow::EnterLoadingMode() {
    EnableWindow(toolbar, FALSE);
    EnableWindow(listView, FALSE);
    SetMenu(window, stopMenu);
    load.Begin();
    EnableFindDialog();
    // The buttons of commands that need rows look as disabled as they are.
    UpdateCommandStates(nullptr);
    // The disabled list cannot hold the focus: the window takes it, so that
    // Escape reaches the stop check.
    SetFocus(window);
}

void MainWindow::LeaveLoadingMode() {
    EnableWindow(toolbar, TRUE);
    EnableWindow(listView, TRUE);
    SetMenu(window, mainMenu);
    load.End();
    EnableFindDialog();
}

void MainWindow::EnableFindDialog() {
    if (findDialog && IsWindow(findDialog)) EnableWindow(findDialog, !load.Running() && IsWindowEnabled(window));
}

void MainWindow::ReloadList() {
    CacheItemList& list = app.list;
    detailsPane.Reset();   // its rows are going, and the database may be another
    {
        LoadingModeScope loading(*this);
        // The old rows go before repainting is turned off, so the list shows
        // empty while it loads rather than rows that are no longer there.
        list.DeleteAllRows();
        UpdateWindow(listView);
        listControl.SetRedraw(false);
        void* cursor = platform::ShowWaitCursor();
        list.itemCount = 0;
        // The load, and then showing its rows, each inside the exception
        // guard: after a fault and Continue the window goes on here. The
        // scan's frames are gone, so its database is closed here; the rows
        // read before the fault are shown.
        WindowLoadSink sink(list, load);
        auto scan = [&list, &sink] { list.LoadItemsThrough(sink); };
        if (!GuardedCall(window, scan)) {
            sink.CloseScan();
            list.scanProblem = kLoadFaultNote;
        }
        if (!ended) {
            auto show = [this, &list] {
                list.SyncRows(true);
                ShowListStatus();
            };
            SortLooksAtMessages looks;
            list.progress = &looks;
            GuardedCall(window, show);
            list.progress = nullptr;
        }
        platform::RestoreCursor(cursor);
        listControl.Focus();
        listControl.SetRedraw(true);
        const std::u16string title = TitleText();
        SetWindowTextW(window, W(title.c_str()));
    }
    ++loadsDone;
    detailsPane.FocusMoved();   // the first row of the new load
    RunWhatWaited();
}

void MainWindow::ShowFocusedDetails() {
    if (!detailsPane.visible() || load.Running() || ended) return;
    EntryRecord record;
    const ListItem* item = app.list.ItemAtRow(app.list.FocusedRow());
    const bool found = item && app.list.EntryRecordOf(item, record);
    detailsPane.ShowEntry(app.options.cacheDbFilename, found ? &record : nullptr, &app.list);
}

void MainWindow::RunWhatWaited() {
    if (ended) {   // the run is over: nothing more is done
        load.ClearHeld();
        return;
    }
    if (load.TakeCloseAfterLoad()) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return;
    }
    if (load.HasHeld()) PostMessageW(window, UM_RUN_HELD, 0, 0);
}

void MainWindow::RunNextHeld() {
    // One at a time: a request that arrives while a held command still runs
    // (inside its dialog's loop), while a load runs or while a modal dialog
    // disables the window waits; the end of each asks again.
    if (ended || !IsWindowEnabled(window)) return;
    HeldCommand next;
    if (!load.TakeNextHeld(next)) return;
    if (next.reload) {
        if (!next.path.empty()) platform::CopyWhole(next.path, app.options.cacheDbFilename, limits::kPathChars);
        SendMessageW(window, UM_RELOAD, 0, 0);
    } else {
        SendMessageW(window, next.message, next.wParam, next.lParam);
    }
    load.HeldDone();
    if (load.HasHeld()) PostMessageW(window, UM_RUN_HELD, 0, 0);
}

// ---------------------------------------------------------------- the end

void MainWindow::OnDestroy() {
    // Once per run: a WM_DESTROY after the end of the session, or the other
    // way round, must not save settings over the ones the first end saved.
    if (ended) return;
    ended = 1;
    load.RequestStop();
    if (reportPath[0]) DeleteFileW(W(reportPath));
    ExchangeConfiguration(app, 1);
    // The item list is released when the message loop has ended: until the
    // quit message is taken, the window may still be asked to paint its rows.
    PostQuitMessage(0);
}
