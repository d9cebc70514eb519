/*
 * Finds or makes the CScrollBar for a handle and wraps the scroll bar control's messages.
 * Position, range and page live in the control, so each getter asks it again.
 */
#include "platform/mfc/scroll_bar.h"

#include "platform/mfc/message_thunks.h"

IMPLEMENT_DYNCREATE(CScrollBar, CWnd)

// The scroll bar a WM_HSCROLL or WM_VSCROLL names: its object when that is a CScrollBar, else
// a temporary one (freed at idle time, like every temporary wrapper).
CScrollBar* olza::mfc_detail::scroll_bar_from_handle(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    // An attached object of another class cannot be cast to CScrollBar, so it is passed over and
    // the handle gets a temporary wrapper.
    if (CWnd* attached = CWnd::FromHandlePermanent(hwnd);
        attached && attached->IsKindOf(RUNTIME_CLASS(CScrollBar)))
        return static_cast<CScrollBar*>(attached);
    return static_cast<CScrollBar*>(temp_wnd_of_class(hwnd, RUNTIME_CLASS(CScrollBar)));
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const {
    return static_cast<int>(SendMessage(SBM_GETPOS));
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
    SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    SendMessage(bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
}

// Writes cbSize into the caller's structure; the caller must set fMask to say which fields count.
// The message answers with a scroll position, where 0 is a valid value, so that answer is not
// returned as success.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    SendMessage(SBM_SETSCROLLINFO, static_cast<WPARAM>(bRedraw), reinterpret_cast<LPARAM>(lpScrollInfo));
    return TRUE;
}

// Overwrites cbSize and fMask in the caller's structure; just the fields named by nMask are
// filled.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return static_cast<BOOL>(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo)));
}

// The highest position the thumb can reach, as the page takes up the end of the range: nMax 100
// with a page of 10 gives 100 - 9 = 91. Returns 0 when the query fails.
int CScrollBar::GetScrollLimit() {
    SCROLLINFO info{};
    if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
        return 0;
    // nPage is unsigned, so 0 is handled apart; subtracting 1 from it would wrap around.
    const int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
    return info.nMax - page;
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) {
    return static_cast<BOOL>(SendMessage(SBM_ENABLE_ARROWS, nArrowFlags));
}

void CScrollBar::ShowScrollBar(BOOL bShow) {
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
