#pragma once
// CScrollBar: a "ScrollBar" control.

#include "platform/mfc/wnd.h"
#include "platform/user/controls/scrollbar.h"

class CScrollBar : public CWnd {
    DECLARE_DYNCREATE(CScrollBar)
public:
    CScrollBar() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position the thumb can take: the range's end less the page, plus one.
    int GetScrollLimit();
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    void ShowScrollBar(BOOL bShow = TRUE);
};
