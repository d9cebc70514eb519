#include "libs/tslinkT/screens/wait_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/user.h"

namespace {

// Posted by the camera transfer's thread: the transfer is complete.
constexpr UINT k_wm_transfer_done = WM_APP + 1;

bool has_cancel(int mode) {
    return mode == 2 || mode == 6 || mode == 7 || mode == 8;
}

} // namespace

WaitDialog::WaitDialog() : TsDialog(IDD_WAIT) {}

BOOL WaitDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_window = m_hWnd;
    if (has_cancel(mode))
        ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_SHOW);
    if (mode == 9) {
        SetWindowText(u"スナップショット");
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WAIT_PROGRESS), SW_SHOW);
        ::SendDlgItemMessage(m_hWnd, IDC_WAIT_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_WAIT_ABORT), SW_SHOW);
    }
    SetTextByMode();
    m_result = 1;
    FinishInit(false);
    // The button shown takes the focus, so that Escape and Enter reach the screen.
    const int button = mode == 9 ? IDC_WAIT_ABORT : has_cancel(mode) ? IDCANCEL : 0;
    if (button) {
        ::SetFocus(::GetDlgItem(m_hWnd, button));
        return FALSE;
    }
    ::SetFocus(m_hWnd);
    return FALSE;
}

void WaitDialog::SetTextByMode() {
    std::u16string text;
    switch (mode) {
    case 0:
        text = u"機器のキャリブレーション中...";
        break;
    case 1:
        text = u"機器を旋回中...";
        break;
    case 2:
        text = target ? olza::format(u"ターゲット%dを検索中...", target) : u"検索中...";
        break;
    case 3:
        text = u"鉛直角補正中...";
        break;
    case 4:
        text = u"センタリング移動中...";
        break;
    case 5:
        text = u"角度設定中...";
        break;
    case 6:
        text = target ? olza::format(u"自動運転中...\n(ターゲットID=%d)", target) : u"自動運転中...";
        break;
    case 7:
        text = u"自動運転中...";
        break;
    case 9:
        text = u"取り込み中です...";
        break;
    default:
        break; // 8: the status bar sets the count-down
    }
    SetText(text.c_str());
}

void WaitDialog::SetText(const WCHAR* text) {
    if (m_hWnd)
        SetDlgItemText(IDC_WAIT_TEXT, text);
}

void WaitDialog::OnCancel() {
    // Escape does nothing where the run cannot be cancelled.
    if (!::IsWindowVisible(::GetDlgItem(m_hWnd, IDCANCEL)))
        return;
    m_result = 3;
    EndDialog(3);
}

void WaitDialog::Abort() {
    m_result = 3;
    SetText(u"中止しています");
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_WAIT_ABORT), FALSE);
    if (TsCore* core = TsCore::Current(); core && core->Window())
        ::SendMessage(core->Window(), WM_INSTSCREEN, 14, 24);
}

BOOL WaitDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_WAIT_ABORT) {
        Abort();
        return TRUE;
    }
    return TsDialog::OnCommand(wParam, lParam);
}

void WaitDialog::OnProgress(int percent) {
    const HWND window = m_window;
    if (!window || !::IsWindow(window))
        return;
    ::PostMessage(::GetDlgItem(window, IDC_WAIT_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    if (percent >= 100)
        ::PostMessage(window, k_wm_transfer_done, 0, 0);
}

LRESULT WaitDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == k_wm_transfer_done) {
        EndDialog(m_result);
        return 0;
    }
    if (message == WM_DESTROY)
        m_window = nullptr;
    return TsDialog::WindowProc(message, wParam, lParam);
}
