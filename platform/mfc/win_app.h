#pragma once
// The application object and its message loop.
//
// A program defines one global object of a CWinApp subclass and starts with AfxWinMain, which
// runs InitInstance and then Run (or, when InitInstance returns FALSE, only ExitInstance), and
// returns ExitInstance's code. Run takes each message with PumpMessage: PreTranslateMessage
// (the walk of CWnd::WalkPreTranslateTree from the target up to the main window, then the main
// window for messages of windows outside it; modeless dialogs run IsDialogMessage in their
// PreTranslateMessage), then TranslateMessage and DispatchMessage. When the queue is empty it
// calls OnIdle with 0, 1, ... until OnIdle returns FALSE; OnIdle(1) of the base frees the
// temporary wrappers (olza::mfc_delete_temp_maps). Modal dialogs run the same steps in their own
// loop. When the main window is destroyed the loop is told to quit.
//
// A shared library may carry an application object too: it belongs to that library's module
// state (module_state.h) and leaves the program's alone.
//
// Documents: the application owns the document templates given to AddDocTemplate (and deletes
// them when it goes). OnFileNew opens a new document of the first template;
// ProcessShellCommand carries out the start command (a new document by default). ID_APP_EXIT
// comes to OnAppExit, which closes the main window.

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/position.h"
#include "platform/user/user.h"

#include <memory>
#include <vector>

class CWnd;
class CDocTemplate;
class CCommandLineInfo;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    // The exit code.
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's code after WM_QUIT.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // One message: FALSE for WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE to be called again before the loop waits.
    virtual BOOL OnIdle(LONG lCount);
    // Whether the message ends an idle period (repeated stylus moves and paints do not).
    virtual BOOL IsIdleMessage(MSG* pMsg);

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

protected:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // lpszAppName null: the string AFX_IDS_APP_TITLE of the module, else the program's file name
    // without extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    // The registry profile: HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>, the
    // profile name being the application name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The name as described at the constructor (computed on first use).
    LPCTSTR GetAppName();

    // Documents (doc_template.h). The application takes pTemplate over.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // The command line never names a document here: rCmdInfo keeps FileNew.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // FileNew: OnFileNew, TRUE when there is a main window afterwards; FileNothing: TRUE; any
    // other command: FALSE.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // A new document of the first template.
    void OnFileNew();
    // Closes the main window (WM_CLOSE).
    void OnAppExit();

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

protected:
    DECLARE_MESSAGE_MAP()

private:
    AFX_MODULE_STATE* m_pModuleState = nullptr;
    std::vector<std::unique_ptr<CDocTemplate>> m_docTemplates;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
    CString m_strProfileName;
};

#define AFX_IDS_APP_TITLE 0xE000

// Sets up the application object of the current module state with the program's arguments.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// What a program's entry point does: AfxWinInit, InitApplication, InitInstance, then Run or
// ExitInstance. -1 when there is no application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// The loop steps, for loops outside CWinThread::Run (modal dialogs): through the thread's
// object when there is one.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* pMsg);

namespace olza {

// For tests: runs the class library's loop on the calling thread until the queue is empty and
// the idle processing (OnIdle with 0, 1, ... or, without an application, freeing the
// temporaries) is done; WM_QUIT stops it and stays queued. Gives up after `limit` messages.
// Returns the number of messages pumped.
size_t mfc_pump_until_idle(size_t limit = 100000);

} // namespace olza
