/*
 * Runs the whole program inside InitInstance: the command line check, then the modal window. It
 * returns FALSE on each path, so no main message loop follows and ExitInstance hands back the
 * stored code.
 */
#include "photonote/memo_app.h"

#include "photonote/command_line.h"
#include "photonote/memo_box.h"
#include "photonote/memo_dlg.h"

#include "platform/core/constants.h"

BOOL CMemoApp::InitInstance() {
    SetRegistryKey(u"Morvane");
    const memotool::CommandLine line = memotool::check_command_line(m_lpCmdLine ? m_lpCmdLine : u"");
    if (!line.accepted) {
        if (line.message != 0)
            memotool::ShowMemoBox(static_cast<UINT>(line.message), MB_OK | MB_ICONHAND);
        m_exit_code = 2;
        return FALSE;
    }
    CMemoDlg dialog(line.background, line.save);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local, so the pointer must not outlive it.
    m_pMainWnd = nullptr;
    if (dialog.start_failed())
        m_exit_code = 2;
    return FALSE;
}

int CMemoApp::ExitInstance() {
    CWinApp::ExitInstance();
    return m_exit_code;
}
