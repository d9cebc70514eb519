#pragma once
// CListCtrl: a "SysListView32" control, each member one LVM_ message (list_ctrl.cpp says which
// members put several together). An owner-drawn list control (LVS_OWNERDRAWFIXED) draws its rows
// in DrawItem, which the parent's WM_DRAWITEM reaches through reflection.

#include "platform/mfc/cstring.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/position.h"
#include "platform/mfc/wnd.h"
#include "platform/user/commctrl/listview.h"

class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns. The second InsertColumn leaves the width out when nWidth is -1 and the subitem
    // when nSubItem is -1.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    // cx may be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
    BOOL SetColumnWidth(int nCol, int cx);
    // The text's width in pixels in the list's font.
    int GetStringWidth(LPCTSTR lpsz) const;

    // Items.
    int GetItemCount() const;
    // Owner-data lists: the number of items; others only make room.
    void SetItemCount(int nItems);
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    // The whole text, however long (texts on demand included).
    CString GetItemText(int nItem, int nSubItem) const;
    // At most nLen - 1 units and a terminator; the length copied.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, LVITEM* pItem);
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // Check boxes as state images (LVS_EX_CHECKBOXES or the caller's own): 1 clear, 2 ticked.
    // GetCheck answers the state image index minus one (-1 without a state image), as
    // ListView_GetCheckState does; SetCheck sends what ListView_SetCheckState sends.
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;

    // Selection.
    UINT GetSelectedCount() const;
    int GetNextItem(int nItem, int nFlags) const;
    // Walks the selected items: null when there is none; GetNextSelectedItem answers the item at
    // pos and moves pos on (null after the last).
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);

    // The view.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL RedrawItems(int nFirst, int nLast);
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // Looks.
    DWORD GetExtendedStyle() const;
    // Replaces the whole extended style; answers the old one.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    // The list's previous image list of that kind (LVSIL_SMALL, LVSIL_STATE), as a temporary
    // wrapper when no CImageList holds it.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Label editing: the edit box, or null.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;

    // Owner-drawn rows.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
