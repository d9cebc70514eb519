/*
 * Keeps one AFX_MODULE_STATE per module in a locked map and a per-thread pointer that selects the
 * current one. The Afx getters read through AfxGetModuleState, which falls back to the program's
 * state when the thread has selected none. AFX_MAINTAIN_STATE2 changes the selection for a scope,
 * and a second thread-local holds the running loop object that AfxGetThread prefers over the
 * application.
 */
#include "platform/mfc/module_state.h"

#include "platform/kernel/module.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/win_app.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// The lock covers the map only; the fields of a state are read and written without it.
struct States {
    std::mutex lock;
    std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> by_module;
};

States& states() {
    static olza::mfc_detail::NoDestroy<States> s;
    return s.get();
}

thread_local AFX_MODULE_STATE* t_current_state = nullptr;
thread_local CWinThread* t_current_thread = nullptr;

} // namespace

// Null is replaced by the program's handle before the lookup, so both spellings share one state.
// The states are held by pointer and no entry is erased here, so a returned address stays valid as
// the map grows.
AFX_MODULE_STATE* olza::mfc_module_state_of(HMODULE module) {
    HMODULE program = GetModuleHandleW(nullptr);
    if (module == nullptr)
        module = program;
    auto& s = states();
    std::lock_guard g(s.lock);
    auto& slot = s.by_module[module];
    if (!slot) {
        slot = std::make_unique<AFX_MODULE_STATE>();
        slot->m_hCurrentInstanceHandle = module;
        slot->m_hCurrentResourceHandle = module;
        slot->m_bDLL = module != program;
    }
    return slot.get();
}

AFX_MODULE_STATE* olza::mfc_module_state_at(const void* address) {
    return mfc_module_state_of(module_from_address(address));
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return olza::mfc_module_state_of(nullptr);
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_current_state ? t_current_state : AfxGetAppModuleState();
}

// The old pointer is saved in the initialiser, before the body overwrites it. Scopes must
// therefore end in reverse order on the thread that opened them.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
    : m_pPrevModuleState(t_current_state) {
    t_current_state = pModuleState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    t_current_state = m_pPrevModuleState;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

// The name is fetched from the application once and the pointer is kept in the state, so a later
// call does not ask again. The result is null while there is neither a name nor an application.
LPCTSTR AfxGetAppName() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_lpszCurrentAppName == nullptr && state->m_pCurrentWinApp != nullptr)
        state->m_lpszCurrentAppName = state->m_pCurrentWinApp->GetAppName();
    return state->m_lpszCurrentAppName;
}

void olza::mfc_detail::set_current_thread(CWinThread* thread) {
    t_current_thread = thread;
}

CWinThread* olza::mfc_detail::current_thread() {
    return t_current_thread;
}

CWinThread* AfxGetThread() {
    if (t_current_thread != nullptr)
        return t_current_thread;
    // The application of the current module state, so null when that state has none.
    return AfxGetApp();
}

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}
