// CWnd: the way of a message through WindowProc, the message map, command and notification
// routing, reflection, and the default handlers.

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"

using namespace olza::mfc_detail;

// Decides who handles a window message. WindowProc asks OnWndMsg first and falls back to
// DefWindowProc when it returns FALSE. OnWndMsg sends WM_COMMAND and WM_NOTIFY through OnCommand
// and OnNotify, which offer them to the control's object before OnCmdMsg; other messages are
// looked up in the message map. Reflection takes the message recorded by call_window_proc, not the
// handler's parameters, and gives it to the control under numbers raised by WM_REFLECT_BASE. The
// default handlers replay that same recorded message through Default.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
// The default handlers that offer a message to the control it concerns.
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(WM_DELETEITEM, OnReflectableItem)
ON_MESSAGE(WM_COMPAREITEM, OnReflectableItem)
ON_MESSAGE(WM_VKEYTOITEM, OnReflectableItem)
ON_MESSAGE(WM_CHARTOITEM, OnReflectableItem)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd* olza::mfc_detail::wnd_from_handle(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

CDC* olza::mfc_detail::dc_from_handle(HDC hdc) {
    return CDC::FromHandle(hdc);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        result = 1;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &result))
            return FALSE;
    } else {
        // Every WM_CTLCOLOR* message comes to the WM_CTLCOLOR entry.
        const bool ctlcolor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
        // The seven numbers share one map entry, so only the lookup uses WM_CTLCOLOR; call.message
        // keeps the real number.
        const AFX_MSGMAP_ENTRY* entry =
            find_message_entry(GetMessageMap(), ctlcolor ? WM_CTLCOLOR : message, 0, 0);
        if (entry == nullptr)
            return FALSE;
        MsgCall call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        if (!call_entry(this, entry, call))
            return FALSE;
        result = call.result;
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // For edit control 101 sending EN_CHANGE (0x0300), wParam is 0x03000065: id 101 in the low
    // word, code 0x0300 in the high word.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        // The control's own object gets the first look (ON_CONTROL_REFLECT).
        if (ReflectLastMsg(control))
            return TRUE;
        return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
    }
    // Menus and accelerators: code 1 is an accelerator, routed like a menu command.
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(header->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // WM_NOTIFY in the high word keeps these codes apart from WM_COMMAND codes: NM_CLICK (-2)
    // becomes 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)),
                    &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    // A window without a permanent object has nobody to ask, so the caller carries on with its own
    // handling.
    CWnd* child = FromHandlePermanent(hWndChild);
    if (child == nullptr)
        return FALSE;
    return child->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG* current = GetCurrentMessage();
    LRESULT ignored = 0;
    return OnChildNotify(current->message, current->wParam, current->lParam, pResult ? pResult : &ignored);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND: {
        // The raised high word separates a notification about this control from one its own
        // children send. The id is 0 because the control is its own target.
        const int code = static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND));
        if (!OnCmdMsg(0, code, nullptr, nullptr))
            return FALSE;
        if (pResult != nullptr)
            *pResult = 1;
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr)
            return FALSE;
        AFX_NOTIFY notify{pResult, header};
        return OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                        nullptr);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Looked up here, not through OnWndMsg, which folds only the unraised WM_CTLCOLOR* numbers
        // into one entry and would miss the reflected one.
        const AFX_MSGMAP_ENTRY* entry =
            find_message_entry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (entry == nullptr)
            return FALSE;
        MsgCall call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        if (!call_entry(this, entry, call))
            return FALSE;
        if (pResult != nullptr)
            *pResult = call.result;
        return TRUE;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Without the raised number, the control's inherited WM_DRAWITEM entry would run
        // OnDrawItem, which reflects to the same control again, without end.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        return FALSE;
    }
}

// WM_DELETEITEM, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM: to the control, else the default.
LRESULT CWnd::OnReflectableItem(WPARAM wParam, LPARAM lParam) {
    const UINT message = GetCurrentMessage()->message;
    // The list's handle is in lParam for the key messages; the others name it by control id.
    HWND control = (message == WM_VKEYTOITEM || message == WM_CHARTOITEM)
                       ? reinterpret_cast<HWND>(lParam)
                       : ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
    LRESULT result = 0;
    if (control != nullptr && ReflectLastMsg(control, &result))
        return result;
    return Default();
}

// Default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) {
    // CWnd's own map has no entry for this handler; it runs when a derived class's entry or
    // override calls it. An answer of -1 to WM_CREATE makes the creation fail.
    return static_cast<int>(Default());
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnNcDestroy() {
    // Default needs m_hWnd and m_pfnSuper, which letting go clears. Nothing may follow the second
    // call, since PostNcDestroy may delete the object.
    Default();
    let_go_after_nc_destroy();
}

void CWnd::OnClose() {
    // The system's default for WM_CLOSE destroys the window, so a derived handler keeps it open by
    // not calling this.
    Default();
}

void CWnd::OnPaint() {
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT result = 0;
    // For WM_CTLCOLORDLG the window named is the dialog itself; the handle comparison keeps it
    // from reflecting to itself.
    if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For a menu item hwndItem holds a menu, not a window.
    if (lpDrawItemStruct != nullptr && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType != ODT_MENU) {
        // The structure carries no window handle, so the control is found by id. One that asks
        // during its own CreateWindowEx may not be attached yet, and then Default answers.
        if (HWND control = ::GetDlgItem(m_hWnd, nIDCtl); control != nullptr && ReflectLastMsg(control))
            return;
    }
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}

BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    // lParam is the scroll bar control, or null for the window's own bars, which go straight to
    // Default.
    if (HWND bar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam); bar != nullptr && ReflectLastMsg(bar))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    if (HWND bar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam); bar != nullptr && ReflectLastMsg(bar))
        return;
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnSetFocus(CWnd*) {
    Default();
}

void CWnd::OnKillFocus(CWnd*) {
    Default();
}

void CWnd::OnSize(UINT, int, int) {
    Default();
}

void CWnd::OnMove(int, int) {
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}

void CWnd::OnEnable(BOOL) {
    Default();
}

UINT CWnd::OnGetDlgCode() {
    // The answer is a set of DLGC_ bits that tell the dialog manager which keys the control wants
    // itself.
    return static_cast<UINT>(Default());
}

void CWnd::OnHotKey(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    // The system's default sends WM_SIZE and WM_MOVE from here, so a derived handler that skips it
    // gets no OnSize or OnMove.
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM) {
    // Moving, sizing and closing from the system menu happen in the default processing, so
    // skipping this for a command blocks it.
    Default();
}

void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}

void CWnd::OnCancelMode() {
    Default();
}
