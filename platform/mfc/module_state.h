#pragma once
// Module states: what the class library knows per module (the program or a shared library that
// carries an application object of its own): its application object, instance and resource
// handles and application name.
//
// The current state is the program's unless a thread switched with AFX_MANAGE_STATE (an export
// of a library with its own application object does that on entry). So a library's second
// application object never takes AfxGetApp or AfxGetMainWnd away from the program's.

#include "platform/core/types.h"
#include "platform/kernel/module_anchor.h"

class CWinApp;
class CWinThread;
class CWnd;

struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCTSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = FALSE;
};

// The calling thread's current module state.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's.
AFX_MODULE_STATE* AfxGetAppModuleState();

// Makes p the thread's current module state for the rest of the scope.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);

// The state of the module whose code says this.
#define AfxGetStaticModuleState() (::olza::mfc_module_state_at(&::olza::module_anchor))

// From the current module state.
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
LPCTSTR AfxGetAppName();
// The thread's message-loop object: the one running on this thread, else the application.
CWinThread* AfxGetThread();
// Its main window (null when none).
CWnd* AfxGetMainWnd();

namespace olza {

// The state of a module (made on first use); NULL, or an address in no module, is the program.
AFX_MODULE_STATE* mfc_module_state_of(HMODULE module);
AFX_MODULE_STATE* mfc_module_state_at(const void* address);

namespace mfc_detail {
// The thread's own loop object while its Run or a modal loop of it runs (CWinThread sets it).
void set_current_thread(CWinThread* thread);
CWinThread* current_thread();
} // namespace mfc_detail

} // namespace olza
