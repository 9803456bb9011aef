// The advanced options dialog: the path and the remember flag in and out,
// Default and Browse, resizing, and, through the main window, what OK and
// Cancel do (also when the dialog opens by itself at start-up), the
// remembered path in the settings file, and the status bar's reason when the
// chosen file could not be read.

#include "shell/win32/MainWindowFixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Text.h"
#include "resources/resource.h"
#include "shell/win32/AdvancedOptionsDialog.h"
#include "support/win32/FileDialogFields.h"

using namespace windowtest;
using guitest::ChildRect;
using guitest::Checked;
using guitest::Click;
using guitest::WhenShown;
using guitest::WindowText;

namespace {

// What the file chooser was asked, and what it answers.
struct ChooserCall {
    HWND owner = nullptr;
    std::u16string initialPath, filter, title;
};
// Every call the dialog made to the chooser, in order.
std::vector<ChooserCall>& ChooserCalls() {
    static std::vector<ChooserCall> calls;
    return calls;
}
std::u16string& ChooserAnswer() {   // empty: the user cancels
    static std::u16string answer;
    return answer;
}
// Stands in for AdvancedOptionsDialog::fileChooser: records what it was asked, then cancels on an
// empty answer or writes the answer into `path` with its terminating zero, as a chosen file would.
bool FakeChooseFile(HWND owner, char16_t* path, const char16_t* filter, const char16_t* title) {
    ChooserCall call;
    call.owner = owner;
    call.initialPath = path;
    // A filter list ends with an empty entry and a zero; keep it whole.
    const char16_t* end = filter;
    while (end[0] || end[1]) ++end;
    // The loop stops at the last entry's terminating zero, where the next character is zero too;
    // end + 3 keeps that zero and the two after it, so the copy can be compared with FilterListOf.
    call.filter.assign(filter, end + 3);
    call.title = title;
    ChooserCalls().push_back(call);
    if (ChooserAnswer().empty()) return false;
    ChooserAnswer().copy(path, ChooserAnswer().size());
    path[ChooserAnswer().size()] = 0;
    return true;
}

std::u16string PathField(HWND dialog) { return WindowText(GetDlgItem(dialog, IDC_ADV_PATH)); }

// Found by caption: when the main window opens the dialog, the test holds no dialog object.
HWND FindAdvancedOptions() {
    const std::vector<HWND> found = guitest::ThreadDialogs(L"Advanced Options");
    return found.empty() ? nullptr : found.front();
}

// Keeps the file chooser and the default location under the test's control:
// the default location is an empty scratch folder unless a test puts a
// database there.
class Isolation {
public:
    Isolation() {
        ChooserCalls().clear();
        ChooserAnswer().clear();
        previousChooser_ = AdvancedOptionsDialog::fileChooser;
        // The previous chooser is kept so the destructor can restore it.
        AdvancedOptionsDialog::fileChooser = &FakeChooseFile;
        // Points the local application data folder at the scratch folder, so the dialog's default
        // location lies inside it.
        platform::SetLocalAppDataFolderForTest(testsupport::ToWide(localAppData.path()).c_str());
    }
    ~Isolation() {
        // Undone in the reverse order of the constructor.
        platform::SetLocalAppDataFolderForTest(nullptr);
        AdvancedOptionsDialog::fileChooser = previousChooser_;
    }
    // Puts a file where the default location is looked for; its path.
    std::u16string MakeDefaultDatabase() {
        const auto folder = localAppData / "Apple Computer" / "Safari";
        std::filesystem::create_directories(folder);
        // An empty file is enough: the Default button only needs the file to be there.
        testsupport::WriteFileBytes(folder / "Cache.db", "");
        return testsupport::ToWide(folder / "Cache.db");
    }
    testsupport::ScratchFolder localAppData;

private:
    AdvancedOptionsDialog::FileChooser previousChooser_ = nullptr;
};

// Runs the dialog on its own (no main window) over `options`; `act` works on
// it once it shows and ends it. DoModal's result.
bool RunDialog(AdvancedOptionsDialog& d, const std::function<void(HWND)>& act) {
    guitest::Watchdog watchdog;
    bool acted = false;
    WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
        acted = true;
        act(dialog);
    });
    // True when the dialog ended with OK.
    const bool ok = d.DoModal(nullptr);
    EXPECT_TRUE(acted);
    return ok;
}

class AdvancedOptionsWindowTest : public MainWindowTest {
protected:
    // The Advanced Options command; `act` works on the dialog once it shows and ends it.
    void RunAdvancedOptions(const std::function<void(HWND)>& act) {
        guitest::Watchdog watchdog;
        bool acted = false;
        WhenShown(FindAdvancedOptions, [&](HWND dialog) {
            acted = true;
            act(dialog);
        });
        // The command runs the dialog through the main window; `act`, hooked up beforehand, ends
        // it.
        Command(IDM_ADVANCED_OPTIONS);
        EXPECT_TRUE(acted);
    }
    // Types `path` into the dialog, sets the remember box, and confirms.
    void ChooseThroughDialog(const std::u16string& path, bool remember = false) {
        RunAdvancedOptions([&](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_ADV_PATH, W(path.c_str()));
            // Set with BM_SETCHECK rather than a click, so the box ends in the given state
            // whatever it showed.
            SendDlgItemMessageW(dialog, IDC_ADV_REMEMBER, BM_SETCHECK, remember ? BST_CHECKED : BST_UNCHECKED, 0);
            Click(dialog, IDOK);
        });
    }
    std::u16string SettingsValue(const wchar_t* key) const {
        wchar_t value[400] = L"";
        GetPrivateProfileStringW(L"General", key, L"<none>", value, 400, W(settings.c_str()));
        return U(value);
    }

    Isolation isolation;
};

}  // namespace

TEST(AdvancedOptionsDialog, ShowsTheCopyAndTakesBackWhatTheControlsShowOnlyOnOk) {
    Isolation isolation;
    struct Case {
        const char* what;
        std::int32_t remember;
        int endWith;
    } cases[] = {
        {"remembered, OK", 1, IDOK},
        {"not remembered, OK", 0, IDOK},
        {"remembered, Cancel", 1, IDCANCEL},
    };
    for (const Case& c : cases) {
        AppOptions options;
        // The dialog must show these starting values, while what is typed reaches `options` only
        // through CopyTo.
        platform::CopyCut(u"C:\\first\\Cache.db", options.cacheDbFilename, limits::kPathChars);
        options.rememberFilename = c.remember;
        AdvancedOptionsDialog d(options);
        std::u16string shownPath;
        bool shownRemember = false;
        const bool ok = RunDialog(d, [&](HWND dialog) {
            shownPath = PathField(dialog);
            shownRemember = Checked(dialog, IDC_ADV_REMEMBER);
            SetDlgItemTextW(dialog, IDC_ADV_PATH, L"D:\\typed.db");
            // A click toggles the box, so after OK the flag is expected to be 1 − remember.
            Click(dialog, IDC_ADV_REMEMBER);
            Click(dialog, c.endWith);
        });
        EXPECT_EQ(ok, c.endWith == IDOK) << c.what;
        EXPECT_EQ(shownPath, u"C:\\first\\Cache.db") << c.what;
        EXPECT_EQ(shownRemember, c.remember != 0) << c.what;
        // Called only after OK, as a caller would; after Cancel the options keep their first
        // values.
        if (ok) d.CopyTo(options);
        EXPECT_EQ(std::u16string(options.cacheDbFilename), ok ? u"D:\\typed.db" : u"C:\\first\\Cache.db") << c.what;
        EXPECT_EQ(options.rememberFilename, ok ? 1 - c.remember : c.remember) << c.what;
    }
}

TEST(AdvancedOptionsDialog, APathOfAnyLengthTheFieldTakesComesBackWhole) {
    Isolation isolation;
    // 32 767 characters: all an edit control takes by default.
    for (std::size_t length : {259u, 260u, 300u, 32767u}) {
        SCOPED_TRACE(length);
        // "D:\\" is 3 characters, so the whole path has exactly `length` characters.
        const std::u16string typed = u"D:\\" + std::u16string(length - 3, u'p');
        AppOptions options;
        AdvancedOptionsDialog d(options);
        std::u16string shown;
        ASSERT_TRUE(RunDialog(d, [&](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_ADV_PATH, reinterpret_cast<const wchar_t*>(typed.c_str()));
            shown = PathField(dialog);
            Click(dialog, IDOK);
        }));
        ASSERT_EQ(shown, typed);
        d.CopyTo(options);
        EXPECT_TRUE(options.cacheDbFilename == typed);
    }
}

TEST(AdvancedOptionsDialog, DefaultFillsTheDefaultLocationOrEmptiesTheFieldWhenNoneIsThere) {
    for (bool databaseThere : {true, false}) {
        // A new Isolation for each pass: the database made in the first pass lives in its own
        // scratch folder and is gone in the second.
        Isolation isolation;
        const std::u16string expected = databaseThere ? isolation.MakeDefaultDatabase() : u"";
        AdvancedOptionsDialog d(AppOptions{});
        // Stays so if `act` never ran.
        std::u16string shown = u"<not read>";
        RunDialog(d, [&](HWND dialog) {
            // Typed first, so a Default that finds no database must visibly empty the field rather
            // than leave it alone.
            SetDlgItemTextW(dialog, IDC_ADV_PATH, L"D:\\typed.db");
            Click(dialog, IDC_ADV_DEFAULT);
            shown = PathField(dialog);
            Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(shown, expected) << databaseThere;
    }
}

TEST(AdvancedOptionsDialog, BrowseStartsAtTheTypedPathAndFillsTheFieldOnlyWhenAFileIsChosen) {
    Isolation isolation;
    AdvancedOptionsDialog d(AppOptions{});
    HWND dialogHandle = nullptr;
    std::u16string afterCancel, afterChoice;
    RunDialog(d, [&](HWND dialog) {
        dialogHandle = dialog;
        SetDlgItemTextW(dialog, IDC_ADV_PATH, L"D:\\typed.db");
        // ChooserAnswer is still empty, so the chooser cancels and the field must keep the typed
        // path.
        Click(dialog, IDC_ADV_BROWSE);   // cancelled
        afterCancel = PathField(dialog);
        ChooserAnswer() = u"E:\\chosen\\Cache.db";
        Click(dialog, IDC_ADV_BROWSE);
        afterChoice = PathField(dialog);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(afterCancel, u"D:\\typed.db");
    EXPECT_EQ(afterChoice, u"E:\\chosen\\Cache.db");
    ASSERT_EQ(ChooserCalls().size(), 2u);
    // The first call shows what the dialog passes: itself as owner and the typed text as the
    // starting path.
    const ChooserCall& call = ChooserCalls()[0];
    EXPECT_EQ(call.owner, dialogHandle);
    EXPECT_EQ(call.initialPath, u"D:\\typed.db");
    EXPECT_EQ(call.title, u"Choose the cache database of Safari (cache.db)");
    // Strings 601 and 602 have no built-in text: each entry is its pattern in parentheses.
    EXPECT_EQ(call.filter, guitest::FilterListOf({{u" (cache.db)", u"cache.db"}, {u" (*.*)", u"*.*"}}));
}

TEST(AdvancedOptionsDialog, BrowseNamesItsFiltersInTheLanguageFilesWords) {
    Isolation isolation;
    testsupport::ScratchFolder folder;
    // Gives the two filter names the strings the dialog looks up.
    guitest::LoadLanguageText(folder, "[strings]\r\n601=Cache database\r\n602=All files\r\n");
    AdvancedOptionsDialog d(AppOptions{});
    RunDialog(d, [&](HWND dialog) {
        Click(dialog, IDC_ADV_BROWSE);
        Click(dialog, IDCANCEL);
    });
    // Unloaded before the assertions, so a failing one cannot leave the language loaded for later
    // tests.
    guitest::UnloadLanguage();
    ASSERT_EQ(ChooserCalls().size(), 1u);
    EXPECT_EQ(ChooserCalls()[0].filter,
              guitest::FilterListOf({{u"Cache database (cache.db)", u"cache.db"}, {u"All files (*.*)", u"*.*"}}));
}

TEST(AdvancedOptionsDialog, ResizingStretchesThePathMovesOkAndCancelAndStopsAtTheMinimum) {
    Isolation isolation;
    AdvancedOptionsDialog d(AppOptions{});
    const int ids[] = {IDC_ADV_PATH_LABEL, IDC_ADV_PATH, IDC_ADV_DEFAULT, IDC_ADV_BROWSE, IDC_ADV_REMEMBER, IDOK, IDCANCEL};
    std::vector<RECT> before, after;
    RECT smallest{};
    MINMAXINFO limits{};
    RunDialog(d, [&](HWND dialog) {
        for (int id : ids) before.push_back(ChildRect(dialog, id));
        RECT r;
        GetWindowRect(dialog, &r);
        // Grows the dialog by 120 in width and 40 in height.
        SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left + 120, r.bottom - r.top + 40, SWP_NOMOVE | SWP_NOZORDER);
        for (int id : ids) after.push_back(ChildRect(dialog, id));
        // Asks for a size below the minimum; the dialog must refuse to shrink past it.
        SetWindowPos(dialog, nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(dialog, &smallest);
        // Asks the dialog directly for the limits it sets on resizing.
        SendMessageW(dialog, WM_GETMINMAXINFO, 0, LPARAM(&limits));
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(after.size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const int id = ids[i];
        const RECT& b = before[i];
        const RECT& a = after[i];
        // OK and Cancel follow the bottom-right corner, only the path field widens, the other
        // controls stay put, and no height changes.
        const bool follows = id == IDOK || id == IDCANCEL;
        EXPECT_EQ(a.left, b.left + (follows ? 120 : 0)) << id;
        EXPECT_EQ(a.top, b.top + (follows ? 40 : 0)) << id;
        EXPECT_EQ(a.right - a.left, b.right - b.left + (id == IDC_ADV_PATH ? 120 : 0)) << id;
        EXPECT_EQ(a.bottom - a.top, b.bottom - b.top) << id;
    }
    // The smallest size the dialog allows, which the shrunken window must not go below.
    EXPECT_EQ(limits.ptMinTrackSize.x, 330);
    EXPECT_EQ(limits.ptMinTrackSize.y, 180);
    EXPECT_GE(smallest.right - smallest.left, 330);
    EXPECT_GE(smallest.bottom - smallest.top, 180);
}

TEST_F(AdvancedOptionsWindowTest, OkReloadsFromTheChosenPathAndCancelChangesNothing) {
    OpenOn("cache_ten.db");
    const std::u16string first = app->options.cacheDbFilename;
    // A copy of a database with 198 rows, told apart from the 10 rows of the first one.
    const std::u16string real = CopyRealDatabase();

    RunAdvancedOptions([&](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_ADV_PATH, W(real.c_str()));
        Click(dialog, IDCANCEL);
    });
    // Lets any load a Cancel might have started finish before counting.
    Settle();
    // Still only the load of the window's opening: Cancel reads nothing.
    EXPECT_EQ(main->loadsDone, 1);
    EXPECT_EQ(std::u16string(app->options.cacheDbFilename), first);
    EXPECT_EQ(Rows(), 10);

    ChooseThroughDialog(real);
    // OK starts a second load, from the typed path.
    ASSERT_TRUE(WaitForLoads(2));
    EXPECT_EQ(std::u16string(app->options.cacheDbFilename), real);
    EXPECT_EQ(Rows(), 198);
    // The title names the newly read file.
    EXPECT_EQ(Title(), u"Drovemark  -  " + real);
}

TEST_F(AdvancedOptionsWindowTest, WithNoDatabaseAtStartTheDialogShowsByItselfAndCancelReadsNothing) {
    guitest::Watchdog watchdog;
    int loadsWhenShown = -1;
    bool shown = false;
    // Hooked up before the window exists, because the dialog shows during start-up without any
    // command.
    WhenShown(FindAdvancedOptions, [&](HWND dialog) {
        shown = true;
        loadsWhenShown = main->loadsDone;
        EXPECT_EQ(PathField(dialog), u"");
        Click(dialog, IDCANCEL);
    });
    // An empty command line: no database is named, and none is remembered in the scratch settings.
    line.Parse(u"");
    app = std::make_unique<AppState>(line);
    main = std::make_unique<RecordingWindow>(*app);
    ASSERT_TRUE(main->Create());
    ShowWindow(main->window, SW_SHOW);
    // Waits until the dialog has shown and been closed again.
    ASSERT_TRUE(Pump([&] { return shown && !FindAdvancedOptions(); }));
    Settle();
    // The dialog showed before any load had been done.
    EXPECT_EQ(loadsWhenShown, 0);
    EXPECT_EQ(main->loadsDone, 0);   // no database was read
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Title(), u"Drovemark");
    EXPECT_EQ(std::u16string(app->options.cacheDbFilename), u"");
}

TEST_F(AdvancedOptionsWindowTest, TheRememberedPathIsSavedAndTakenAtTheNextStart) {
    for (bool remember : {true, false}) {
        OpenOn("cache_ten.db");
        const std::u16string real = CopyRealDatabase();
        ChooseThroughDialog(real, remember);
        ASSERT_TRUE(WaitForLoads(2));
        // Destroying the main window writes the settings file, which is read just below.
        DestroyWindow(main->window);
        EXPECT_EQ(SettingsValue(L"RememberFilename"), remember ? u"1" : u"0") << remember;
        // Without remembering, the path key is absent from the settings file altogether.
        EXPECT_EQ(SettingsValue(L"CacheDBFilename"), remember ? real : u"<none>") << remember;
        if (remember) {
            // A start without "/loadfile" reads the remembered database.
            Settle();   // takes the quit message the first run's end posted
            main.reset();
            app.reset();
            // An empty command line: the database can come only from the remembered path.
            Open(u"");
            const std::u16string status = StatusText();
            // The status text is printed on failure to tell why the rows are missing.
            EXPECT_EQ(Rows(), 198) << std::string(status.begin(), status.end());
            EXPECT_EQ(Title(), u"Drovemark  -  " + real);
            DestroyWindow(main->window);
        }
        // Removed so the next pass starts without this pass's settings.
        std::filesystem::remove(folder / "drovemark.cfg");
    }
}

TEST_F(AdvancedOptionsWindowTest, AFileThatCannotBeReadShowsWhyInTheStatusBarUntilAGoodLoad) {
    OpenOn("cache_ten.db");
    const std::u16string good = app->options.cacheDbFilename;
    EXPECT_EQ(StatusText(), u"10 item(s), 1 Selected");
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string status;
    } cases[] = {
        {"missing file", testsupport::ToWide(folder / "gone.db"),
         u"0 item(s)  -  the file does not exist"},
        {"not a database", CopyFixture("not_sqlite.db"),
         u"0 item(s)  -  file is not a database"},
        {"good again", good, u"10 item(s), 1 Selected"},
    };
    // The load of OpenOn has already been counted.
    int loads = 1;
    for (const Case& c : cases) {
        ChooseThroughDialog(c.path);
        // Each choice starts one more load, unreadable file or not.
        ASSERT_TRUE(WaitForLoads(++loads)) << c.what;
        EXPECT_EQ(StatusText(), c.status) << c.what;
        // A later status update (a selection change) tells the same.
        SendMessageW(main->window, UM_SELECTION_CHANGED, 0, 0);
        EXPECT_EQ(StatusText(), c.status) << c.what;
    }
    // After the good load, a new selection updates the count with no reason appended.
    SelectRows({0, 1, 2});
    EXPECT_EQ(StatusText(), u"10 item(s), 3 Selected");
}
