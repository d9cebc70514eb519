/*
 * Starts the application, runs its message loop and keeps its settings in the registry. The
 * constructor registers the object in its module state, where AfxWinMain finds it, hands it the
 * arguments and makes it the current thread object before InitInstance and Run. The loop reads
 * into m_msgCur, which dispatch, the idle test and the exit code then share. The free pump
 * functions go through the current thread object, so its overrides also apply in loops outside
 * Run.
 */
#include "platform/mfc/win_app.h"

#include "platform/core/constants.h"
#include "platform/files/registry.h"
#include "platform/kernel/module.h"
#include "platform/mfc/doc_template.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/wnd.h"
#include "platform/user/resource.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::ExitInstance() {
    // After WM_QUIT the loop's last message is still in m_msgCur, and its wParam carries the code
    // given to PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr)
        return FALSE;
    CWnd* main = GetMainWnd();
    HWND stop = main ? main->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(stop, pMsg))
        return TRUE;
    // A window outside the main window (a modeless top-level screen) still lets the main
    // window see its messages last.
    if (stop != nullptr && ::IsWindow(stop)) {
        // Finds the outermost ancestor of the target. If that is the main window, the walk above
        // has already covered it, and asking again would offer it the same message twice.
        HWND top = pMsg->hwnd;
        while (HWND up = ::GetParent(top))
            top = up;
        if (top != stop)
            return main->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is neither translated nor dispatched; taking it from the queue is enough to turn
    // the loop.
    if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // The first idle call only asks for another. The temporary wrappers go on the second, so with
    // the base class an idle period takes two calls: 0 gives TRUE, 1 gives FALSE.
    if (lCount <= 0)
        return TRUE;
    olza::mfc_delete_temp_maps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Returns before m_nMsgLast is updated, so a paint between two moves at the same point does
    // not make the second one look new.
    if (pMsg->message == WM_PAINT)
        return FALSE;
    if (pMsg->message == WM_MOUSEMOVE) {
        // Both point and previous message must match. A first move to (10, 20) restarts idle work,
        // a second one there does not, but a move there after a key press does.
        if (pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y && m_nMsgLast == WM_MOUSEMOVE)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
    }
    m_nMsgLast = pMsg->message;
    return TRUE;
}

int CWinThread::Run() {
    // Run can be entered while another thread object is current, as from AfxWinMain, so the old
    // one is kept and put back at the end.
    CWinThread* outer = olza::mfc_detail::current_thread();
    olza::mfc_detail::set_current_thread(this);
    BOOL idle = TRUE;
    LONG idle_count = 0;
    int code = 0;
    for (;;) {
        // Idle work runs only while the queue is empty, and an arriving message interrupts it
        // between calls. Once OnIdle returns FALSE, the loop falls through to PumpMessage, which
        // blocks in GetMessage until something arrives.
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle_count++))
                idle = FALSE;
        }
        bool quit = false;
        do {
            if (!PumpMessage()) {
                quit = true;
                break;
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                // Counting starts again at 0, so the next empty queue gets the full idle sequence.
                idle_count = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
        if (quit) {
            code = ExitInstance();
            break;
        }
    }
    olza::mfc_detail::set_current_thread(outer);
    return code;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    // The module the object lives in owns it: the program's global object, or a library's.
    // An object on the stack or the heap (tests) counts as the program's.
    m_pModuleState = olza::mfc_module_state_at(this);
    m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
    // The first application object of a module stays current; a later one leaves it in place.
    if (m_pModuleState->m_pCurrentWinApp == nullptr) {
        m_pModuleState->m_pCurrentWinApp = this;
        m_pModuleState->m_lpszCurrentAppName = nullptr;
    }
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        // The pointer refers to the string member's own buffer, so the two must change together.
        // Being non-null, it also stops GetAppName from looking for a title.
        m_pszAppName = m_strAppName;
    }
}

CWinApp::~CWinApp() {
    // The templates close their documents while the application is still the current one.
    m_docTemplates.clear();
    // An object that was not the registered one must not unregister the one that is.
    if (m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = nullptr;
        m_pModuleState->m_lpszCurrentAppName = nullptr;
    }
    if (olza::mfc_detail::current_thread() == this)
        olza::mfc_detail::set_current_thread(nullptr);
}

LPCTSTR CWinApp::GetAppName() {
    if (m_pszExeName == nullptr) {
        WCHAR path[MAX_PATH] = {};
        GetModuleFileNameW(m_hInstance, path, MAX_PATH);
        CString name(path);
        int slash = name.ReverseFind(u'\\');
        if (slash >= 0)
            name = name.Mid(slash + 1);
        int dot = name.ReverseFind(u'.');
        // A dot in first place is kept as part of the name: "panel.exe" becomes "panel", while
        // ".panel" stays whole.
        if (dot > 0)
            name = name.Left(dot);
        m_strExeName = name;
        m_pszExeName = m_strExeName;
    }
    if (m_pszAppName == nullptr) {
        LPCWSTR data = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself in
        // data. That text need not end in a null, so the returned length has to go along with it.
        int length = LoadStringW(m_hInstance, AFX_IDS_APP_TITLE, reinterpret_cast<LPWSTR>(&data), 0);
        m_strAppName = length > 0 ? CString(data, length) : m_strExeName;
        m_pszAppName = m_strAppName;
    }
    return m_pszAppName;
}

BOOL CWinApp::InitApplication() {
    GetAppName();
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
    return CWinThread::OnIdle(lCount);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : u"";
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = GetAppName();
    m_pszProfileName = m_strProfileName;
}

namespace {

// The section's key, created for writing; NULL without a registry key.
HKEY open_section(const CString& registry_key, const CString& profile, LPCTSTR section, bool create) {
    if (registry_key.IsEmpty() || section == nullptr)
        return nullptr;
    CString path = CString(u"Software\\") + registry_key + u"\\" + profile + u"\\" + section;
    HKEY key = nullptr;
    // Reads open without creating, so asking for a missing section leaves no empty key behind.
    LONG rc = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                      nullptr)
                     : RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

} // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    HKEY key = open_section(m_strRegistryKey, m_strProfileName, lpszSection, false);
    if (key == nullptr)
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as missing. A default of -1 comes back as 4294967295,
    // and a cast to int restores it.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    HKEY key = open_section(m_strRegistryKey, m_strProfileName, lpszSection, true);
    if (key == nullptr)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG rc =
        RegSetValueEx(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString fallback(lpszDefault ? lpszDefault : u"");
    HKEY key = open_section(m_strRegistryKey, m_strProfileName, lpszSection, false);
    if (key == nullptr)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // The null buffer asks for type and byte size only, so the string can be sized before the
    // second query fills it.
    LONG rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size);
    CString value;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        LPTSTR buffer = value.GetBufferSetLength(static_cast<int>(size / sizeof(WCHAR)));
        rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
        // The stored size counts the terminator: "abc" takes 8 bytes, so the buffer holds 4
        // characters, and this cuts the length back to 3.
        value.ReleaseBuffer();
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_SZ ? value : fallback;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    HKEY key = open_section(m_strRegistryKey, m_strProfileName, lpszSection, true);
    if (key == nullptr)
        return FALSE;
    LONG rc = ERROR_SUCCESS;
    if (lpszValue == nullptr) {
        // A null value removes the entry; if there was none, the call fails and the caller gets
        // FALSE.
        rc = RegDeleteValue(key, lpszEntry);
    } else {
        CString value(lpszValue);
        rc = RegSetValueEx(key, lpszEntry, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(value)),
                           static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR)));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    // A null instance leaves the one the constructor took from the module state.
    if (hInstance != nullptr)
        app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    // AfxWinInit must come first, because InitApplication works out the name from m_hInstance.
    if (app == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) ||
        !app->InitApplication())
        return -1;
    CWinThread* outer = olza::mfc_detail::current_thread();
    // Set before InitInstance, so a modal loop started there already pumps through the application
    // object.
    olza::mfc_detail::set_current_thread(app);
    int code = 0;
    if (!app->InitInstance()) {
        // A window made before InitInstance gave up is destroyed before ExitInstance runs.
        if (app->m_pMainWnd != nullptr && ::IsWindow(app->m_pMainWnd->m_hWnd))
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    olza::mfc_detail::set_current_thread(outer);
    return code;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* thread = AfxGetThread())
        return thread->PreTranslateMessage(pMsg);
    return pMsg->hwnd != nullptr && CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage() {
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    thread_local MSG msg{};
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

size_t olza::mfc_pump_until_idle(size_t limit) {
    size_t pumped = 0;
    MSG peek{};
    for (;;) {
        while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            // Peeking leaves the message queued, so neither WM_QUIT nor the message beyond the
            // limit is lost. pumped is not reset between rounds, so the limit covers the whole
            // call.
            if (peek.message == WM_QUIT || pumped >= limit)
                return pumped;
            ++pumped;
            AfxPumpMessage();
        }
        if (CWinThread* thread = AfxGetThread()) {
            LONG count = 0;
            // Stops after 100 calls, 0 to 99, so an OnIdle that keeps returning TRUE cannot hang
            // the caller.
            while (thread->OnIdle(count++) && count < 100) {
            }
        } else {
            mfc_delete_temp_maps();
        }
        // Idle work may itself post messages, so the queue is checked once more before the call
        // ends.
        if (!::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE))
            return pumped;
    }
}
