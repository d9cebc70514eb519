// Modal dialogs: the nested message loop and EndDialog.

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/dialog/modal_testing.h"
#include "platform/user/user.h"

namespace olza::dialog {
namespace {

// The top-level window a dialog of `parent` is owned by.
HWND owner_of(HWND parent) {
    HWND top = parent;
    while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    return top;
}

INT_PTR run_modal(HWND dialog, HWND owner) {
    std::shared_ptr<DialogInfo> info = info_of(dialog);
    bool owner_disabled = false;
    bool quit = false;
    if (info && !info->ended) {
        // Shown (and activated) first, so the owner keeps its focused control for later.
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (owner && owner != dialog && IsWindow(owner) && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            owner_disabled = true;
        }
        ModalLoop loop{dialog, modal_loop_next_serial(),
                       [dialog](MSG* m) { return IsDialogMessage(dialog, m) != FALSE; },
                       [dialog] { EndDialog(dialog, IDCANCEL); }};
        MSG msg{};
        while (!info->ended && IsWindow(dialog)) {
            modal_loop_idle(loop);
            if (info->ended || !IsWindow(dialog))
                break;
            BOOL got = GetMessage(&msg, nullptr, 0, 0);
            if (got == 0) {
                // WM_QUIT ends this loop and goes on to the loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                quit = true;
                break;
            }
            if (got == -1)
                break;
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    // The owner is enabled before the dialog goes, so the activation returns to it.
    if (owner_disabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    INT_PTR result = info && info->ended && !quit ? info->result : IDCANCEL;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

} // namespace
} // namespace olza::dialog

using namespace olza;

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    const DialogTemplate* t = find_dialog_template(instance, name);
    if (!t)
        return -1;
    return DialogBoxIndirectParam(instance, t, parent, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc,
                               LPARAM param) {
    HWND owner = dialog::owner_of(parent);
    HWND hwnd = dialog::create_dialog(instance, dialog, parent, proc, param, true);
    if (!hwnd)
        return -1;
    return dialog::run_modal(hwnd, owner);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    std::shared_ptr<dialog::DialogInfo> info = dialog::info_of(dialog);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    info->result = result;
    info->ended = true;
    if (info->modal) {
        // Wakes a loop that waits in GetMessage.
        PostMessage(dialog, WM_NULL, 0, 0);
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}
