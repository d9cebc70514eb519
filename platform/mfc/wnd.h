#pragma once
// CWnd: a window object around an HWND.
//
// Handle maps. A CWnd that creates, attaches or subclasses a window is its permanent object:
// FromHandle and FromHandlePermanent give it back for that HWND (one map for the process, as
// there is one GUI thread). FromHandle of a window nobody attached gives a temporary CWnd that
// lives until the thread's next idle time (olza::mfc_delete_temp_maps, which the message loops
// call); do not keep such pointers across messages. The object lets go of its window after
// WM_NCDESTROY (then PostNcDestroy runs), and a CWnd destroyed while it still has a window
// destroys the window.
//
// Messages. Windows created here, and windows subclassed here, have AfxWndProc as their
// procedure: it finds the permanent object and calls WindowProc, which tries OnWndMsg (the
// message map) and otherwise DefWindowProc (the window's previous procedure when it was
// subclassed, else the system's). A handler gets the default processing with Default().
// Windows of the class library's own window class see every message from WM_NCCREATE on;
// windows of other classes made by Create (an "Edit", say) are subclassed as soon as
// CreateWindowEx returns, so their maps see nothing of the creation messages.
//
// Reflection. A parent first offers a control's WM_COMMAND and WM_NOTIFY to the control's object
// (OnChildNotify, the ON_CONTROL_REFLECT and ON_NOTIFY_REFLECT entries of the control's map); a
// plain reflect entry keeps the parent's own handler from running, an _EX entry returning FALSE
// lets it run. WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM,
// WM_HSCROLL and WM_VSCROLL are reflected by the parent's default handlers (OnCtlColor, ...), so
// a parent that handles them itself decides, and reaches the control's handler by calling the
// base handler first.
//
// PreTranslateMessage. Message loops of the class library offer each message to
// PreTranslateMessage of the target window's object, then of each parent up to the top-level
// window (through owners of pop-ups, stopping after the thread's main window), then to the
// application; the first that answers TRUE keeps the message from being dispatched.

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/geometry.h"
#include "platform/mfc/message_map.h"
#include "platform/user/user.h"

class CDC;
class CFont;
class CScrollBar;
class CRgn;
class CDataExchange;
struct CCreateContext;

// m_nFlags.
#define WF_MODALLOOP 0x0008u
#define WF_CONTINUEMODAL 0x0010u

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001u
#define MLF_NOKICKIDLE 0x0002u
#define MLF_SHOWONIDLE 0x0004u

// The procedure of every window the class library creates or subclasses.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The window class the class library registers for Create without a class name.
#define AFX_WND_CLASS u"OlzaWnd"

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    // Handle maps.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // FALSE when hWnd is null or another object holds it already.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Creation. Create with a null class name uses AFX_WND_CLASS.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();

    // Subclassing: the object takes the window over and the window's procedure becomes
    // AfxWndProc; PreSubclassWindow runs after the attach, before the procedure changes.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Puts the previous procedure back and detaches; the window, or null.
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow();

    // The message path.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification the parent passes back; TRUE when the control handled it (*pResult then
    // holds the answer).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message being handled now to hWndChild's object.
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    // PreTranslateMessage from pMsg->hwnd up through its parents; stops after hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // The message this thread's window procedure is handling now.
    static const MSG* GetCurrentMessage();
    // DefWindowProc with the message being handled now.
    LRESULT Default();
    // After the window's WM_NCDESTROY, when the object has let go of it.
    virtual void PostNcDestroy();

    // Modal states: a modal dialog owned by this window calls these around its run. The
    // defaults disable and enable the window.
    virtual void BeginModalState();
    virtual void EndModalState();
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Data exchange with the controls (DoDataExchange); FALSE when a check failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Texts.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

    // Styles.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // nFlags, when not 0, are SetWindowPos flags for a frame change (SWP_FRAMECHANGED and the
    // no-move, no-size, no-z-order ones are added). TRUE when the style changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // Family.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    // The nearest ancestor that is not a child (through parents only).
    CWnd* GetParentOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    static CWnd* GetDesktopWindow();
    // The window that should own a dialog or message box: the top-level window of pParent, else
    // of the thread's main window, and then the last active pop-up of that; null when none.
    // pWndTop, when given, gets the top-level window.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);

    // Dialog items.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // State and placement.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    // Centres over pAlternateOwner, else the owner (a child: the parent), else the thread's main
    // window; a window without any of these is centred on the work area. Stays on the work area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // Coordinates.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    // WM_SETREDRAW.
    void SetRedraw(BOOL bRedraw = TRUE);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    // Temporary wrappers; give them back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // Messages and timers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // A message box owned by this window; a null caption is the application's name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    HWND m_hWnd = nullptr;

protected:
    // Default handlers: the default processing (Default()). OnCtlColor, OnDrawItem,
    // OnMeasureItem, OnHScroll and OnVScroll offer the message to the control first.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    // Lets go of the window (after the default processing) and calls PostNcDestroy; a handler
    // of WM_NCDESTROY must call it.
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    BOOL OnNcActivate(BOOL bActive);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnEnable(BOOL bEnable);
    UINT OnGetDlgCode();
    void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnCancelMode();

    // The procedure the window had before it was subclassed; null for the class library's own.
    WNDPROC m_pfnSuper = nullptr;
    UINT m_nFlags = 0;
    int m_nModalResult = 0;

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;

    LRESULT OnReflectableItem(WPARAM wParam, LPARAM lParam);
    void let_go_after_nc_destroy();
};

namespace olza::mfc_detail {

// The object a window being created right now is meant for: AfxWndProc (or a dialog's
// procedure) attaches it at the window's first message.
void set_pending_create(CWnd* wnd);
CWnd* pending_create();
CWnd* take_pending_create(HWND hwnd);

// Runs WindowProc with the message recorded as the thread's current one (for Default() and
// reflection).
LRESULT call_window_proc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers AFX_WND_CLASS once.
void register_wnd_class();

// A temporary wrapper of a DYNCREATE window class for hwnd, freed at idle time.
CWnd* temp_wnd_of_class(HWND hwnd, CRuntimeClass* cls);

// How many temporary window wrappers this thread holds (for tests).
size_t temp_wnd_count();

} // namespace olza::mfc_detail
