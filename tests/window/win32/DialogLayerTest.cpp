// The dialog side of the window layer: modal runs and their results, the
// HandlerDialog slots with their defaults, check-box and text exchange,
// the binding's lifetime, and the resizable layout. The dialogs are the
// program's own templates.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/win32/DialogTranslation.h"
#include "resources/resource.h"
#include "support/win32/GuiTestSupport.h"
#include "window/win32/HandlerDialog.h"
#include "ui/win32/ResizeLayout.h"
#include "window/win32/WindowProcedures.h"

using guitest::WhenShown;
using guitest::ChildRect;
using guitest::Checked;
using guitest::Click;
using guitest::WindowText;

namespace {

// The copy-files template as a plain HandlerDialog: a folder text and three flags.
class CopyFilesLikeDialog : public HandlerDialog {
public:
    // Ties the object to the copy-files template. The DoModal test later checks that
    // currentTemplate equals IDD_COPY_FILES, which shows this template was the one run.
    CopyFilesLikeDialog() : HandlerDialog(IDD_COPY_FILES) {}

    // Logs every message the binding delivers before it goes to Dispatch. Tests use the log to
    // check that WM_INITDIALOG came first and that WM_DESTROY arrived.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        return Dispatch(message, wParam, lParam);
    }
    // Logs the direction of each exchange: true when data is written into the controls, false when
    // it is read back. Tests expect one true at the start and a false only when OK ends the
    // dialog.
    void ExchangeData(bool toControls) override {
        exchanges.push_back(toControls);
        ExchangeText(toControls, IDC_COPY_FOLDER, folder);
        ExchangeCheck(toControls, newName, IDC_COPY_NEW_NAME);
        ExchangeCheck(toControls, siteDirs, IDC_COPY_SITE_DIRS);
        ExchangeCheck(toControls, modifiedTime, IDC_COPY_MODIFIED_TIME);
    }
    // OK only with a folder.
    void UpdateControls() override {
        // Counts calls so a test can show that each edit change and each button click runs exactly
        // one update.
        ++updates;
        // OK stays enabled only while the folder edit holds at least one character. Clearing the
        // edit in a test disables OK, and typing "x" enables it again.
        EnableControl(IDOK, GetWindowTextLengthW(GetDlgItem(dialog, IDC_COPY_FOLDER)) > 0);
    }

    // These starting values let tests tell shown data from returned data. The folder starts as
    // C:\start, and any test that reads this value back proves nothing was taken from the
    // controls.
    char16_t folder[260] = u"C:\\start";
    // modifiedTime starts at 7, not 1. The box must still show as checked, and after OK it reads
    // back as 1, which proves that reading a box writes 0 or 1.
    std::int32_t newName = 1, siteDirs = 0, modifiedTime = 7;
    std::vector<UINT> messages;
    std::vector<bool> exchanges;
    int updates = 0;
};

}  // namespace

TEST(DialogLayer, DoModalShowsTheDataAndTakesItBackOnOk) {
    guitest::Watchdog watchdog;
    CopyFilesLikeDialog d;
    std::u16string shownFolder;
    bool shownChecks[3] = {};
    // The first lambda reads d.dialog each time it runs, because the handle exists only once
    // DoModal has created the dialog. The callback records what was shown, then edits the folder,
    // toggles two boxes and presses OK.
    WhenShown([&] { return d.dialog; }, [&](HWND) {
        HWND dialog = d.dialog;
        shownFolder = WindowText(GetDlgItem(dialog, IDC_COPY_FOLDER));
        shownChecks[0] = Checked(dialog, IDC_COPY_NEW_NAME);
        shownChecks[1] = Checked(dialog, IDC_COPY_SITE_DIRS);
        shownChecks[2] = Checked(dialog, IDC_COPY_MODIFIED_TIME);
        SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"D:\\chosen");
        // Traced through: newName goes from checked to unchecked (1 to 0) and siteDirs from
        // unchecked to checked (0 to 1). modifiedTime is left alone, so it reads back as 1.
        Click(dialog, IDC_COPY_NEW_NAME);
        Click(dialog, IDC_COPY_SITE_DIRS);
        Click(dialog, IDOK);
    });
    // DoModal returns true only when the dialog ends with OK. By the time it returns, the controls
    // have already been read back into the fields.
    EXPECT_TRUE(d.DoModal(nullptr));
    EXPECT_EQ(currentTemplate, IDD_COPY_FILES);
    EXPECT_EQ(shownFolder, u"C:\\start");
    EXPECT_TRUE(shownChecks[0]);
    EXPECT_FALSE(shownChecks[1]);
    EXPECT_TRUE(shownChecks[2]);   // any nonzero flag checks the box
    EXPECT_EQ(std::u16string(d.folder), u"D:\\chosen");
    EXPECT_EQ(d.newName, 0);
    EXPECT_EQ(d.siteDirs, 1);
    EXPECT_EQ(d.modifiedTime, 1);
    // Exactly two exchanges happen: one into the controls at the start and one out of them on OK.
    EXPECT_EQ(d.exchanges, (std::vector<bool>{true, false}));
}

TEST(DialogLayer, EndingWithoutOkKeepsTheDataAndReturnsFalse) {
    // Three ways to close the dialog without OK. Each case is expected to give the same result as
    // Cancel.
    struct Case {
        const char* name;
        void (*end)(HWND);
    } cases[] = {
        {"Cancel button", [](HWND dialog) { Click(dialog, IDCANCEL); }},
        {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }},
    };
    // Each case builds a fresh dialog and watchdog, so the field values and exchange log of one
    // case cannot leak into the next.
    for (const Case& c : cases) {
        guitest::Watchdog watchdog;
        CopyFilesLikeDialog d;
        WhenShown([&] { return d.dialog; }, [&](HWND) {
            SetDlgItemTextW(d.dialog, IDC_COPY_FOLDER, L"D:\\discarded");
            c.end(d.dialog);
        });
        EXPECT_FALSE(d.DoModal(nullptr)) << c.name;
        EXPECT_EQ(std::u16string(d.folder), u"C:\\start") << c.name;
        // Only the first exchange, into the controls, may happen. The folder typed into the dialog
        // is never read back.
        EXPECT_EQ(d.exchanges, std::vector<bool>{true}) << c.name;
    }
}

// ShowModal passes back the raw EndDialog value, here 1234. It can also run a template other than
// the object's own, as currentTemplate shows.
TEST(DialogLayer, ShowModalReturnsTheDialogsOwnResult) {
    guitest::Watchdog watchdog;
    CopyFilesLikeDialog d;
    WhenShown([&] { return d.dialog; }, [&](HWND dialog) { EndDialog(dialog, 1234); });
    EXPECT_EQ(d.ShowModal(IDD_ADVANCED_OPTIONS, nullptr), 1234);
    EXPECT_EQ(currentTemplate, IDD_ADVANCED_OPTIONS);
    // A template the program lacks: no dialog, no binding, DoModal false.
    struct MissingDialog : HandlerDialog {
        MissingDialog() : HandlerDialog(4321) {}
    } missing;
    // For a template absent from the resources, ShowModal yields -1, DoModal yields false, and no
    // handle is ever bound.
    EXPECT_EQ(missing.ShowModal(4321, nullptr), -1);
    EXPECT_FALSE(missing.DoModal(nullptr));
    EXPECT_EQ(missing.dialog, nullptr);
}

TEST(DialogLayer, EditChangesAndButtonsUpdateTheControls) {
    guitest::Watchdog watchdog;
    CopyFilesLikeDialog d;
    bool okEnabledAtStart = false, okEnabledWhenEmpty = true, okEnabledAgain = false;
    std::vector<int> updatesPerStep;
    WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
        okEnabledAtStart = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        updatesPerStep.push_back(d.updates);
        // Clearing the edit sends EN_CHANGE. That must run UpdateControls once and disable OK.
        SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"");   // EN_CHANGE
        okEnabledWhenEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        updatesPerStep.push_back(d.updates);
        // Even a command the dialog has no handler for still runs one update.
        Click(dialog, IDC_COPY_BROWSE);                   // a button the dialog does not handle
        updatesPerStep.push_back(d.updates);
        SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"x");
        okEnabledAgain = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        updatesPerStep.push_back(d.updates);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(d.DoModal(nullptr));
    ASSERT_EQ(updatesPerStep.size(), 4u);
    EXPECT_GE(updatesPerStep[0], 1);   // OnInitDialog's own (and the EN_CHANGE of filling the edit)
    // Each of the three steps must add exactly one update. For example, a count of 2 at the start
    // must be followed by 3, 4 and 5.
    for (int step = 1; step < 4; ++step) EXPECT_EQ(updatesPerStep[step], updatesPerStep[step - 1] + 1) << step;
    EXPECT_TRUE(okEnabledAtStart);
    EXPECT_FALSE(okEnabledWhenEmpty);
    EXPECT_TRUE(okEnabledAgain);
}

TEST(DialogLayer, BindingRunsFromInitDialogUntilTheObjectEnds) {
    guitest::Watchdog watchdog;
    HWND shown = nullptr;
    {
        CopyFilesLikeDialog d;
        WhenShown([&] { return d.dialog; }, [&](HWND) {
            shown = d.dialog;
            Click(d.dialog, IDCANCEL);
        });
        d.DoModal(nullptr);
        ASSERT_NE(shown, nullptr);
        ASSERT_FALSE(d.messages.empty());
        EXPECT_EQ(d.messages.front(), UINT(WM_INITDIALOG));      // WM_SETFONT before it returned 0 unseen
        EXPECT_NE(std::find(d.messages.begin(), d.messages.end(), UINT(WM_DESTROY)), d.messages.end());
        // The binding survives the dialog's WM_DESTROY and stays until the object itself goes
        // away.
        EXPECT_EQ(DialogMap().Lookup(shown), &d);                 // still bound after the run

        // The same object run again replaces its binding.
        HWND second = nullptr;
        WhenShown([&] { return d.dialog; }, [&](HWND) {
            second = d.dialog;
            Click(d.dialog, IDCANCEL);
        });
        // Running the same object again binds it to the new handle. The old handle is checked only
        // when the system handed out a different one, because handle values can be reused.
        d.DoModal(nullptr);
        EXPECT_EQ(DialogMap().Lookup(second), &d);
        if (second != shown) {
            EXPECT_EQ(DialogMap().Lookup(shown), nullptr);
        }
    }
    // Once d has left its scope, its old handle maps to nothing.
    EXPECT_EQ(DialogMap().Lookup(shown), nullptr);
}

// No watchdog is needed here, because CreateModeless returns at once with the dialog already
// visible.
TEST(DialogLayer, CreateModelessShowsTheDialogAndRoutesItsMessages) {
    CopyFilesLikeDialog d;
    HWND dialog = d.CreateModeless(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_COPY_FOLDER)), u"C:\\start");
    // OK on the modeless dialog still reads the controls back. The folder is unchanged only
    // because nothing was edited.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    EXPECT_EQ(std::u16string(d.folder), u"C:\\start");
    EXPECT_EQ(d.exchanges, (std::vector<bool>{true, false}));
    // A modeless dialog is not ended by OK here, so the test destroys it itself.
    DestroyWindow(dialog);
}

namespace {

// Read against the test below: the second and third values move a control by that share of the
// width and height change, and the fourth widens it. So the folder edit {0,0,1} stretches, Browse
// {1,0,0} follows the right edge, and OK and Cancel {1,1,0} follow the corner.
const ResizeRule kCopyFilesRules[] = {
    {IDC_COPY_FOLDER, 0, 0, 1}, {IDC_COPY_BROWSE, 1, 0, 0}, {IDOK, 1, 1, 0}, {IDCANCEL, 1, 1, 0}};

class ResizableDialog : public CopyFilesLikeDialog {
public:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // HandleSizing sees every message before normal dispatch, using all four rules.
        layout.HandleSizing(message, lParam, kCopyFilesRules, 4);
        return CopyFilesLikeDialog::DialogProc(message, wParam, lParam);
    }
    INT_PTR OnInitDialog() override {
        // Children are recorded at init, while they still sit where the template placed them. The
        // 400 by 200 minimum is set before the base OnInitDialog exchanges data and updates the
        // controls.
        layout.RecordChildren(dialog);
        layout.minimumSize = SIZE{400, 200};
        return HandlerDialog::OnInitDialog();
    }
    ResizeLayout layout;
};

}  // namespace

TEST(ResizeLayout, ControlsFollowTheSizeByTheirFactorsAndTheMinimumHolds) {
    guitest::Watchdog watchdog;
    ResizableDialog d;
    RECT before[5], after[5];
    const int ids[5] = {IDC_COPY_FOLDER, IDC_COPY_BROWSE, IDOK, IDCANCEL, IDC_COPY_NEW_NAME};
    RECT grip{}, client{}, shrunk{};
    WhenShown([&] { return d.dialog; }, [&](HWND) {
        HWND dialog = d.dialog;
        // All seven children of the copy-files template are recorded.
        EXPECT_EQ(d.layout.count, 7);
        for (int i = 0; i < 5; ++i) before[i] = ChildRect(dialog, ids[i]);
        RECT w;
        GetWindowRect(dialog, &w);
        // Grows the dialog by 120 pixels in width and 40 in height. The checks below expect the
        // folder edit to become 120 wider, Browse to move 120 right, and OK and Cancel to move 120
        // right and 40 down.
        SetWindowPos(dialog, nullptr, 0, 0, (w.right - w.left) + 120, (w.bottom - w.top) + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
        for (int i = 0; i < 5; ++i) after[i] = ChildRect(dialog, ids[i]);
        UpdateWindow(dialog);
        grip = d.layout.gripRect;
        GetClientRect(dialog, &client);
        // The system asks the dialog for its minimum when the size changes.
        SetWindowPos(dialog, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(dialog, &shrunk);
        Click(dialog, IDCANCEL);
    });
    d.DoModal(nullptr);
    // Checks that control i moved by dx and dy and widened by dw, with its height unchanged.
    auto moved = [&](int i, int dx, int dy, int dw) {
        EXPECT_EQ(after[i].left, before[i].left + dx) << ids[i];
        EXPECT_EQ(after[i].top, before[i].top + dy) << ids[i];
        EXPECT_EQ(after[i].right - after[i].left, before[i].right - before[i].left + dw) << ids[i];
        EXPECT_EQ(after[i].bottom - after[i].top, before[i].bottom - before[i].top) << ids[i];
    };
    moved(0, 0, 0, 120);     // the folder field stretches
    moved(1, 120, 0, 0);     // "..." follows the right edge
    moved(2, 120, 40, 0);    // OK and Cancel follow the corner
    moved(3, 120, 40, 0);
    moved(4, 0, 0, 0);       // a control without a rule stays
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
    // The grip sits in the bottom-right corner of the client area and is the size of a scroll-bar
    // arrow box.
    EXPECT_EQ(grip.right - grip.left, GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_EQ(grip.bottom - grip.top, GetSystemMetrics(SM_CYVSCROLL));
    // The request for 50 by 50 is held at the 400 by 200 minimum.
    EXPECT_EQ(shrunk.right - shrunk.left, 400);
    EXPECT_EQ(shrunk.bottom - shrunk.top, 200);
}

TEST(ResizeLayout, RecordsAtMostItsTableAndIgnoresUnknownControls) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // Creates 130 children with ids 100 to 229, each at an x equal to its index. That is more than
    // the layout's table holds.
    for (int i = 0; i < 130; ++i)
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, i, 0, 4, 4, parent, reinterpret_cast<HMENU>(INT_PTR(100 + i)),
                        nullptr, nullptr);
    ResizeLayout layout;
    layout.RecordChildren(parent);
    EXPECT_EQ(layout.count, limits::kResizeLayoutChildren);
    EXPECT_EQ(layout.entries[0].child, GetDlgItem(parent, 100));   // first in z-order first
    // Entry 5 holds the child created at x 5, which confirms that entries follow creation order.
    EXPECT_EQ(layout.entries[5].rect.left, 5);
    HDWP defer = BeginDeferWindowPos(1);
    HDWP before = defer;
    // MoveChild must ignore an id it never recorded, so the defer handle stays exactly the same.
    layout.MoveChild(defer, 229, 1, 1, 1);   // the 130th child was not recorded
    layout.MoveChild(defer, 9999, 1, 1, 1);  // no such control
    EXPECT_EQ(defer, before);
    EndDeferWindowPos(defer);
    DestroyWindow(parent);
}
