/*
 * Carries out combo box calls by sending messages to the control, which holds the items, their
 * data and the selection; nothing is cached in the object. Failures therefore come back as the
 * control's own answers, such as CB_ERR, and callers must check for them. Owner-draw messages
 * travel the other way, from the parent through OnChildNotify.
 */
#include "platform/mfc/combo_box.h"

#include "platform/mfc/item_box.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

using olza::mfc_detail::as_int;
using olza::mfc_detail::text_param;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    return as_int(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const {
    return as_int(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect) {
    // An nSelect of -1 clears the selection, and CB_SETCURSEL then answers CB_ERR although nothing
    // failed.
    return as_int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

DWORD CComboBox::GetEditSel() const {
    // A selection from 2 to 5 comes back as 0x00050002.
    return static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    // Each position keeps only its low 16 bits: 0 and -1 pack to 0xFFFF0000, which selects the
    // whole text.
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}

BOOL CComboBox::LimitText(int nMaxChars) {
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    // CB_ERR for a bad index turns into a value with all bits set, which stored data of -1 would
    // equal too.
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return as_int(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CComboBox::GetItemDataPtr(int nIndex) const {
    // A bad index gives a pointer with all bits set, not null, so a null check does not catch it.
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CComboBox::GetTopIndex() const {
    return as_int(SendMessage(CB_GETTOPINDEX));
}

int CComboBox::SetTopIndex(int nIndex) {
    return as_int(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

int CComboBox::GetItemHeight(int nIndex) const {
    // An index of -1 asks for the height of the edit field part instead of a list item.
    return as_int(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return as_int(
        SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight)));
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    // The message carries no buffer size, so lpszText must have room for GetLBTextLen(nIndex)
    // characters and the terminating null.
    return as_int(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    // The length is asked for first, then the lambda fetches the text; its LPTSTR argument picks
    // the pointer overload, so this one does not call itself.
    olza::mfc_detail::read_item_text(rString, GetLBTextLen(nIndex),
                                     [&](LPTSTR buffer) { return GetLBText(nIndex, buffer); });
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return as_int(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}

int CComboBox::AddString(LPCTSTR lpszString) {
    // The answer is the new item's index, which in a sorted box (CBS_SORT) need not be the last.
    return as_int(SendMessage(CB_ADDSTRING, 0, text_param(lpszString)));
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    // An index of -1 appends; unlike CB_ADDSTRING, this message does not sort the item into place.
    return as_int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), text_param(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex) {
    // The answer is the number of items left, not an index.
    return as_int(SendMessage(CB_DELETESTRING, nIndex));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    // Matches a prefix, starting after nStartAfter and wrapping round to the top; -1 searches from
    // the first item.
    return as_int(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), text_param(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return as_int(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), text_param(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    // Searches by prefix as FindString does, but also selects the match; without one the selection
    // stays as it was.
    return as_int(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), text_param(lpszString)));
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Owner-draw messages get the first look here; what the helper does not take goes on to the
    // window class.
    if (olza::mfc_detail::reflect_owner_draw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
