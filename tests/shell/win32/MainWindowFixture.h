#pragma once
// The main window in a test: a copy of a cache database and the settings
// file in a scratch folder, the run's state on a command line that names the
// copy, and helpers that read what the window shows.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/MessagePump.h"
#include "platform/win32/WideCast.h"
#include "settings/ConfigStore.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/win32/MainWindow.h"
#include "support/TestFiles.h"
#include "support/win32/GuiTestSupport.h"

namespace windowtest {

// The main window, noting how its run ends.
class RecordingWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    void OnDestroy() override {
        ++endCalls;
        loadingStateAtEnd = load.Running() ? 1 : 0;
        MainWindow::OnDestroy();
    }
    int endCalls = 0;
    int loadingStateAtEnd = -1;
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, 0xFF};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        settings = testsupport::ToWide(folder / "drovemark.cfg");
        SetConfigFilePathForTest(settings);
        platform::SetPumpIntervalForTest(0);   // a load looks at its messages after every row
    }
    void TearDown() override {
        platform::SetBetweenRowsHook(nullptr, nullptr);
        platform::SetPumpIntervalForTest(-1);
        if (main && main->window && IsWindow(main->window)) DestroyWindow(main->window);
        main.reset();
        app.reset();
        SetConfigFilePathForTest(u"");
    }

    // Copies fixture `name` into the scratch folder; its path there.
    std::u16string CopyFixture(const std::string& name) {
        std::filesystem::copy_file(testsupport::FixturePath(name), folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return testsupport::ToWide(folder / name);
    }
    // The real cache database, copied (the shared file itself is never opened).
    std::u16string CopyRealDatabase() {
        std::filesystem::copy_file(testsupport::SharedPath("fixtures/real/mackeeper_cache.db"), folder / "Cache.db",
                                   std::filesystem::copy_options::overwrite_existing);
        return testsupport::ToWide(folder / "Cache.db");
    }

    // Creates the window on `arguments` (the settings file holds `settingsText`
    // when given) and waits until its first load has ended.
    void Open(const std::u16string& arguments, const std::string& settingsText = "", bool show = false) {
        if (!settingsText.empty()) testsupport::WriteFileBytes(folder / "drovemark.cfg", "[General]\r\n" + settingsText);
        line.Parse(arguments);
        app = std::make_unique<AppState>(line);
        main = std::make_unique<RecordingWindow>(*app);
        ASSERT_TRUE(main->Create());
        if (show) ShowWindow(main->window, SW_SHOW);
        ASSERT_TRUE(WaitForLoads(1));
    }
    // Opens the window on a copy of fixture `name`, or the real database for "real".
    void OpenOn(const std::string& name, const std::string& settingsText = "", bool show = false) {
        const std::u16string path = name == "real" ? CopyRealDatabase() : CopyFixture(name);
        Open(u"/loadfile \"" + path + u"\"", settingsText, show);
    }
    // Dispatches this thread's messages until `done` holds or the wait limit
    // passes; notes a quit message instead of losing it.
    bool Pump(const std::function<bool()>& done, DWORD ms = guitest::kWaitLimitMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms) return false;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quitSeen = true;
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }
    bool WaitForLoads(int count) {
        return Pump([&] { return main->loadsDone >= count && !main->load.Running(); });
    }
    // Dispatches whatever is waiting (posted messages the window sent itself).
    void Settle() {
        Pump([] { return false; }, 100);
    }
    // Whether the run's end posted its quit message.
    bool QuitPosted() {
        MSG msg;
        return quitSeen || PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    }

    HWND List() const { return main->listView; }
    int Rows() const { return int(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    int Selected() const { return int(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0)); }
    std::u16string Cell(int row, int column) const {
        wchar_t text[1024] = L"";
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = text;
        cell.cchTextMax = 1024;
        SendMessageW(List(), LVM_GETITEMTEXTW, row, LPARAM(&cell));
        return U(text);
    }
    std::u16string StatusText() const {
        wchar_t text[300] = L"";
        SendMessageW(main->statusBar, SB_GETTEXTW, 0, LPARAM(text));
        return U(text);
    }
    std::u16string Title() const { return guitest::WindowText(main->window); }
    // Whether `id` is enabled in the pop-up at `position` of the window's menu bar.
    bool MenuEnabled(int position, int id) const {
        const UINT state = GetMenuState(GetSubMenu(GetMenu(main->window), position), UINT(id), MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    }
    bool MenuChecked(int position, int id) const {
        return (GetMenuState(GetSubMenu(GetMenu(main->window), position), UINT(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    bool ButtonEnabled(int id) const { return SendMessageW(main->toolbar, TB_ISBUTTONENABLED, id, 0) != 0; }
    void SelectRows(std::initializer_list<int> rows) {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
        for (int row : rows) ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
        Settle();   // the coalesced selection message
    }
    void Command(int id) { SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    testsupport::ScratchFolder folder;
    std::u16string settings;
    CommandLine line;
    std::unique_ptr<AppState> app;
    std::unique_ptr<RecordingWindow> main;
    bool quitSeen = false;
};

// Runs `action` once, from the scan's between-rows hook, when `row` rows of
// the running load have been read: a message that arrives in the middle of a load.
class DuringLoad {
public:
    DuringLoad(MainWindow& window, int row, std::function<void()> action)
        : window_(window), row_(row), action_(std::move(action)) {
        platform::SetBetweenRowsHook(&DuringLoad::Hook, this);
    }
    ~DuringLoad() { platform::SetBetweenRowsHook(nullptr, nullptr); }
    bool fired = false;
    int loadingStateThen = -1;
    std::map<int, int> mostRowsOfLoad;   // the most records each load had read, by its number (from 0)
    std::map<int, std::set<std::u16string>> pathsOfLoad;   // the database paths the options held during each load

private:
    static void Hook(void* context) {
        auto* self = static_cast<DuringLoad*>(context);
        int& most = self->mostRowsOfLoad[self->window_.loadsDone];
        if (self->window_.app.list.itemCount > most) most = self->window_.app.list.itemCount;
        self->pathsOfLoad[self->window_.loadsDone].insert(self->window_.app.options.cacheDbFilename);
        if (self->fired || self->window_.app.list.itemCount < self->row_) return;
        self->fired = true;
        self->loadingStateThen = self->window_.load.Running() ? 1 : 0;
        self->action_();
    }
    MainWindow& window_;
    int row_;
    std::function<void()> action_;
};

}  // namespace windowtest
