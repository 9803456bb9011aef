/*
 * Shows the program's about dialog: a descrambled text and home page, each cut to kTextChars, and
 * the translator named by the loaded language file. The home page and the translator's name are
 * drawn as links. WM_CTLCOLORSTATIC colours them, a mouse move over one sets the hand cursor, and
 * a click hands its address to shellOpener. The translator's address is kept only when there is a
 * name to click and IsWebOrMailAddress accepts it. Otherwise IsLink, LinkAt and the click handling
 * all treat the name as plain text.
 */
#include "shell/win32/AboutDialog.h"

#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "i18n/LanguageFile.h"
#include "platform/win32/WideCast.h"
#include "resources/ProgramVersion.h"
#include "resources/resource.h"
#include "shell/WebAddress.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/WindowUtilities.h"

namespace {

// Longest text the about text or the home page keeps; Descrambled cuts anything beyond it.
constexpr std::size_t kTextChars = 255;
constexpr int kLinkFontHeight = 10;
constexpr COLORREF kLinkColour = RGB(0, 0, 192);

// The default shellOpener; tests replace the static pointer so that nothing is started.
void OpenThroughShell(HWND owner, const char16_t* target) { OpenWithShell(owner, target); }

std::u16string Descrambled(const unsigned char* stored) {
    std::u16string text;
    DescrambleText(stored, text);
    // Cut after descrambling, so a stored text of any length yields at most 255 characters.
    if (text.size() > kTextChars) text.resize(kTextChars);
    return text;
}

}  // namespace

AboutDialog::ShellOpener AboutDialog::shellOpener = &OpenThroughShell;

AboutDialog::AboutDialog()
    : DialogBase(IDD_ABOUT), aboutText(Descrambled(StoredAboutText())), homePage(Descrambled(StoredHomePage())) {}

AboutDialog::~AboutDialog() {
    if (linkFont) DeleteObject(linkFont);
}

void AboutDialog::OnInitDialog() {
    const LanguageFile& language = GetLanguageFile();
    translatorName_ = language.translatorName;
    // An address without a name to click has nothing to open it from.
    translatorUrl_ = !translatorName_.empty() && IsWebOrMailAddress(language.translatorUrl)
                         ? language.translatorUrl
                         : std::u16string();
    // Without a translator, both the label and the name field are hidden.
    if (translatorName_.empty()) {
        ShowWindow(GetDlgItem(dialog, IDC_ABOUT_TRANSLATION_LABEL), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, IDC_ABOUT_TRANSLATOR), SW_HIDE);
    } else {
        SetDlgItemTextW(dialog, IDC_ABOUT_TRANSLATOR, W(translatorName_.c_str()));
    }
    // The program's name in every language: the caption is set after the translation.
    SetWindowTextW(dialog, W(kProgramName));
    SetDlgItemTextW(dialog, IDC_ABOUT_TEXT, W(aboutText.c_str()));
    SetDlgItemTextW(dialog, IDC_ABOUT_HOME_PAGE, W(homePage.c_str()));
    // Created at each initialisation with its height scaled to the window's DPI, and deleted in
    // the destructor.
    linkFont = CreateBoldFont(u"MS Sans Serif", ScaleForWindow(dialog, kLinkFontHeight), true);
    SendDlgItemMessageW(dialog, IDC_ABOUT_HOME_PAGE, WM_SETFONT, WPARAM(linkFont), FALSE);
    // The translator's name gets the link font only when its address may be opened, matching
    // IsLink.
    if (!translatorUrl_.empty()) SendDlgItemMessageW(dialog, IDC_ABOUT_TRANSLATOR, WM_SETFONT, WPARAM(linkFont), FALSE);
    CenterWindow(dialog);
}

bool AboutDialog::IsLink(HWND control) const {
    if (!control) return false;
    if (control == GetDlgItem(dialog, IDC_ABOUT_HOME_PAGE)) return true;
    return !translatorUrl_.empty() && control == GetDlgItem(dialog, IDC_ABOUT_TRANSLATOR);
}

HWND AboutDialog::LinkAt(LPARAM lParam) const {
    // The casts to short keep positions left of or above the client area negative instead of large
    // and positive.
    const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
    // Returns the dialog itself when the point lies in no child, and that case is excluded on the
    // next line.
    HWND child = ChildWindowFromPoint(dialog, at);
    return child != dialog && IsLink(child) ? child : nullptr;
}

INT_PTR AboutDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog();
            return 0;
        case WM_COMMAND:
            // A high word of 0 comes from a button click or a menu; OK and Cancel both close the
            // dialog, returning the button's id.
            if (HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                EndDialog(dialog, LOWORD(wParam));
                return 1;
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            // Returning 0 leaves controls that are not links to their default colours.
            if (!IsLink(reinterpret_cast<HWND>(lParam))) return 0;
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
            // A system colour brush is shared and must not be deleted; returning it makes the
            // system use the colours set above.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_MOUSEMOVE:
            if (!LinkAt(lParam)) return 0;
            SetCursor(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDCUR_HAND)));
            return 1;
        case WM_LBUTTONUP: {
            HWND link = LinkAt(lParam);
            if (!link) return 0;
            // LinkAt returns the translator's control only when translatorUrl_ is not empty, so
            // this target is never an empty address.
            const std::u16string& target =
                link == GetDlgItem(dialog, IDC_ABOUT_HOME_PAGE) ? homePage : translatorUrl_;
            shellOpener(dialog, target.c_str());
            return 1;
        }
        default:
            return 0;
    }
}
