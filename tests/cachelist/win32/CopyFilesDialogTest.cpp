// The copy-files dialog: its exchange with the copy options both ways, the
// "..." button through the folder picker's seam, and its resizing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Limits.h"
#include "cachelist/win32/CopyFilesDialog.h"
#include "platform/Text.h"
#include "resources/resource.h"
#include "support/win32/GuiTestSupport.h"
#include "ui/win32/DpiScale.h"

using guitest::ChildRect;
using guitest::Checked;
using guitest::Click;
using guitest::WhenShown;
using guitest::WindowText;

namespace {

// Builds the options a case starts from or expects. The folder goes through platform::CopyWhole
// into the same fixed buffer of limits::kPathChars that the dialog writes back to, so the cases
// compare like with like.
CopyOptions Options(const char16_t* folder, std::int32_t newName, std::int32_t siteDirs, std::int32_t modifiedTime) {
    CopyOptions options;
    platform::CopyWhole(folder, options.copyFilesFolder, limits::kPathChars);
    options.newNameIfExist = newName;
    options.useWebSiteDirStructure = siteDirs;
    options.updateModifiedTime = modifiedTime;
    return options;
}

// What the folder picker was asked, and what it answers.
struct PickerCall {
    // The first four fields record the last call the dialog made, and calls counts them, so a test
    // can tell one press of "..." from none or two. The last two fields script the answer.
    int calls = 0;
    HWND owner = nullptr;
    std::u16string title;
    std::u16string startPath;
    bool choose = true;
    std::u16string choice;
};
// A function-local static, because the seam takes a plain function pointer that can hold no
// captures. SetUp and the browse test reset it by assigning a fresh PickerCall.
PickerCall& Picker() {
    static PickerCall call;
    return call;
}
// Records the call. Only when choose is set does it write the scripted choice over the path
// buffer, cut to 260 characters. It returns choose, so a false leaves the dialog's buffer as it
// was handed over.
bool StandInPicker(HWND owner, const char16_t* title, char16_t* path) {
    PickerCall& call = Picker();
    ++call.calls;
    call.owner = owner;
    call.title = title;
    call.startPath = path;
    if (call.choose) platform::CopyCut(call.choice, path, 260);
    return call.choose;
}

// Before each test this swaps the dialog's static folderPicker seam for StandInPicker, and after
// it puts back the earlier one. No test here reaches a real picker, and no later test sees
// StandInPicker.
class CopyFilesDialogTest : public testing::Test {
protected:
    void SetUp() override {
        Picker() = PickerCall();
        previous_ = CopyFilesDialog::folderPicker;
        CopyFilesDialog::folderPicker = &StandInPicker;
    }
    void TearDown() override { CopyFilesDialog::folderPicker = previous_; }

    guitest::Watchdog watchdog_;
    CopyFilesDialog::FolderPicker previous_ = nullptr;
};

}  // namespace

// Each case starts from some options, types a new folder, clicks each listed box once and presses
// OK. For example, case one starts at (1, 0, 0), so the three clicks turn it into (0, 1, 1).
TEST_F(CopyFilesDialogTest, ShowsTheOptionsWithTheFocusInTheFolderAndTakesThemBackOnOk) {
    const struct {
        CopyOptions start;
        const wchar_t* typed;
        int clicks[3];   // check boxes clicked once
        CopyOptions expected;
    } cases[] = {
        {Options(u"C:\\start", 1, 0, 0), L"D:\\chosen", {IDC_COPY_NEW_NAME, IDC_COPY_SITE_DIRS, IDC_COPY_MODIFIED_TIME},
         Options(u"D:\\chosen", 0, 1, 1)},
        {Options(u"", 0, 1, 7), L"E:\\x", {IDC_COPY_SITE_DIRS, 0, 0}, Options(u"E:\\x", 0, 0, 1)},
    };
    for (const auto& c : cases) {
        // The case's index in the array, so a failing expectation names its case.
        SCOPED_TRACE(&c - cases);
        CopyFilesDialog d(c.start);
        std::u16string shownFolder;
        bool shown[3] = {};
        bool focusInFolder = false;
        // The callback runs once the dialog's handle is set, while DoModal is in its modal loop.
        // It reads the controls as initialised first, and only then types and clicks.
        WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
            shownFolder = WindowText(GetDlgItem(dialog, IDC_COPY_FOLDER));
            shown[0] = Checked(dialog, IDC_COPY_NEW_NAME);
            shown[1] = Checked(dialog, IDC_COPY_SITE_DIRS);
            shown[2] = Checked(dialog, IDC_COPY_MODIFIED_TIME);
            focusInFolder = GetFocus() == GetDlgItem(dialog, IDC_COPY_FOLDER);
            SetDlgItemTextW(dialog, IDC_COPY_FOLDER, c.typed);
            for (int id : c.clicks)
                if (id) Click(dialog, id);
            Click(dialog, IDOK);
        });
        EXPECT_TRUE(d.DoModal(nullptr));
        EXPECT_EQ(shownFolder, c.start.copyFilesFolder);
        // A start value of 7 shows as checked. Case two never clicks that box, and it comes back
        // as 1, not 7, because the options are taken from the box's state.
        EXPECT_EQ(shown[0], c.start.newNameIfExist != 0);
        EXPECT_EQ(shown[1], c.start.useWebSiteDirStructure != 0);
        EXPECT_EQ(shown[2], c.start.updateModifiedTime != 0);
        // The folder field, not a check box or OK, must hold the focus when the dialog opens.
        EXPECT_TRUE(focusInFolder);
        EXPECT_EQ(std::u16string(d.options.copyFilesFolder), c.expected.copyFilesFolder);
        EXPECT_EQ(d.options.newNameIfExist, c.expected.newNameIfExist);
        EXPECT_EQ(d.options.useWebSiteDirStructure, c.expected.useWebSiteDirStructure);
        EXPECT_EQ(d.options.updateModifiedTime, c.expected.updateModifiedTime);
    }
}

// 259, 260 and 300 sit around the 260 characters StandInPicker cuts to. Every length, up to the
// field's full 32 767, must come back whole through OK.
TEST_F(CopyFilesDialogTest, AFolderOfAnyLengthTheFieldTakesComesBackWhole) {
    // 32 767 characters: all an edit control takes by default.
    for (std::size_t length : {259u, 260u, 300u, 32767u}) {
        SCOPED_TRACE(length);
        // "D:\" is three characters, so length - 3 filler makes the whole text exactly length
        // characters long.
        const std::u16string typed = u"D:\\" + std::u16string(length - 3, u'f');
        CopyFilesDialog d(Options(u"C:\\start", 1, 0, 0));
        WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
            // char16_t and wchar_t are both 16-bit on Windows, so the cast passes the same text.
            SetDlgItemTextW(dialog, IDC_COPY_FOLDER, reinterpret_cast<const wchar_t*>(typed.c_str()));
            Click(dialog, IDOK);
        });
        EXPECT_TRUE(d.DoModal(nullptr));
        EXPECT_TRUE(d.options.copyFilesFolder == typed);
    }
}

// Typing and clicking before Cancel change only the controls. DoModal returns false, and the
// options keep the start folder and the unchecked site box.
TEST_F(CopyFilesDialogTest, CancelEndsWithoutTakingTheControls) {
    CopyFilesDialog d(Options(u"C:\\start", 1, 0, 0));
    WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"D:\\typed");
        Click(dialog, IDC_COPY_SITE_DIRS);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(d.DoModal(nullptr));
    EXPECT_EQ(std::u16string(d.options.copyFilesFolder), u"C:\\start");
    EXPECT_EQ(d.options.useWebSiteDirStructure, 0);
}

// Runs once with the picker answering a folder and once with it cancelled. The picker is
// rescripted each time because Picker() keeps its state across iterations.
TEST_F(CopyFilesDialogTest, TheBrowseButtonStartsAtTheTypedFolderAndShowsTheChoice) {
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "a folder chosen" : "the picker cancelled");
        Picker() = PickerCall();
        Picker().choose = choose;
        Picker().choice = u"Z:\\picked\\folder";
        CopyFilesDialog d(Options(u"C:\\start", 1, 0, 0));
        std::u16string afterPick;
        bool siteDirsAfterPick = false;
        HWND dialogSeen = nullptr;
        WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
            dialogSeen = dialog;
            SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"D:\\typed");
            Click(dialog, IDC_COPY_SITE_DIRS);   // a change the pick must not undo
            Click(dialog, IDC_COPY_BROWSE);
            afterPick = WindowText(GetDlgItem(dialog, IDC_COPY_FOLDER));
            siteDirsAfterPick = Checked(dialog, IDC_COPY_SITE_DIRS);
            Click(dialog, IDOK);
        });
        EXPECT_TRUE(d.DoModal(nullptr));
        // Exactly one call, owned by the dialog itself, with the fixed title, starting from the
        // typed folder rather than the options' C:\start.
        EXPECT_EQ(Picker().calls, 1);
        EXPECT_EQ(Picker().owner, dialogSeen);
        EXPECT_EQ(Picker().title, u"Select the folder to copy the cache files");
        EXPECT_EQ(Picker().startPath, u"D:\\typed");
        // On cancel the field keeps the typed text. Either way, OK takes whatever the field shows.
        EXPECT_EQ(afterPick, choose ? u"Z:\\picked\\folder" : u"D:\\typed");
        EXPECT_TRUE(siteDirsAfterPick);
        EXPECT_EQ(std::u16string(d.options.copyFilesFolder), afterPick);
    }
}

// Grows the dialog by 120 by 40 pixels and compares six controls before and after. It then reads
// the size grip after a forced repaint, and finally shrinks the dialog to 50 by 50 to hit the
// minimum.
TEST_F(CopyFilesDialogTest, ResizingStretchesTheFolderMovesTheButtonsAndKeepsTheMinimum) {
    CopyFilesDialog d(Options(u"C:\\start", 1, 0, 0));
    const int ids[] = {IDC_COPY_FOLDER, IDC_COPY_BROWSE, IDOK, IDCANCEL, IDC_COPY_NEW_NAME, IDC_COPY_MODIFIED_TIME};
    constexpr int kCount = int(sizeof ids / sizeof ids[0]);
    RECT before[kCount], after[kCount];
    RECT grip{}, client{}, shrunk{};
    WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
        for (int i = 0; i < kCount; ++i) before[i] = ChildRect(dialog, ids[i]);
        RECT w;
        GetWindowRect(dialog, &w);
        SetWindowPos(dialog, nullptr, 0, 0, (w.right - w.left) + 120, (w.bottom - w.top) + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
        for (int i = 0; i < kCount; ++i) after[i] = ChildRect(dialog, ids[i]);
        // Invalidating and updating forces a paint at the new size before gripRect is read.
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
        grip = d.layout.gripRect;
        GetClientRect(dialog, &client);
        // A request far below the minimum. The window ends up at 400 by 200 instead, the same as
        // the 96 dpi case below.
        SetWindowPos(dialog, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(dialog, &shrunk);
        Click(dialog, IDCANCEL);
    });
    d.DoModal(nullptr);
    // {moves right, moves down, grows wider} by the size change
    const int expected[kCount][3] = {{0, 0, 120}, {120, 0, 0}, {120, 40, 0}, {120, 40, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(after[i].left, before[i].left + expected[i][0]);
        EXPECT_EQ(after[i].top, before[i].top + expected[i][1]);
        EXPECT_EQ(after[i].right - after[i].left, before[i].right - before[i].left + expected[i][2]);
        // No control changes height.
        EXPECT_EQ(after[i].bottom - after[i].top, before[i].bottom - before[i].top);
    }
    // The grip was drawn in the bottom-right corner of the grown client area.
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
    // The grip is one horizontal-scroll-bar width wide.
    EXPECT_EQ(grip.right - grip.left, GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_EQ(shrunk.right - shrunk.left, 400);
    EXPECT_EQ(shrunk.bottom - shrunk.top, 200);
}

// The minimum is 400 by 200 at 96 dpi and grows in proportion. 144 dpi is 1.5 times that, giving
// 600 by 300, and 192 gives 800 by 400.
TEST_F(CopyFilesDialogTest, TheMinimumSizeIsScaledToTheDialogsDpi) {
    struct Case {
        int dpi;
        int width, height;
    } cases[] = {{96, 400, 200}, {144, 600, 300}, {192, 800, 400}};
    for (const Case& c : cases) {
        SetDpiForTest(c.dpi);
        CopyFilesDialog d(Options(u"C:\\start", 1, 0, 0));
        RECT shrunk{};
        WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
            SetWindowPos(dialog, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
            GetWindowRect(dialog, &shrunk);
            Click(dialog, IDCANCEL);
        });
        d.DoModal(nullptr);
        // Set back to 0 before the checks, so the next case and later tests start without the
        // override.
        SetDpiForTest(0);
        EXPECT_EQ(shrunk.right - shrunk.left, c.width) << c.dpi;
        EXPECT_EQ(shrunk.bottom - shrunk.top, c.height) << c.dpi;
    }
}
