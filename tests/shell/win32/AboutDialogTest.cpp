// The about dialog: its caption and texts, the translation line from the
// language file, the links (font, colour, hand cursor, what a click opens),
// only web and mail addresses of a translator opened, the ways to close it,
// and the Help menu's About command.

#include "shell/win32/MainWindowFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "resources/resource.h"
#include "shell/win32/AboutDialog.h"

using guitest::Click;
using guitest::WhenShown;
using guitest::WindowText;

namespace {

// Every target the dialog asked to open, in order; static so the plain function RecordOpen can
// reach it.
std::vector<std::u16string>& Opened() {
    static std::vector<std::u16string> targets;
    return targets;
}
// Installed as AboutDialog::shellOpener for each test, so a click on a link is recorded and
// nothing is launched.
void RecordOpen(HWND, const char16_t* target) { Opened().emplace_back(target); }

// Turns one of the program's stored texts into readable text through DescrambleText, to compare
// with what the dialog shows.
std::u16string Stored(const unsigned char* stored) {
    std::u16string text;
    DescrambleText(stored, text);
    return text;
}

// The centre of control `id` in the dialog's client coordinates, as a mouse message's lParam.
LPARAM CentreOf(HWND dialog, int id) {
    // GetWindowRect gives screen coordinates; MapWindowPoints treats the RECT as two POINTs and
    // moves both corners into the dialog's client area.
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
// Sent to the dialog, not to the control: the dialog works out from the point which control was
// clicked.
void ClickOn(HWND dialog, int id) { SendMessageW(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, id)); }

// What the dialog shows of one control.
struct ControlLook {
    bool visible = false;
    std::u16string text;
    bool linkFont = false;     // the dialog's bold, underlined link font
    COLORREF colour = 0;       // the text colour the dialog gives it
    bool handCursor = false;   // after the mouse moved over it
};
// The colour the dialog gives its links; the tests compare with it to tell a link from plain text.
constexpr COLORREF kLinkColour = RGB(0, 0, 192);

ControlLook LookOf(const AboutDialog& d, int id) {
    HWND dialog = d.dialog;
    HWND control = GetDlgItem(dialog, id);
    ControlLook look;
    look.visible = IsWindowVisible(control) != 0;
    look.text = WindowText(control);
    // The null check first: a control left with the system font also answers WM_GETFONT with null,
    // which would match a dialog that made no link font.
    look.linkFont = d.linkFont && HFONT(SendMessageW(control, WM_GETFONT, 0, 0)) == d.linkFont;
    HDC dc = CreateCompatibleDC(nullptr);
    // A colour the dialog never uses: if WM_CTLCOLORSTATIC leaves the DC alone, this is read back
    // and differs from kLinkColour.
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(dialog, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
    look.colour = GetTextColor(dc);
    DeleteDC(dc);
    // Reset first so a hand cursor set over an earlier control is not taken for this one's.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(dialog, WM_MOUSEMOVE, 0, CentreOf(dialog, id));
    // LoadCursorW hands back the same handle for the same module resource, so comparing handles
    // tells whether the dialog set its hand cursor.
    look.handCursor = GetCursor() == LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDCUR_HAND));
    return look;
}

class AboutDialogTest : public testing::Test {
protected:
    void SetUp() override {
        Opened().clear();
        // Saved so TearDown can put the real opener back after each test.
        previousOpener_ = AboutDialog::shellOpener;
        AboutDialog::shellOpener = &RecordOpen;
    }
    void TearDown() override {
        AboutDialog::shellOpener = previousOpener_;
        // Drops any language file a test loaded, so its texts do not reach the next test.
        guitest::UnloadLanguage();
    }
    void UseLanguage(const std::string& text) { guitest::LoadLanguageText(folder, text); }

    // Runs the dialog; `act` works on it once it shows and ends it. ShowModal's result.
    INT_PTR Run(AboutDialog& d, const std::function<void(HWND)>& act) {
        guitest::Watchdog watchdog;
        bool acted = false;
        // WhenShown is given a getter for the handle, so `act` runs once ShowModal has made the
        // window; ShowModal returns only after `act` closes it.
        WhenShown([&] { return d.dialog; }, [&](HWND dialog) {
            acted = true;
            act(dialog);
        });
        const INT_PTR result = d.ShowModal(IDD_ABOUT, nullptr);
        // False when the dialog ended, or never showed, before `act` could run.
        EXPECT_TRUE(acted);
        return result;
    }

    testsupport::ScratchFolder folder;
    AboutDialog::ShellOpener previousOpener_ = nullptr;
};

using AboutCommandTest = windowtest::MainWindowTest;

}  // namespace

TEST_F(AboutDialogTest, ShowsTheProgramsNameAndTextsAndNoTranslationLineWithoutALanguageFile) {
    AboutDialog d;
    std::u16string caption;
    ControlLook text, homePage, label, translator;
    Run(d, [&](HWND dialog) {
        caption = WindowText(dialog);
        text = LookOf(d, IDC_ABOUT_TEXT);
        homePage = LookOf(d, IDC_ABOUT_HOME_PAGE);
        label = LookOf(d, IDC_ABOUT_TRANSLATION_LABEL);
        translator = LookOf(d, IDC_ABOUT_TRANSLATOR);
        // Clicks on the plain text and on the hidden translator must open nothing; only the home
        // page's click is recorded.
        ClickOn(dialog, IDC_ABOUT_TEXT);
        ClickOn(dialog, IDC_ABOUT_TRANSLATOR);   // hidden: nothing to open
        ClickOn(dialog, IDC_ABOUT_HOME_PAGE);
        Click(dialog, IDOK);
    });
    // The caption is the program's name.
    EXPECT_EQ(caption, u"Drovemark");
    EXPECT_EQ(text.text, Stored(StoredAboutText()));
    EXPECT_FALSE(text.linkFont);
    EXPECT_NE(text.colour, kLinkColour);
    EXPECT_FALSE(text.handCursor);
    EXPECT_EQ(homePage.text, Stored(StoredHomePage()));
    EXPECT_TRUE(homePage.linkFont);
    EXPECT_EQ(homePage.colour, kLinkColour);
    EXPECT_TRUE(homePage.handCursor);
    EXPECT_FALSE(label.visible);
    EXPECT_FALSE(translator.visible);
    // Exactly one target, the home page's stored text itself.
    EXPECT_EQ(Opened(), std::vector<std::u16string>{Stored(StoredHomePage())});
}

TEST_F(AboutDialogTest, TheTranslatorIsALinkOnlyWhenTheLanguageFileGivesAnAddress) {
    struct Case {
        const char* what;
        std::string general;
        bool link;
    } cases[] = {
        {"name only", "TranslatorName=Jane Roe\r\n", false},
        {"name and address", "TranslatorName=Jane Roe\r\nTranslatorURL=https://jane.example.org/\r\n", true},
    };
    for (const Case& c : cases) {
        Opened().clear();
        // The caption is translated like any other, and then set to the program's name.
        UseLanguage("[general]\r\n" + c.general + "[dialog_112]\r\ncaption=Info\r\n");
        AboutDialog d;
        std::u16string caption;
        ControlLook label, translator;
        Run(d, [&](HWND dialog) {
            caption = WindowText(dialog);
            label = LookOf(d, IDC_ABOUT_TRANSLATION_LABEL);
            translator = LookOf(d, IDC_ABOUT_TRANSLATOR);
            ClickOn(dialog, IDC_ABOUT_TRANSLATOR);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(caption, u"Drovemark") << c.what;
        // The label and the name show whenever a name is given, link or not.
        EXPECT_TRUE(label.visible) << c.what;
        EXPECT_TRUE(translator.visible) << c.what;
        EXPECT_EQ(translator.text, u"Jane Roe") << c.what;
        EXPECT_EQ(translator.linkFont, c.link) << c.what;
        EXPECT_EQ(translator.colour == kLinkColour, c.link) << c.what;
        EXPECT_EQ(translator.handCursor, c.link) << c.what;
        // With an address, the click opens the address and not the shown name; without one,
        // nothing.
        EXPECT_EQ(Opened(), c.link ? std::vector<std::u16string>{u"https://jane.example.org/"}
                                   : std::vector<std::u16string>{})
            << c.what;
    }
}

TEST_F(AboutDialogTest, OnlyAWebOrMailAddressOfTheTranslatorIsOpened) {
    struct Case {
        const char* url;
        bool open;
    } cases[] = {
        {"C:\\Windows\\System32\\calc.exe", false},
        {"calc.exe", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"javascript:alert(1)", false},
        {"ms-settings:privacy", false},
        {"   https://jane.example.org/", false},
        {"HTTP://jane.example.org/", true},
        {"https://jane.example.org/", true},
        {"mailto:jane@example.org", true},
    };
    for (const Case& c : cases) {
        Opened().clear();
        // Quoted: the profile reader would drop the leading spaces of a bare value.
        UseLanguage(std::string("[general]\r\nTranslatorName=Jane Roe\r\nTranslatorURL=\"") + c.url + "\"\r\n");
        AboutDialog d;
        bool link = false;
        Run(d, [&](HWND dialog) {
            // The link font alone tells whether the dialog made the translator a link.
            link = LookOf(d, IDC_ABOUT_TRANSLATOR).linkFont;
            ClickOn(dialog, IDC_ABOUT_TRANSLATOR);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(link, c.open) << c.url;
        // Each case's URL is ASCII, so widening it character by character gives the text the
        // opener received.
        const std::u16string url(c.url, c.url + std::char_traits<char>::length(c.url));
        EXPECT_EQ(Opened(), c.open ? std::vector<std::u16string>{url} : std::vector<std::u16string>{}) << c.url;
    }
}

TEST_F(AboutDialogTest, OkEscapeAndTheCloseBoxCloseIt) {
    struct Case {
        const char* what;
        void (*end)(HWND);
        INT_PTR result;
    } cases[] = {
        {"OK", [](HWND dialog) { Click(dialog, IDOK); }, IDOK},
        {"Escape", [](HWND dialog) { PostMessageW(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
        {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        AboutDialog d;
        // OK ends with IDOK; Escape and the close box both end with IDCANCEL, and no way of
        // closing opens anything.
        EXPECT_EQ(Run(d, c.end), c.result) << c.what;
        EXPECT_TRUE(Opened().empty()) << c.what;
    }
}

TEST_F(AboutCommandTest, AboutOpensOverTheWindowAndGivesTheListTheFocusBack) {
    OpenOn("cache_ten.db", "", true);
    guitest::Watchdog watchdog;
    HWND owner = nullptr;
    // Found by its caption among the thread's dialogs, because the main window makes this one and
    // the test holds no AboutDialog.
    WhenShown([] {
        const std::vector<HWND> found = guitest::ThreadDialogs(L"Drovemark");
        return found.empty() ? HWND(nullptr) : found.front();
    }, [&](HWND dialog) {
        // The owner is read before the dialog is closed, while it still exists.
        owner = GetWindow(dialog, GW_OWNER);
        Click(dialog, IDOK);
    });
    Command(IDM_ABOUT);
    // The dialog must be owned by the main window, so it opens over it.
    EXPECT_EQ(owner, main->window);
    // Once the dialog is closed, the keyboard focus is back on the list.
    EXPECT_EQ(GetFocus(), List());
}
