/*
 * Wraps a list box window by turning calls into LB_ messages; no state is kept here, so the window
 * must exist before the calls mean anything. Answers are passed on unchecked, which lets LB_ERR
 * (-1) reach the caller as an int. In the other direction, owner-draw messages reflected by the
 * parent arrive in OnChildNotify and end in the virtual DrawItem and MeasureItem.
 */
#include "platform/mfc/list_box.h"

#include "platform/mfc/item_box.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

using olza::mfc_detail::as_int;
using olza::mfc_detail::text_param;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    return as_int(SendMessage(LB_GETCOUNT));
}

int CListBox::GetCurSel() const {
    return as_int(SendMessage(LB_GETCURSEL));
}

// An nSelect of -1 clears the selection, and the message then answers LB_ERR although nothing
// failed.
int CListBox::SetCurSel(int nSelect) {
    return as_int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CListBox::GetSel(int nIndex) const {
    return as_int(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex)));
}

// This message takes the flag in wParam and the index in lParam, the reverse of its neighbours. An
// index of -1 addresses all items of a multiple-selection list.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    return as_int(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}

int CListBox::GetSelCount() const {
    return as_int(SendMessage(LB_GETSELCOUNT));
}

// rgIndex must have room for nMaxItems ints.
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
    return as_int(
        SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}

int CListBox::GetTopIndex() const {
    return as_int(SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int nIndex) {
    return as_int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

int CListBox::GetCaretIndex() const {
    return as_int(SendMessage(LB_GETCARETINDEX));
}

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    return as_int(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), bScroll));
}

// Not passed through as_int, which would cut a 64-bit value or pointer down to 32 bits.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return as_int(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CListBox::GetItemDataPtr(int nIndex) const {
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

// Shares the item's single data slot with SetItemData, so either call overwrites what the other
// stored.
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return as_int(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

int CListBox::GetItemHeight(int nIndex) const {
    return as_int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return as_int(
        SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight)));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The answer packs the index in the low word and the outside flag in the high word: 0x00010005
    // means item 5 with bOutside TRUE.
    const DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

// The buffer must hold GetTextLen(nIndex) units plus the terminator.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return as_int(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const {
    // The length is asked first to size the buffer. A bad index gives a length of -1 and so an
    // empty string; a failed copy also ends empty.
    olza::mfc_detail::read_item_text(rString, GetTextLen(nIndex),
                                     [&](LPTSTR buffer) { return GetText(nIndex, buffer); });
}

int CListBox::GetTextLen(int nIndex) const {
    return as_int(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}

// In a sorted list the answered index is where the item landed, not necessarily the end.
int CListBox::AddString(LPCTSTR lpszItem) {
    return as_int(SendMessage(LB_ADDSTRING, 0, text_param(lpszItem)));
}

// An index of -1 appends; unlike AddString, this does not sort.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    return as_int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), text_param(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex) {
    return as_int(SendMessage(LB_DELETESTRING, nIndex));
}

void CListBox::ResetContent() {
    SendMessage(LB_RESETCONTENT);
}

// Matches by prefix, starting behind nStartAfter and wrapping round to the top; -1 searches from
// the first item.
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return as_int(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), text_param(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return as_int(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), text_param(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return as_int(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), text_param(lpszItem)));
}

// Does nothing by default, yet OnChildNotify still reports the message as handled, so an
// owner-drawn list stays blank until a derived class overrides this.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// The helper calls DrawItem and MeasureItem virtually, so overrides are reached; other messages go
// on to CWnd.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (olza::mfc_detail::reflect_owner_draw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
