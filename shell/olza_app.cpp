/*
 * Starts and ends the application. The start is a row of gates: the named lock, the device set-up,
 * then the space and clock checks. A gate that stops the start records its reason in m_startEnd
 * and returns FALSE before the frame is made. Past the gates the settings are restored and the
 * program table built; the shell command that makes the frame comes last, because the program page
 * reads that table when it opens.
 */
#include "shell/olza_app.h"

#include "shell/main_frame.h"
#include "shell/olza_view.h"
#include "shell/resource.h"
#include "shell/startup.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/kernel/sync.h"
#include "platform/mfc/doc_template.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/init.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

using namespace olza::shell;

BEGIN_MESSAGE_MAP(COlzaApp, CWinApp)
ON_COMMAND(ID_SYS_COORD_INPUT, OnCoordInput)
ON_COMMAND(ID_SYS_BOOK_INPUT, OnBookInput)
ON_COMMAND(ID_SYS_FREE_SPACE, OnFreeSpace)
ON_COMMAND(ID_SYS_MENU_EDIT, OnMenuEdit)
ON_COMMAND(ID_APP_ABOUT_CMD, OnAbout)
ON_COMMAND(ID_SYS_VOLUME, OnVolume)
ON_COMMAND(ID_SYS_KEYBOARD, OnKeyboard)
ON_COMMAND(ID_SYS_CONTROL_PANEL, OnControlPanel)
ON_COMMAND(ID_SYS_FILE_LIST, OnFileList)
ON_COMMAND(ID_SYS_EXIT, OnSystemExit)
END_MESSAGE_MAP()

COlzaApp* OlzaApp() {
    // Null also when the running application object is of another class, so callers test the
    // result.
    return dynamic_cast<COlzaApp*>(AfxGetApp());
}

COlzaApp::COlzaApp() : CWinApp(u"olza"), m_panelLibraries(default_input_panels()) {}

COlzaApp::~COlzaApp() {
    if (m_instanceLock != nullptr)
        CloseHandle(m_instanceLock);
}

BOOL COlzaApp::InitInstance() {
    m_instanceLock = CreateMutex(nullptr, FALSE, u"olza");
    if (m_instanceLock == nullptr) {
        m_lockError = GetLastError();
        m_startEnd = StartEnd::lock_failed;
        return FALSE;
    }
    // CreateMutex succeeds for a second instance too and shows the difference through the last
    // error alone, so no other system call may come in between.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(m_instanceLock);
        // Cleared so that the destructor does not close the handle a second time.
        m_instanceLock = nullptr;
        m_startEnd = StartEnd::other_instance;
        if (HWND first = FindWindow(nullptr, u"olza"))
            SetForegroundWindow(first);
        return FALSE;
    }
    if (DeviceSetUp(m_panelLibraries)) {
        m_startEnd = StartEnd::soft_reset;
        ShowSoftResetNoticeAndReset();
        return FALSE;
    }
    if (!CheckFreeSpace() || !CheckClock()) {
        m_startEnd = StartEnd::declined;
        return FALSE;
    }

    InitCommonControls();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COlzaDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(COlzaView)));
    // Shown with or without its picture: without one it is an empty window for its 2000 ms.
    if (m_showSplash && m_splash.Create(IDD_SPLASH)) {
        m_splash.ShowWindow(SW_SHOW);
        m_splash.UpdateWindow();
    }
    SetUpTaskbar();

    // The restore comes before the four set-up calls and the backup after them, so the backup is
    // taken with their changes in place.
    RestoreJkn(-1);
    JZaInit();
    JYaInit();
    JDbInit();
    JKJknInit();
    BackupJkn(-1);

    m_table.BuildProgramTable();

    CCommandLineInfo info;
    ParseCommandLine(info);
    return ProcessShellCommand(info);
}

int COlzaApp::ExitInstance() {
    // When the view has already ended the program in its OnDestroy, this finds nothing loaded and
    // the -1 is ignored.
    m_host.EndProgram();
    return CWinApp::ExitInstance();
}
