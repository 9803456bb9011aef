/*
 * Edits the cache database path and the flag that remembers it. The dialog works on its own copy:
 * the constructor copies them out of AppOptions, and CopyTo writes them back. ExchangeData moves
 * the copy to or from the controls. OnCommand first reads the controls into the copy, then lets
 * the Default and Browse buttons replace the path and writes it back to the controls. ChooseFile
 * is the default fileChooser, a static pointer that tests can replace.
 */
#include "shell/win32/AdvancedOptionsDialog.h"

#include <commdlg.h>

#include <iterator>
#include <string>

#include "cache/CacheDatabase.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "platform/Text.h"
#include "platform/win32/WideCast.h"
#include "report/RowReport.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/WindowUtilities.h"

namespace {

constexpr ResizeRule kSizing[] = {
    {IDC_ADV_PATH, 0, 0, 1},
    {IDOK, 1, 1, 0},
    {IDCANCEL, 1, 1, 0},
};
// The smallest the dialog can be dragged, in pixels at 96 DPI.
constexpr int kMinimumWidth = 330, kMinimumHeight = 180;

}  // namespace

bool ChooseFile(HWND owner, char16_t* path, const char16_t* filter, const char16_t* title) {
    // The dialog writes into its own buffer, so a cancelled one leaves `path`
    // as it was. It is offered the current path as its starting file only when
    // that is shorter than MAX_PATH, the longest the system's dialog takes; a
    // file it returns may be of any length.
    std::wstring chosen(std::size_t(limits::kPathChars), L'\0');
    // A path of kShortPathChars or more is not offered, and the dialog starts with an empty name.
    if (platform::WideLength(path) < std::size_t(limits::kShortPathChars))
        lstrcpynW(chosen.data(), W(path), limits::kPathChars);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = W(filter);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = limits::kPathChars;
    dialog.lpstrTitle = W(title);
    // Appended when the user types a name without an extension.
    dialog.lpstrDefExt = L"db";
    // The dialog accepts only an existing file in an existing folder and hides its read-only box.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // On cancel or failure, `path` is left untouched and the caller does not refresh its controls.
    if (!GetOpenFileNameW(&dialog)) return false;
    platform::CopyWhole(U(chosen.c_str()), path, limits::kPathChars);
    return true;
}

AdvancedOptionsDialog::FileChooser AdvancedOptionsDialog::fileChooser = &ChooseFile;

AdvancedOptionsDialog::AdvancedOptionsDialog(const AppOptions& options) : HandlerDialog(IDD_ADVANCED_OPTIONS) {
    platform::CopyWhole(options.cacheDbFilename, cacheDbFilename, limits::kPathChars);
    rememberFilename = options.rememberFilename;
}

void AdvancedOptionsDialog::CopyTo(AppOptions& options) const {
    platform::CopyWhole(cacheDbFilename, options.cacheDbFilename, limits::kPathChars);
    options.rememberFilename = rememberFilename;
}

INT_PTR AdvancedOptionsDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs for every message before dispatch, so the resize rules apply whichever handler takes
    // the message.
    layout.HandleSizing(message, lParam, kSizing, int(std::size(kSizing)));
    return Dispatch(message, wParam, lParam);
}

void AdvancedOptionsDialog::ExchangeData(bool toControls) {
    ExchangeText(toControls, IDC_ADV_PATH, cacheDbFilename, limits::kPathChars);
    ExchangeCheck(toControls, rememberFilename, IDC_ADV_REMEMBER);
}

INT_PTR AdvancedOptionsDialog::OnInitDialog() {
    layout.RecordChildren(dialog);
    layout.minimumSize = SIZE{ScaleForWindow(dialog, kMinimumWidth), ScaleForWindow(dialog, kMinimumHeight)};
    HWND path = GetDlgItem(dialog, IDC_ADV_PATH);
    EnableAutoComplete(path);
    SetFocus(path);
    return HandlerDialog::OnInitDialog();
}

INT_PTR AdvancedOptionsDialog::OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam) {
    if (notificationCode == 0) {
        // The field is read first so that typed text is not lost when a button rewrites the
        // controls, and so that Browse starts from the path as typed.
        ExchangeData(false);
        switch (LOWORD(wParam)) {
            case IDC_ADV_DEFAULT:
                // The path as typed is overwritten even when no database is found at the default
                // place.
                DefaultCachePath(cacheDbFilename);   // empty when no database is at the default place
                ExchangeData(true);
                break;
            case IDC_ADV_BROWSE: {
                const FilterEntry entries[] = {{GetString(kStrCacheDbFilter), u"cache.db"},
                                               {GetString(kStrAllFilesFilter), u"*.*"}};
                const std::u16string filter = BuildFilterList(entries, std::size(entries));
                // The controls are refreshed only when a file was chosen; on cancel the typed path
                // stays.
                if (fileChooser(dialog, cacheDbFilename, filter.c_str(), GetString(kStrChooseCacheDbTitle)))
                    ExchangeData(true);
                break;
            }
        }
    }
    // Every command, handled here or not, is passed on to the base class as well.
    return HandlerDialog::OnCommand(notificationCode, wParam, lParam);
}
