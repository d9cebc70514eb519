/*
 * Joins the behaviour of TCombo to three kinds of stored value: text, whole number and decimal.
 * Link has to come first, as it gives the value its limits and ties the object to the dialog item.
 * After that, GetVal goes through read_value before it returns the stored value, while SetVal and
 * RevertVal change the value and then redraw the window. The number boxes also handle
 * CBN_SETFOCUS, which the text box leaves alone.
 */
#include "libs/formkit/tcombo_values.h"

#include "libs/formkit/field_input.h"

#include "platform/mfc/message_map_macros.h"

using olza::formkit::text_view;
using olza::formkit::to_cstring;

IMPLEMENT_DYNAMIC(TComboStr, TCombo)
IMPLEMENT_DYNAMIC(TComboInt, TCombo)
IMPLEMENT_DYNAMIC(TComboDbl, TCombo)

BEGIN_MESSAGE_MAP(TComboInt, TCombo)
ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnCbnSetfocus)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TComboDbl, TCombo)
ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnCbnSetfocus)
END_MESSAGE_MAP()

// TComboStr

TComboStr::TComboStr() = default;

TComboStr::~TComboStr() = default;

int TComboStr::Link(CWnd* pDialog, UINT nID, LPCTSTR lpszInit, UINT nMaxLength) {
    // The value is linked before the subclassing, because PreSubclassWindow already asks for the
    // length limit and shows the text. The number boxes keep the same order.
    m_value.link(lpszInit, nMaxLength);
    return SubclassDlgItem(nID, pDialog);
}

CString TComboStr::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TComboStr::SetVal(LPCTSTR lpszValue) {
    m_value.take(text_view(lpszValue));
    DisplayValText();
}

UINT TComboStr::GetLimitValText() const {
    return m_value.max_length;
}

BOOL TComboStr::IsValidChar(UINT) const {
    return TRUE;
}

// Only stores the text; the caller redraws, as TCombo does right after this call when the focus
// leaves.
void TComboStr::UpdateValText(LPCTSTR lpszText) {
    m_value.take(text_view(lpszText));
}

void TComboStr::GetValText(CString& rString) const {
    _GetValText(rString);
}

// The redraw is needed because reverting the value alone would leave the typed text on the screen.
void TComboStr::RevertVal() {
    m_value.revert();
    DisplayValText();
}

void TComboStr::_GetValText(CString& rString) const {
    rString = m_value.value;
}

// TComboInt

TComboInt::TComboInt() = default;

TComboInt::~TComboInt() = default;

int TComboInt::Link(CWnd* pDialog, UINT nID, int nInit, int nMin, int nMax, short nDigits) {
    m_value.link(nInit, nMin, nMax, nDigits);
    return SubclassDlgItem(nID, pDialog);
}

int TComboInt::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TComboInt::SetVal(int nValue) {
    m_value.set(nValue);
    DisplayValText();
}

CString TComboInt::GetStr(int nValue) const {
    return to_cstring(m_value.text_within(nValue));
}

UINT TComboInt::GetLimitValText() const {
    return static_cast<UINT>(m_value.width);
}

BOOL TComboInt::IsValidChar(UINT nChar) const {
    return olza::formkit::is_integer_char(nChar) ? TRUE : FALSE;
}

void TComboInt::UpdateValText(LPCTSTR lpszText) {
    m_value.take(text_view(lpszText));
}

void TComboInt::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TComboInt::RevertVal() {
    m_value.revert();
    DisplayValText();
}

// The text is built from the stored number, so once the focus has left, the box shows the number's
// own form rather than the keys typed.
void TComboInt::_GetValText(CString& rString) const {
    rString = to_cstring(m_value.text());
}

// TComboDbl

TComboDbl::TComboDbl() = default;

TComboDbl::~TComboDbl() = default;

int TComboDbl::Link(CWnd* pDialog, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                    short nDigits) {
    m_value.link(dInit, dMin, dMax, nDecimals, nDigits);
    return SubclassDlgItem(nID, pDialog);
}

double TComboDbl::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TComboDbl::SetVal(double dValue) {
    m_value.set(dValue);
    DisplayValText();
}

CString TComboDbl::GetStr(double dValue) const {
    return to_cstring(m_value.text_within(dValue));
}

UINT TComboDbl::GetLimitValText() const {
    // One place is added for the decimal point: a width of 6 with 3 decimals lets 10 characters be
    // typed.
    return static_cast<UINT>(m_value.width + m_value.decimals + 1);
}

BOOL TComboDbl::IsValidChar(UINT nChar) const {
    return olza::formkit::is_number_char(nChar) ? TRUE : FALSE;
}

void TComboDbl::UpdateValText(LPCTSTR lpszText) {
    m_value.take(text_view(lpszText));
}

void TComboDbl::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TComboDbl::RevertVal() {
    m_value.revert();
    DisplayValText();
}

void TComboDbl::_GetValText(CString& rString) const {
    rString = to_cstring(m_value.text());
}
