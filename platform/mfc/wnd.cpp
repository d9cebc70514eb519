// CWnd: handle maps, creation and destruction, subclassing, and AfxWndProc.

#include "platform/mfc/wnd.h"

#include "platform/core/errors.h"
#include "platform/kernel/debug.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/win_app.h"

using namespace olza::mfc_detail;

// Ties CWnd objects to window handles and carries messages to them. CreateEx parks the object in a
// thread-local slot, and AfxWndProc attaches it at WM_NCCREATE; a window of another class is
// attached by SubclassWindow once it exists. From then on AfxWndProc finds the object in the
// permanent map and runs its WindowProc through call_window_proc, which records the message for
// Default and reflection. WM_NCDESTROY ends the tie: the object detaches first and PostNcDestroy
// runs last, as it may delete the object.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

using WndPermanentMap = PermanentMap<HWND, CWnd>;
using WndTempMap = TempMap<HWND, CWnd, &CWnd::m_hWnd>;

WndPermanentMap& permanent_map() {
    static NoDestroy<WndPermanentMap> map;
    return map.get();
}

thread_local WndTempMap t_temp_map;
// The object whose window CreateWindowEx is making now on this thread.
thread_local CWnd* t_pending = nullptr;
// The message the thread's window procedure handles now (Default, reflection).
thread_local MSG t_current{};

// Tells CreateEx whether a new window will call AfxWndProc from the start and so claim the pending
// object itself. An unknown class gives false.
bool class_proc_is_ours(LPCTSTR class_name) {
    WNDCLASS wc{};
    return GetClassInfo(nullptr, class_name, &wc) && wc.lpfnWndProc == &AfxWndProc;
}

} // namespace

void olza::mfc_detail::delete_temp_wnds() {
    t_temp_map.clear();
}

// cls must be CWnd or a class derived from it, because the static_cast does not check.
CWnd* olza::mfc_detail::temp_wnd_of_class(HWND hwnd, CRuntimeClass* cls) {
    if (hwnd == nullptr)
        return nullptr;
    return t_temp_map.get_made(
        hwnd, cls, [cls] { return std::unique_ptr<CWnd>(static_cast<CWnd*>(cls->CreateObject())); });
}

size_t olza::mfc_detail::temp_wnd_count() {
    return t_temp_map.size();
}

void olza::mfc_detail::set_pending_create(CWnd* wnd) {
    t_pending = wnd;
}

CWnd* olza::mfc_detail::pending_create() {
    return t_pending;
}

CWnd* olza::mfc_detail::take_pending_create(HWND hwnd) {
    CWnd* wnd = t_pending;
    if (wnd == nullptr || wnd->m_hWnd != nullptr)
        return nullptr;
    // Emptied before PreSubclassWindow, whose override may create windows that must not claim this
    // object.
    t_pending = nullptr;
    if (!wnd->Attach(hwnd))
        return nullptr;
    wnd->PreSubclassWindow();
    return wnd;
}

LRESULT olza::mfc_detail::call_window_proc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages nest: a WM_COMMAND handler that sets a text has WM_SETTEXT handled inside it, and
    // its later Default() must still see WM_COMMAND.
    MSG saved = t_current;
    t_current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    // Stays 0 as the answer when a handler throws.
    LRESULT result = 0;
    // Nothing may unwind through the window layer: a handler's exception ends here.
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        olza::debug_output(u"class library: an exception left a message handler\n");
        e->Delete();
    } catch (...) {
        olza::debug_output(u"class library: an exception left a message handler\n");
    }
    t_current = saved;
    return result;
}

void olza::mfc_detail::register_wnd_class() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        // A system colour stands in for a brush as its index plus one, so that index 0 differs
        // from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = AFX_WND_CLASS;
        return RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
}

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Only WM_NCCREATE may claim the pending object; other messages of an unattached window get
    // the system's default.
    if (wnd == nullptr && nMsg == WM_NCCREATE)
        wnd = take_pending_create(hWnd);
    if (wnd == nullptr)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    LRESULT result = call_window_proc(wnd, hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        // A WM_NCDESTROY handler that did not call CWnd::OnNcDestroy still lets go here. The
        // object may be gone by now (PostNcDestroy deletes some), so look it up again.
        if (CWnd* still = CWnd::FromHandlePermanent(hWnd))
            still->let_go_after_nc_destroy();
    }
    return result;
}

CWnd::~CWnd() {
    // A temporary wrapper is not in the permanent map, so deleting it leaves the window alone. For
    // a permanent object, derived parts are already gone here: messages sent during the
    // destruction reach CWnd's own virtuals, not overrides.
    if (m_hWnd != nullptr && permanent_map().find(m_hWnd) == this) {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return from_handle<CWnd>(hWnd, RUNTIME_CLASS(CWnd), permanent_map(), t_temp_map);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? permanent_map().find(hWnd) : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr)
        return FALSE;
    if (CWnd* holder = permanent_map().find(hWndNew); holder != nullptr && holder != this)
        return FALSE;
    m_hWnd = hWndNew;
    permanent_map().add(hWndNew, this);
    return TRUE;
}

// The window lives on with its procedure unchanged; if that is AfxWndProc, its messages then go to
// the system's default. UnsubclassWindow is the way to restore a previous procedure.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h != nullptr)
        permanent_map().remove(h, this);
    m_hWnd = nullptr;
    return h;
}

void CWnd::let_go_after_nc_destroy() {
    // The end of the main window is the end of the thread's message loop.
    if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Detaching first means AfxWndProc's second lookup finds nothing, so PostNcDestroy runs once.
    // It comes last because the object may be gone afterwards.
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AFX_WND_CLASS;
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Edges become sizes: left 10, top 20, right 110, bottom 70 give x 10, y 20, width 100, height
    // 50. For a child window the menu argument carries the control id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd != nullptr)
        return FALSE;
    register_wnd_class();
    // Positional: the structure lists height before width and y before x.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                    x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    const bool ours = class_proc_is_ours(cs.lpszClass);
    CWnd* outer_pending = t_pending;
    if (ours)
        t_pending = this;
    HWND hwnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Restored even when creation failed before WM_NCCREATE, so no later window claims this object
    // by mistake.
    t_pending = outer_pending;
    if (hwnd == nullptr)
        return FALSE;
    if (!ours && m_hWnd == nullptr) {
        // Another class's window: ours from its first message after creation on.
        if (!SubclassWindow(hwnd))
            return FALSE;
    }
    return m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    // The object is attached already, so AfxWndProc finds it from the first message after the
    // swap. Were AfxWndProc kept as the base, DefWindowProc would call back into this object
    // without end.
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window of the class library's own class keeps the system's default as its base.
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr)
        return FALSE;
    HWND control = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    if (control == nullptr)
        return FALSE;
    return SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pfnSuper != nullptr)
        ::SetWindowLong(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

const MSG* CWnd::GetCurrentMessage() {
    return &t_current;
}

LRESULT CWnd::Default() {
    // Uses the recorded message, so changes a handler made to its own parameters have no effect;
    // pass those to DefWindowProc instead.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h != nullptr; h = ::GetParent(h)) {
        // Permanent objects only: windows without one are skipped, and hWndStop itself is still
        // offered the message before the walk ends.
        if (CWnd* wnd = FromHandlePermanent(h); wnd != nullptr && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == hWndStop)
            break;
    }
    return FALSE;
}
