// CWnd: the modal loop of modal dialogs.

#include "platform/core/constants.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/user/dialog/modal_testing.h"

// The class library's own loop, not the dialog manager's, so that PreTranslateMessage (and with
// it IsDialogMessage of the dialog) sees every message, as in the application's loop. Idle time
// shows a dialog that is not visible yet, sends WM_ENTERIDLE to the owner and WM_KICKIDLE to
// the dialog, and frees the temporary wrappers.
int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL idle = TRUE;
    LONG idle_count = 0;
    BOOL show_idle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    HWND self = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    olza::ModalLoop loop{self, olza::modal_loop_next_serial(),
                         [](MSG* m) { return m->message == WM_KICKIDLE || AfxPreTranslateMessage(m); },
                         [this] { EndModalLoop(IDCANCEL); }};
    MSG peek{};
    for (;;) {
        if (!ContinueModal())
            break;
        while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (show_idle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_idle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && parent != nullptr && idle_count == 0)
                ::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
            BOOL more = FALSE;
            if (!(dwFlags & MLF_NOKICKIDLE))
                more = static_cast<BOOL>(::SendMessage(self, WM_KICKIDLE, MSGF_DIALOGBOX, idle_count));
            if (idle_count >= 1)
                olza::mfc_delete_temp_maps();
            ++idle_count;
            if (!more && idle_count > 1)
                idle = FALSE;
            if (!ContinueModal() || !::IsWindow(self))
                goto done;
        }
        do {
            // Also while the dialog is hidden: a screen that hides itself and goes on waiting
            // must not hold up what drives it (a script's wait) until something else comes.
            olza::modal_loop_idle(loop);
            if (!ContinueModal() || !::IsWindow(self))
                goto done;
            if (!AfxPumpMessage()) {
                // WM_QUIT ends every loop: put it back for the next one out.
                ::PostQuitMessage(0);
                m_nModalResult = -1;
                goto done;
            }
            if (!ContinueModal() || !::IsWindow(self))
                goto done;
            CWinThread* thread = AfxGetThread();
            MSG* last = thread ? &thread->m_msgCur : nullptr;
            if (last == nullptr || thread->IsIdleMessage(last)) {
                idle = TRUE;
                idle_count = 0;
            }
        } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wake the loop if it is waiting.
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);
    }
}
