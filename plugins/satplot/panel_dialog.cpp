/*
 * Ties the life of the GNSS link's window to this panel's own window: Start creates it with the
 * panel as receiver of the notifications, and the panel's destruction takes it down. A
 * notification passes through WindowProc, which first records it in the shared plug-in state and
 * then sends it on to the target screen.
 */
#include "plugins/satplot/panel_dialog.h"

#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/user/position.h"

namespace olza::satplot {

int WindowModeOf(int subCommand) {
    switch (subCommand) {
    case 1:
        return 3;
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return 4;
    }
}

int FirstScreenOf(int subCommand) {
    switch (subCommand) {
    case 1:
        return 10;
    case 2:
        return 12;
    default:
        return 13;
    }
}

GpsPanelDialog::GpsPanelDialog(CWnd* owner) : TDialog(IDD_GS_PANEL, owner) {}

BOOL GpsPanelDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    if (HWND bar = TSLINKHwnd(); bar != nullptr) {
        RECT r{};
        ::GetWindowRect(bar, &r);
        // The status bar keeps itself in the topmost band; the panel joins that band to lie over
        // it, as an owned window lies over its owner's owner on the device.
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOACTIVATE);
    }
    return TRUE;
}

void GpsPanelDialog::Start(int subCommand) {
    // The link is handed this panel's window handle, so the panel must already be created.
    // Sub-command 1, for example, gives mode 3 here and screen 10 below.
    Gnss().createWin(m_hWnd, WM_GPSNOTIFY, WindowModeOf(subCommand));
    ShowWindow(SW_SHOW);
    PostEvent(FirstScreenOf(subCommand));
}

LRESULT GpsPanelDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GPSNOTIFY) {
        // The flags change before the message is forwarded, so the target's handler already reads
        // the new values, and they change even when there is no target.
        if (wParam == 101)
            plugin().callUp = 1;
        else if (wParam == 103)
            plugin().callUp = 0;
        else if (wParam == 11 || wParam == 12)
            plugin().positionSeen = 1;
        else if (wParam == 1 || wParam == 2)
            plugin().positionSeen = 0;
        // A target whose window is not created, or is already destroyed, has a null handle; the
        // notification then ends here.
        if (m_target == nullptr || m_target->GetSafeHwnd() == nullptr)
            return 0;
        return ::SendMessage(m_target->GetSafeHwnd(), message, wParam, lParam);
    }
    if (message == WM_DESTROY)
        Gnss().destroyWin();
    return TDialog::WindowProc(message, wParam, lParam);
}

} // namespace olza::satplot
