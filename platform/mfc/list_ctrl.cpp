/*
 * Wraps a list view window by sending it LVM_ messages. The overloads that take separate arguments
 * fill a zeroed LVCOLUMN or LVITEM on the stack and pass it to the overload that takes the
 * structure, with the mask telling the control which fields count. Handles that come back become
 * wrapper objects through CImageList::FromHandle or edit_from_handle. The selection walk keeps no
 * state in the object: its POSITION is an encoded item index. Reflected WM_DRAWITEM messages end
 * in the virtual DrawItem.
 */
#include "platform/mfc/list_ctrl.h"

#include "platform/mfc/image_list.h"
#include "platform/mfc/item_box.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// The wrapper EditLabel and GetEditControl hand out for an edit box nobody attached: a CEdit
// the class library can make as a temporary object.
class CListCtrlEdit : public CEdit {
    DECLARE_DYNCREATE(CListCtrlEdit)
};
IMPLEMENT_DYNCREATE(CListCtrlEdit, CEdit)

CEdit* edit_from_handle(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    // An attached wrapper is preferred so that the caller gets its own object back. The class
    // check guards the cast: an attached window object that is not a CEdit falls through to the
    // temporary wrapper.
    if (CWnd* attached = CWnd::FromHandlePermanent(hwnd);
        attached && attached->IsKindOf(RUNTIME_CLASS(CEdit)))
        return static_cast<CEdit*>(attached);
    return static_cast<CEdit*>(olza::mfc_detail::temp_wnd_of_class(hwnd, RUNTIME_CLASS(CListCtrlEdit)));
}

// T may deduce to a const type, so read-only structures and texts go into a message without a
// const_cast.
template <typename T>
LPARAM ptr(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

} // namespace

using olza::mfc_detail::as_int;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return as_int(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), ptr(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = nFormat;
    // LVCOLUMN also serves for reading, hence its non-const pszText; an insertion only reads the
    // text.
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    // Only -1 leaves the width out; a width of 0 is sent as a real value.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), ptr(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), ptr(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return as_int(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // The width travels in the low word, so LVSCW_AUTOSIZE (-1) is sent as 0xFFFF, the packing
    // ListView_SetColumnWidth uses.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return as_int(SendMessage(LVM_GETSTRINGWIDTH, 0, ptr(lpsz)));
}

int CListCtrl::GetItemCount() const {
    return as_int(SendMessage(LVM_GETITEMCOUNT));
}

void CListCtrl::SetItemCount(int nItems) {
    SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems));
}

// Answers the new item's index, or -1 on failure; a sorted list may place the item elsewhere than
// at iItem.
int CListCtrl::InsertItem(const LVITEM* pItem) {
    return as_int(SendMessage(LVM_INSERTITEM, 0, ptr(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    // With only LVIF_TEXT in the mask, the zeros for state, image and lParam are ignored.
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.state = nState;
    // stateMask names the state bits that nState really sets; the others in nState have no effect.
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

// The caller fills in mask and iItem first, and for LVIF_TEXT also a buffer in pszText with its
// size in cchTextMax.
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, ptr(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, ptr(pItem)));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

// The buffer grows until the text fits with room to spare.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    CString text;
    // A 100-unit text first fills the 64-unit buffer with 63 units and a terminator, so the size
    // doubles to 128; then 100 is less than 127 and the text is returned.
    for (int size = 64;; size *= 2) {
        int copied = GetItemText(nItem, nSubItem, text.GetBufferSetLength(size), size);
        // Sets the string's length to what was copied, so that no unused buffer space counts as
        // text.
        text.ReleaseBuffer(copied);
        // A copy of exactly size - 1 units may have been cut short, so even a text of exactly 63
        // units takes a second round. The limit of 1 << 20 ends the loop whatever the control
        // answers.
        if (copied < size - 1 || size >= (1 << 20))
            return text;
    }
}

// The item index goes in wParam and the structure carries only subitem and buffer; this message
// needs no mask.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return as_int(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), ptr(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), ptr(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read answers 0, which cannot be told from a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    // With LVIF_PARAM alone, the null text and the zeros are ignored and the rest of the item is
    // untouched. The subitem is 0 because the data belongs to the whole item.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

// The message reads only state and stateMask from pItem. An nItem of -1 applies the change to all
// items.
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), ptr(pItem)));
}

// Bits in nMask but not in nState are cleared: nState 0 with nMask LVIS_SELECTED deselects the
// item.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // The macro shifts the state image index down from bit 12 and takes one off: 0x2000 gives 1,
    // 0x1000 gives 0.
    return static_cast<BOOL>(ListView_GetCheckState(m_hWnd, nItem));
}

// What ListView_SetCheckState sends, keeping the message's answer.
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    // INDEXTOSTATEIMAGEMASK shifts the index up by 12 bits, so ticked is 0x2000 and clear is
    // 0x1000. The mask confines the change to those bits, leaving selection and focus alone.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (lpRect == nullptr)
        return FALSE;
    // The message reads the wanted part from left before it overwrites the rectangle, so the code
    // must be stored before sending; the null check protects this write.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), ptr(lpRect)));
}

UINT CListCtrl::GetSelectedCount() const {
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}

// The search starts behind nItem, so -1 includes item 0; -1 is also the answer when nothing
// matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return as_int(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

// A position is the item's index plus one, so that no selection is a null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // Item 0 becomes position 1, and the answer -1 for no selection becomes null.
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(-1, LVNI_SELECTED) + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    // With items 2 and 5 selected the walk starts at position 3: the first call answers 2 and sets
    // pos to 6, the second answers 5 and sets pos to null. A null pos answers -1 and moves pos to
    // the first selected item, so callers test pos before each call.
    int item = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    // The next position is worked out now and holds an index, so deleting or inserting items in
    // the middle of a walk makes it point at a different item.
    pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(item, LVNI_SELECTED) + 1));
    return item;
}

int CListCtrl::GetSelectionMark() const {
    return as_int(SendMessage(LVM_GETSELECTIONMARK));
}

// Answers the previous mark, or -1 if there was none.
int CListCtrl::SetSelectionMark(int iIndex) {
    return as_int(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(
        SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), MAKELPARAM(bPartialOK, 0)));
}

int CListCtrl::GetTopIndex() const {
    return as_int(SendMessage(LVM_GETTOPINDEX));
}

int CListCtrl::GetCountPerPage() const {
    return as_int(SendMessage(LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return as_int(SendMessage(LVM_HITTEST, 0, ptr(pHitTestInfo)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    int item = HitTest(&info);
    // The flags are written on a miss too, where they tell on which side of the items the point
    // lies.
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return item;
}

// Searches behind nStart; -1 begins with the first item.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    return as_int(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(nStart), ptr(pFindInfo)));
}

// The comparison function receives the lParam values of two items, not their indices, and dwData
// as its third argument; the item data must therefore be set before sorting.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
}

DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    // A wParam of 0 means no mask, so flags absent from dwNewStyle are switched off. To change one
    // flag, combine it with GetExtendedStyle first.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}

COLORREF CListCtrl::GetBkColor() const {
    return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr));
}

COLORREF CListCtrl::GetTextColor() const {
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR));
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr));
}

COLORREF CListCtrl::GetTextBkColor() const {
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // A null pImageList sends a null handle, which removes the list of that kind from the control.
    HIMAGELIST list = pImageList ? pImageList->GetSafeHandle() : nullptr;
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(list))));
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

// The control must have the LVS_EDITLABELS style and the keyboard focus for editing to start. The
// wrapper may be a temporary one, so it is not for keeping.
CEdit* CListCtrl::EditLabel(int nItem) {
    return edit_from_handle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem))));
}

// Null while no label is being edited.
CEdit* CListCtrl::GetEditControl() const {
    return edit_from_handle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)));
}

// Draws nothing by default, though OnChildNotify still reports the row as handled; derived classes
// override it.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Unlike CListBox, only WM_DRAWITEM is taken here; WM_MEASUREITEM goes on to CWnd with the
    // rest.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}
