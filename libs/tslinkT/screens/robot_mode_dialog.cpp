/*
 * Guides the switch to robot mode by sending requests to the library's window; the screen does not
 * perform the switch itself. After the confirmation it disables itself and stays open until
 * CloseConfirmed ends it from outside.
 */
#include "libs/tslinkT/screens/robot_mode_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/user/beep.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kInstScreen = WM_USER + 112;   // the status bar's WM_INSTSCREEN
constexpr UINT kPowerOffDone = WM_USER + 116; // its WM_INSTPOWERDLG

// Null without a current core; the callers then send nothing.
HWND library_window() {
    TsCore* core = TsCore::Current();
    return core ? core->Window() : nullptr;
}

} // namespace

PowerOffDialog::PowerOffDialog(CWnd* parent) : TsDialog(IDD_POWER_OFF, parent) {}

BOOL PowerOffDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    MessageBeep(MB_ICONASTERISK);
    FinishInit(false);
    return TRUE;
}

RobotModeDialog::RobotModeDialog() : TsDialog(IDD_ROBOT_MODE) {}

BOOL RobotModeDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_power_off = std::make_unique<PowerOffDialog>(this);
    FinishInit(false);
    return TRUE;
}

// The notice runs in a modal loop nested inside this dialog, so it is ended first. The window
// tests allow the call when either is not open.
void RobotModeDialog::CloseConfirmed() {
    if (m_power_off && m_power_off->m_hWnd)
        m_power_off->EndDialog(IDOK);
    if (m_hWnd)
        EndDialog(IDOK);
}

BOOL RobotModeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_RM_AIM_SEARCH:
        if (HWND bar = library_window())
            ::SendMessage(bar, kInstScreen, 105, 0);
        return TRUE;
    case IDC_RM_START:
        if (m_power_off && m_power_off->DoModal() == IDOK) {
            ::EnableWindow(m_hWnd, FALSE);
            // Posted, not sent, so this handler returns before the receiver closes the dialog.
            if (HWND bar = library_window())
                ::PostMessage(bar, kPowerOffDone, 0, 0);
        }
        return TRUE;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
}

LRESULT RobotModeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The notice is released with the window, which is why its pointer is tested before each use.
    if (message == WM_DESTROY)
        m_power_off.reset();
    return TsDialog::WindowProc(message, wParam, lParam);
}
