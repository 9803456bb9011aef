#pragma once
// AboutDialog: the program's icon, a short text about it, its home page as a
// link and, when a language file is loaded, the translator's name, itself a
// link when the language file gives an address that may be opened.
//
// The translator's address comes from a language file, which anyone can pass
// around: it is opened only when it is a web or mail address
// (shell/WebAddress.h, IsWebOrMailAddress); any other address is treated as
// none, so the name shows as plain text and a click on it opens nothing.

#include <windows.h>

#include <string>

#include "window/win32/DialogBase.h"

class AboutDialog : public DialogBase {
public:
    // Takes the about text and the home page address from their stored form.
    AboutDialog();
    // Deletes the link font.
    ~AboutDialog() override;

    // Slot 0: the whole dialog; see AboutDialog.cpp.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // How a click hands an address to the shell (OpenWithShell); a test seam,
    // so that tests see what would be opened without starting anything.
    using ShellOpener = void (*)(HWND owner, const char16_t* target);
    static ShellOpener shellOpener;

    // ------------------------------------------------------------ fields
    std::u16string aboutText;   // at most 255 characters, shown in the text field
    std::u16string homePage;    // at most 255 characters, shown as the first link
    HFONT linkFont = nullptr;

private:
    void OnInitDialog();
    // The link control the mouse position of a message (client coordinates
    // in `lParam`) lies in; null when it lies in none.
    HWND LinkAt(LPARAM lParam) const;
    bool IsLink(HWND control) const;

    std::u16string translatorName_;
    std::u16string translatorUrl_;   // empty unless it may be opened
};
