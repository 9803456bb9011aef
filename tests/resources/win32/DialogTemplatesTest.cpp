// Every dialog template of the program, created for real from the program's
// resources: caption, size, frame, font, and each control in template (tab)
// order with its id, class, text, style and place in dialog units.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

// One expected child control. The helpers below fill it positionally, so the field order must stay
// as declared. Place and size are in dialog units and are turned into pixels by DialogUnits before
// comparing.
struct ControlSpec {
    int id;
    const wchar_t* windowClass;
    const wchar_t* text;  // nullptr: not checked
    int x, y, width, height;
    DWORD styleBits = 0;   // bits that must be set
    // A mask is needed because control types are numbers in a low field, not flags: BS_PUSHBUTTON
    // is 0, so a set-bits check could never tell it from BS_DEFPUSHBUTTON. With typeMask left at
    // 0, (style & 0) == 0 always holds, so the type goes unchecked.
    DWORD typeMask = 0;    // (style & typeMask) == typeValue
    DWORD typeValue = 0;
    bool visible = true;
    // False only for controls that size themselves (the icon and the etched line); then only left
    // and top are compared.
    bool checkSize = true;
};

// One dialog template and its expected look. name becomes the gtest parameter name, so it must be
// unique in kDialogs and hold only letters, digits or underscores. controls are listed in template
// order.
struct DialogSpec {
    const char* name;
    int id;
    const wchar_t* caption;
    int width, height;  // client area, dialog units
    const wchar_t* fontFace;
    // Drives three style checks at once: WS_THICKFRAME and WS_CLIPCHILDREN must be present, and
    // DS_MODALFRAME absent, exactly when this is true.
    bool resizable;
    bool centred;
    std::vector<ControlSpec> controls;
};

// Named masks for typeMask; the helpers pair them with the exact type value the control must have.
constexpr DWORD kButtonType = BS_TYPEMASK;
constexpr DWORD kStaticType = SS_TYPEMASK;

// A left-aligned static with no required style bits; the type check also rejects SS_ICON or
// SS_ETCHEDHORZ here.
ControlSpec Label(int id, const wchar_t* text, int x, int y, int w, int h) {
    return {id, L"Static", text, x, y, w, h, 0, kStaticType, SS_LEFT};
}
// Button, DefaultButton and CheckBox differ only in the type value; all three require WS_TABSTOP.
ControlSpec Button(int id, const wchar_t* text, int x, int y, int w, int h) {
    return {id, L"Button", text, x, y, w, h, WS_TABSTOP, kButtonType, BS_PUSHBUTTON};
}
ControlSpec DefaultButton(int id, const wchar_t* text, int x, int y, int w, int h) {
    return {id, L"Button", text, x, y, w, h, WS_TABSTOP, kButtonType, BS_DEFPUSHBUTTON};
}
ControlSpec CheckBox(int id, const wchar_t* text, int x, int y, int w, int h) {
    return {id, L"Button", text, x, y, w, h, WS_TABSTOP, kButtonType, BS_AUTOCHECKBOX};
}
// The caller's style bits plus WS_TABSTOP must all be set. Text is expected empty, and no type is
// checked because typeMask stays 0.
ControlSpec Edit(int id, int x, int y, int w, int h, DWORD style) {
    return {id, L"Edit", L"", x, y, w, h, style | WS_TABSTOP};
}

// Each entry becomes one instance of every DialogTemplate test. The immediately invoked lambdas
// start from a helper and clear visible, because those two Properties controls are expected to be
// created hidden.
const DialogSpec kDialogs[] = {
    {"Properties", IDD_PROPERTIES, L"Properties", 324, 226, L"MS Sans Serif", false, false, {
        [] { auto c = Label(IDC_PROPS_LABEL, L"", 7, 8, 60, 10); c.visible = false; return c; }(),
        [] { auto c = Edit(IDC_PROPS_VALUE, 69, 7, 248, 12, ES_AUTOHSCROLL | ES_READONLY); c.visible = false; return c; }(),
        DefaultButton(IDOK, L"OK", 267, 205, 50, 14),
    }},
    {"Exception", IDD_EXCEPTION, L"Exception !", 270, 125, L"MS Sans Serif", false, false, {
        Label(IDC_EXC_HEADLINE, L"The following application error has occurred:", 7, 6, 255, 9),
        Edit(IDC_EXC_REPORT, 7, 18, 255, 63, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY),
        Label(IDC_EXC_ADVICE, L"If this problem persists, copy the above exception information to the "
                              L"clipboard, and send it to the author of this software.", 7, 82, 255, 18),
        DefaultButton(IDC_EXC_COPY, L"Copy Exception", 7, 104, 80, 14),
        Button(IDC_EXC_CONTINUE, L"Continue", 95, 104, 80, 14),
        Button(IDC_EXC_TERMINATE, L"Terminate Application", 182, 104, 80, 14),
    }},
    {"CopyFiles", IDD_COPY_FILES, L"Copy Selected Files To...", 334, 99, L"MS Shell Dlg", true, false, {
        Edit(IDC_COPY_FOLDER, 7, 7, 296, 13, ES_AUTOHSCROLL),
        Button(IDC_COPY_BROWSE, L"...", 309, 7, 18, 13),
        CheckBox(IDC_COPY_NEW_NAME, L"Copy as new name if filename already exists", 7, 28, 320, 10),
        CheckBox(IDC_COPY_SITE_DIRS, L"Save the files in the directory structure of the Web site", 7, 42, 320, 10),
        CheckBox(IDC_COPY_MODIFIED_TIME,
                 L"Update the modified time of the copied files according to modified time in the Web server",
                 7, 56, 320, 10),
        DefaultButton(IDOK, L"OK", 220, 78, 50, 14),
        Button(IDCANCEL, L"Cancel", 277, 78, 50, 14),
    }},
    {"AdvancedOptions", IDD_ADVANCED_OPTIONS, L"Advanced Options", 332, 98, L"MS Shell Dlg", true, false, {
        Label(IDC_ADV_PATH_LABEL, L"Safari Cache File (cache.db) :", 7, 7, 194, 9),
        Edit(IDC_ADV_PATH, 7, 20, 318, 13, ES_AUTOHSCROLL),
        Button(IDC_ADV_DEFAULT, L"&Default", 7, 38, 49, 14),
        Button(IDC_ADV_BROWSE, L"&Browse...", 63, 38, 61, 14),
        CheckBox(IDC_ADV_REMEMBER, L"Remember this filename on the next time that you use this tool.", 9, 58, 295, 9),
        DefaultButton(IDOK, L"OK", 210, 78, 50, 14),
        Button(IDCANCEL, L"Cancel", 271, 78, 50, 14),
    }},
    {"About", IDD_ABOUT, L"", 195, 78, L"MS Sans Serif", false, false, {
        // An icon static sizes itself to its icon, so only its place is checked.
        {-1, L"Static", nullptr, 14, 15, 21, 20, 0, kStaticType, SS_ICON, true, false},
        Label(IDC_ABOUT_TEXT, L"", 41, 15, 130, 16),
        Label(IDC_ABOUT_HOME_PAGE, L"", 40, 34, 118, 8),
        Label(IDC_ABOUT_TRANSLATION_LABEL, L"Translation:", 7, 51, 45, 8),
        Label(IDC_ABOUT_TRANSLATOR, L"", 7, 61, 120, 8),
        DefaultButton(IDOK, L"OK", 145, 57, 43, 14),
    }},
    {"ColumnSettings", IDD_COLUMN_SETTINGS, L"Column Settings", 240, 215, L"MS Shell Dlg", false, true, {
        Label(IDC_COLS_HINT, L"Check the columns that you would like to make visible. Use the Move Up and "
                             L"Move Down buttons to reorder the columns", 7, 7, 226, 19),
        {IDC_COLS_LIST, L"SysListView32", L"", 7, 28, 169, 129,
         LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_TABSTOP, LVS_TYPEMASK, LVS_REPORT},
        Button(IDC_COLS_MOVE_UP, L"Move &Up", 183, 30, 50, 14),
        Button(IDC_COLS_MOVE_DOWN, L"Move &Down", 183, 47, 50, 14),
        Button(IDC_COLS_SHOW, L"&Show", 183, 64, 50, 14),
        Button(IDC_COLS_HIDE, L"&Hide", 183, 81, 50, 14),
        Button(IDC_COLS_DEFAULT, L"Default", 183, 98, 50, 14),
        Label(IDC_COLS_WIDTH_LABEL, L"Width of selected column (in pixels):", 7, 168, 140, 8),
        Edit(IDC_COLS_WIDTH, 150, 166, 26, 13, ES_NUMBER),
        // An etched line may be fitted to its edge by the control, so only its place is checked.
        {-1, L"Static", L"", 7, 186, 226, 2, 0, kStaticType, SS_ETCHEDHORZ, true, false},
        DefaultButton(IDOK, L"OK", 126, 193, 50, 14),
        Button(IDCANCEL, L"Cancel", 183, 193, 50, 14),
    }},
};

// Returns FALSE for every message, so each one gets the dialog manager's default handling and no
// code changes what the template created.
INT_PTR CALLBACK HandlesNothing(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The buffer is zeroed, so a failed call yields an empty string. Longer texts are cut to 1023
// characters, far above the longest expected caption or label.
std::wstring TextOf(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

// Same pattern as TextOf. Class names compare case-insensitively in the test, so the case of what
// is returned does not matter.
std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

// The dialog manager converts place and size separately, so the right edge
// is the converted left plus the converted width.
RECT DialogUnits(HWND dialog, int x, int y, int width, int height) {
    // Width and height travel in right and bottom so that MapDialogRect converts them as lengths.
    // The result is then rebuilt as real edges; called with 0, 0, 324, 226 it yields the
    // Properties client size in pixels.
    RECT r{x, y, width, height};
    MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

// Each test gets a fresh dialog made from the resources of the running executable, so the
// program's resource script must be linked into the test binary.
class DialogTemplate : public testing::TestWithParam<DialogSpec> {
protected:
    void SetUp() override {
        // Must come before creation: the ColumnSettings template holds a SysListView32 control,
        // and creating the dialog fails if that class is not registered.
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        // No owner and no WS_VISIBLE, so the dialog exists but is never shown.
        dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(GetParam().id), nullptr,
                                     HandlesNothing, 0);
        // GetLastError helps tell a missing template from a control class that failed to register.
        ASSERT_NE(dialog_, nullptr) << "error " << GetLastError();
    }
    void TearDown() override {
        // dialog_ is still null when SetUp's assertion failed, and then nothing is destroyed.
        if (dialog_) DestroyWindow(dialog_);
    }
    HWND dialog_ = nullptr;
};

TEST_P(DialogTemplate, HasItsFrameCaptionSizeAndFont) {
    const DialogSpec& spec = GetParam();
    const DWORD style = static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE));
    EXPECT_EQ(style & WS_VISIBLE, 0u) << "created invisibly, shown by whoever runs it";
    // Both bits must be set, not just one of them.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), DWORD(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ((style & WS_THICKFRAME) != 0, spec.resizable);
    // A resizable dialog repaints after its controls moved; it must not paint over them.
    EXPECT_EQ((style & WS_CLIPCHILDREN) != 0, spec.resizable);
    EXPECT_EQ((style & DS_MODALFRAME) != 0, !spec.resizable);
    EXPECT_EQ((style & DS_CENTER) != 0, spec.centred);
    EXPECT_EQ(TextOf(dialog_), spec.caption);

    // The client rectangle always starts at 0,0, so right and bottom are its pixel size, compared
    // with the template size converted the same way.
    RECT client{};
    GetClientRect(dialog_, &client);
    const RECT expected = DialogUnits(dialog_, 0, 0, spec.width, spec.height);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);

    // WM_GETFONT returns null when the dialog uses the system font, so a template that lost its
    // font setting fails here.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW face{};
    ASSERT_NE(GetObjectW(font, sizeof(face), &face), 0);
    // The face name is compared case-insensitively. The message narrows each wchar_t to char only
    // for printing.
    EXPECT_EQ(CompareStringOrdinal(face.lfFaceName, -1, spec.fontFace, -1, TRUE), CSTR_EQUAL)
        << "font " << std::string(face.lfFaceName, face.lfFaceName + wcslen(face.lfFaceName));
}

// Walking GW_CHILD then GW_HWNDNEXT visits children in z-order, which for a freshly created dialog
// follows template order. The count is asserted first so the index into spec.controls below stays
// in range.
TEST_P(DialogTemplate, HoldsExactlyItsControlsInOrder) {
    const DialogSpec& spec = GetParam();
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), spec.controls.size());

    for (size_t i = 0; i < children.size(); ++i) {
        const ControlSpec& c = spec.controls[i];
        HWND child = children[i];
        // Every failure below is labelled with the dialog name, the control's position and its
        // expected id.
        SCOPED_TRACE(testing::Message() << spec.name << " control #" << i << " id " << c.id);
        EXPECT_EQ(GetDlgCtrlID(child), c.id);
        EXPECT_EQ(CompareStringOrdinal(ClassOf(child).c_str(), -1, c.windowClass, -1, TRUE), CSTR_EQUAL);
        if (c.text) {
            EXPECT_EQ(TextOf(child), c.text);
        }

        const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        // The hex style in the message shows which bits were present when a check fails.
        EXPECT_EQ(style & c.styleBits, c.styleBits) << std::hex << style;
        EXPECT_EQ(style & c.typeMask, c.typeValue) << std::hex << style;
        EXPECT_EQ((style & WS_VISIBLE) != 0, c.visible);

        RECT actual{};
        GetWindowRect(child, &actual);
        // Two POINTs make up the RECT, so both corners are mapped from screen to dialog client
        // coordinates in one call.
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&actual), 2);
        const RECT expected = DialogUnits(dialog_, c.x, c.y, c.width, c.height);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        if (c.checkSize) {
            EXPECT_EQ(actual.right, expected.right);
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
    }
}

// The about box shows the program's own icon, not a system one.
TEST(AboutDialogTemplate, ShowsTheProgramIcon) {
    // Created outside the fixture with the same null-owner, do-nothing procedure.
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUT), nullptr,
                                     HandlesNothing, 0);
    ASSERT_NE(dialog, nullptr);
    // The icon static is the first control in the About template's order (see kDialogs), so the
    // first child is taken as it.
    HWND iconControl = GetWindow(dialog, GW_CHILD);
    HICON shown = reinterpret_cast<HICON>(SendMessageW(iconControl, STM_GETICON, 0, 0));
    ASSERT_NE(shown, nullptr);

    // Icons loaded from resources at their default size are shared, so the
    // program's own icon has exactly this handle.
    EXPECT_EQ(shown, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP)));
    DestroyWindow(dialog);
}

// The generator turns each spec's name into the test name, for example
// AllDialogs/DialogTemplate.HoldsExactlyItsControlsInOrder/About.
INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplate, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogSpec>& info) { return std::string(info.param.name); });

}  // namespace
