#pragma once
// CTabCtrl: a "SysTabControl32" control (platform/user/commctrl/tab.h), each member one TCM_
// message.

#include "platform/mfc/wnd.h"
#include "platform/user/commctrl/tab.h"

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    // The index of the new tab, -1 on failure. The last form sets the fields nMask names
    // (TCIF_TEXT, TCIF_IMAGE, TCIF_PARAM).
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();

    // -1 when no tab is selected.
    int GetCurSel() const;
    // The previous selection, -1 when there was none or nItem is out of range.
    int SetCurSel(int nItem);
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // bLarger FALSE: the display area of a window rectangle; TRUE: the window of a display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
};
