/*
 * Shared entry points that find the object of each window or dialog through its handle map and
 * call its procedure inside the exception guard.
 */
#include "window/win32/WindowProcedures.h"

#include "crash/win32/ExceptionGuard.h"
#include "i18n/win32/DialogTranslation.h"
#include "window/win32/DialogBase.h"
#include "window/win32/WindowBase.h"
#include "ui/win32/WindowUtilities.h"

HandleMap& WindowMap() {
    // Function-local statics are built on first use, so a map exists before any window is created.
    static HandleMap map;
    return map;
}

HandleMap& DialogMap() {
    static HandleMap map;
    return map;
}

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* created = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (created) {
            created->window = window;
            // Unbinding first leaves only one pair for an object that is created again.
            WindowMap().Unbind(created);
            WindowMap().Bind(created, window);
        }
    }
    auto* object = static_cast<WindowBase*>(WindowMap().Lookup(window));
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    auto handle = [&] { result = object->WindowProc(message, wParam, lParam); };
    // A handler that faults leaves result at 0.
    GuardedCall(window, handle);
    if (message == WM_DESTROY) WindowMap().Unbind(object);
    return result;
}

INT_PTR CALLBACK SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The dialog is translated before the object sees WM_INITDIALOG, so its handling of that
        // message already finds translated texts.
        TranslateDialog(0, dialog);
        auto* created = reinterpret_cast<DialogBase*>(lParam);
        if (created) {
            created->dialog = dialog;
            DialogMap().Unbind(created);
            DialogMap().Bind(created, dialog);
        }
    }
    auto* object = static_cast<DialogBase*>(DialogMap().Lookup(dialog));
    // Returning 0 lets the system's default dialog handling take messages for unbound dialogs.
    if (!object) return 0;
    INT_PTR result = 0;
    auto handle = [&] { result = object->DialogProc(message, wParam, lParam); };
    GuardedCall(dialog, handle);
    // Mirroring runs after the object's initialisation, so any positions the object set there are
    // mirrored as well.
    if (message == WM_INITDIALOG) MirrorForRtl(dialog, 3);
    return result;
}
