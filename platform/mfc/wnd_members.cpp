// CWnd: the members that are a call of the window layer on m_hWnd.

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

// Gives CWnd its everyday window operations by handing m_hWnd to the global window functions,
// mostly one call per member. Handles that come back are turned into CWnd or CDC pointers through
// FromHandle, so callers stay with class objects. m_hWnd is passed as it stands, so a member
// called before a window is attached works on whatever value it holds. A few members add logic of
// their own: the style changes share one helper, and GetSafeOwner and CenterWindow walk parents
// and owners and fall back to the application's main window.
void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // The length is asked first to size the buffer. Zero or less leaves rString empty and skips
    // the buffer calls.
    const int length = ::GetWindowTextLength(m_hWnd);
    if (length <= 0) {
        rString.Empty();
        return;
    }
    LPTSTR buffer = rString.GetBufferSetLength(length);
    // The count includes the terminating null, hence length + 1: a text of 4 characters is fetched
    // with a limit of 5 and reports 4 copied.
    const int copied = ::GetWindowText(m_hWnd, buffer, length + 1);
    // Sets the string to what was really copied, which may be shorter than the length announced.
    rString.ReleaseBuffer(copied);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

// A nonzero bBigIcon of whatever value is sent as 1, the big icon. The result is the icon the
// window had before.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        ::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? 1 : 0, reinterpret_cast<LPARAM>(hIcon)));
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Shared by the ModifyStyle and ModifyStyleEx overloads; index selects the normal or extended
// style word.
BOOL modify(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd, index));
    // Removal comes before addition, so a bit named in both ends up set: style 5 with remove 1 and
    // add 2 gives 6, and with remove 4 and add 4 stays 5.
    const DWORD changed = (style & ~remove) | add;
    // FALSE tells the caller that the style already was as asked; nothing is stored and the frame
    // is not refreshed.
    if (style == changed)
        return FALSE;
    ::SetWindowLong(hwnd, index, static_cast<LONG_PTR>(static_cast<LONG>(changed)));
    // With flags of 0 only the style word changes. Otherwise SWP_FRAMECHANGED has the frame
    // recalculated, and the no-move and no-size flags make the zero coordinates harmless.
    if (flags != 0)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | flags);
    return TRUE;
}

} // namespace

// Works on the handle given, not on m_hWnd.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modify(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modify(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modify(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modify(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// Climbs only while the window at hand is a child, starting with this one, so a top-level window
// yields itself and its owner is not followed.
CWnd* CWnd::GetParentOwner() const {
    HWND h = m_hWnd;
    while (h != nullptr && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return FromHandle(h);
}

// Unlike GetParentOwner this does not stop at the first window without WS_CHILD: GetParent also
// answers the owner of a pop-up, so a dialog leads on to the window that owns it.
CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (h != nullptr) {
        HWND up = ::GetParent(h);
        if (up == nullptr)
            break;
        h = up;
    }
    return FromHandle(h);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}

// GW_CHILD gives the first child in Z order, not a sibling or a top-level window.
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetWindow(m_hWnd, GW_CHILD));
}

// A null pWnd is answered with FALSE before its handle is read.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

// Returns the identifier the window had before.
int CWnd::SetDlgCtrlID(int nID) {
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID));
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// The result says whether the window was visible before the call, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

// Nonzero means the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

// The result is the window that had the focus before, not this one.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // HWND_TOP and friends come as CWnd pointers holding those values (&CWnd::wndTop and the
    // like are not provided); a real object gives its window.
    HWND after = reinterpret_cast<HWND>(const_cast<CWnd*>(pWndInsertAfter));
    const auto value = reinterpret_cast<intptr_t>(pWndInsertAfter);
    // Values from -2 to 1 are the special HWND constants and must not be dereferenced. A null
    // pointer falls in that range and so means HWND_TOP.
    if (value < -2 || value > 1)
        after = pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}

// The rectangle is mapped as two points, its top-left and bottom-right corners; the null target
// stands for the screen. With the client origin at (100, 50), {0, 0, 20, 10} becomes {100, 50,
// 120, 60}.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// A null pwndTo maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// The null rectangle marks the whole client area.
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(*prgnUpdate) : nullptr, flags);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::SetRedraw(BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0);
}

// Each call needs its EndPaint with the same PAINTSTRUCT, which ends the painting and releases the
// DC.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) {
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) {
    ::EndPaint(m_hWnd, lpPaint);
}

// The DC must go back through ReleaseDC of this same window, as that passes m_hWnd along with it.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC) {
    if (pDC == nullptr)
        return 0;
    return ::ReleaseDC(m_hWnd, pDC->m_hDC);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

// Finds the window that should own a new dialog or message box. A missing pParent, or one without
// a window, is replaced by the main window.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND h = pParent ? pParent->m_hWnd : nullptr;
    if (h == nullptr) {
        CWnd* main = AfxGetMainWnd();
        h = main ? main->m_hWnd : nullptr;
    }
    // Up to the top-level window.
    while (h != nullptr && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    // Written before the checks below, so the caller gets the top-level handle, possibly null,
    // even when the result is nullptr.
    if (pWndTop != nullptr)
        *pWndTop = h;
    if (h == nullptr || !::IsWindow(h))
        return nullptr;
    // The pop-up that is active in front of it (a message box over a modal dialog over it).
    HWND active = ::GetActiveWindow();
    // Follows the owners of the active window back towards h. If a message box is active over a
    // dialog owned by h, the walk goes box, dialog, h, and the box is returned.
    for (HWND o = active; o != nullptr; o = ::GetWindow(o, GW_OWNER)) {
        if (o == h)
            return FromHandle(active);
    }
    return FromHandle(h);
}

// The centre comes from pAlternateOwner if given, else from the parent of a child or the owner of
// a top-level window.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    const bool child = (GetStyle() & WS_CHILD) != 0;
    HWND center = nullptr;
    if (pAlternateOwner != nullptr)
        center = pAlternateOwner->m_hWnd;
    else if (child)
        center = ::GetParent(m_hWnd);
    else
        center = ::GetWindow(m_hWnd, GW_OWNER);
    // An unowned top-level window uses the main window, unless it is the main window itself.
    if (center == nullptr && !child) {
        CWnd* main = AfxGetMainWnd();
        if (main != nullptr && main->m_hWnd != m_hWnd)
            center = main->m_hWnd;
    }
    RECT area{};
    RECT target{};
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
        // A child is positioned in its parent's client coordinates, so another window's screen
        // rectangle has to be converted first.
        if (center != nullptr && center != ::GetParent(m_hWnd)) {
            ::GetWindowRect(center, &target);
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&target), 2);
        } else {
            target = area;
        }
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        // An owner that is hidden gives no place to centre on.
        if (center != nullptr && ::IsWindowVisible(center))
            ::GetWindowRect(center, &target);
        else
            target = area;
    }
    RECT mine{};
    ::GetWindowRect(m_hWnd, &mine);
    // Only the size is taken from the screen rectangle, so this serves children too.
    const int width = mine.right - mine.left;
    const int height = mine.bottom - mine.top;
    // A target from 0 to 240 and a width of 100 give 120 - 50 = 70.
    int x = (target.left + target.right) / 2 - width / 2;
    int y = (target.top + target.bottom) / 2 - height / 2;
    // Keep it on the work area (the parent's client area for a child).
    if (x + width > area.right)
        x = area.right - width;
    // Tested after the right edge so that the left edge wins for a window wider than the area:
    // with an area of 0 to 240 and a width of 300, x goes from -30 to -60 and then to 0.
    if (x < area.left)
        x = area.left;
    if (y + height > area.bottom)
        y = area.bottom - height;
    // The top wins over the bottom in the same way, which keeps the caption of a too tall window
    // in view.
    if (y < area.top)
        y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BeginModalState() {
    ::EnableWindow(m_hWnd, FALSE);
}

void CWnd::EndModalState() {
    ::EnableWindow(m_hWnd, TRUE);
}
