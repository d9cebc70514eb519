/*
 * Implements the integer and the decimal field as thin layers over m_value, which holds the value,
 * limits and width, while TEdit drives the window. Link fills m_value before subclassing, since
 * subclassing already displays it. GetVal pulls the window text into the value first; SetVal and
 * RevertVal change the value and then redisplay it. Padding affects only GetValText, so the
 * editing text stays plain.
 */
#include "libs/formkit/tedit_number.h"

#include "libs/formkit/field_input.h"
#include "libs/formkit/hold_menu.h"
#include "libs/formkit/point_store_link.h"

#include "platform/mfc/message_map_macros.h"

IMPLEMENT_DYNAMIC(TEditInt, TEdit)
IMPLEMENT_DYNAMIC(TEditDbl, TEdit)

BEGIN_MESSAGE_MAP(TEditInt, TEdit)
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnNumericSetFocus)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TEditDbl, TEdit)
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnNumericSetFocus)
END_MESSAGE_MAP()

// TEditInt

TEditInt::TEditInt() = default;

TEditInt::~TEditInt() = default;

int TEditInt::Link(CWnd* pDialog, UINT nID, int nInit, int nMin, int nMax, short nDigits) {
    // Linking clears the format, so SetFormat has to be called after Link.
    m_nFormat = 0;
    m_value.link(nInit, nMin, nMax, nDigits);
    // All three numbers must match; a field of 1..99999 with 6 digits gets no point entries in its
    // menu.
    if (nMin == 1 && nMax == 99999 && nDigits == 5)
        ModifyPopupStyle(0, olza::formkit::k_popup_point_list | olza::formkit::k_popup_coordinate_input);
    return SubclassDlgItem(nID, pDialog);
}

int TEditInt::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TEditInt::SetVal(int nValue) {
    m_value.set(nValue);
    DisplayValText();
}

void TEditInt::SetFormat(int nFormat) {
    // Nothing is redrawn here; the padding appears the next time the value is displayed.
    m_nFormat = nFormat;
}

UINT TEditInt::GetLimitValText() const {
    return static_cast<UINT>(m_value.width);
}

BOOL TEditInt::IsValidChar(UINT nChar) const {
    return olza::formkit::is_integer_char(nChar) ? TRUE : FALSE;
}

void TEditInt::UpdateValText(LPCTSTR lpszText) {
    m_value.take(olza::formkit::text_view(lpszText));
}

void TEditInt::GetValText(CString& rString) const {
    // No value is left out of the padding, or its 999999999 would be shown as a number. With width
    // 5, 42 displays as 00042 but is edited as 42.
    if (m_nFormat != 0 && m_value.value != olza::formkit::k_no_int)
        rString =
            olza::formkit::to_cstring(olza::formkit::zero_padded_int_text(m_value.value, m_value.width));
    else
        rString = olza::formkit::to_cstring(m_value.text());
}

void TEditInt::RevertVal() {
    m_value.revert();
    DisplayValText();
}

void TEditInt::_GetValText(CString& rString) const {
    rString = olza::formkit::to_cstring(m_value.text());
}

int TEditInt::OnSelectZahyo(int nRecord) {
    int number = 0;
    // A result of 0 means the number was found. SetVal still applies the limits, so a record
    // number outside them leaves the field unchanged, and 1 is returned in either case.
    if (olza::formkit::point_store::JZaGetNo(nRecord, &number) == 0)
        SetVal(number);
    return 1;
}

// TEditDbl

TEditDbl::TEditDbl() = default;

TEditDbl::~TEditDbl() = default;

int TEditDbl::Link(CWnd* pDialog, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                   short nDigits) {
    m_nFormat = 0;
    m_value.link(dInit, dMin, dMax, nDecimals, nDigits);
    return SubclassDlgItem(nID, pDialog);
}

double TEditDbl::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TEditDbl::SetVal(double dValue) {
    m_value.set(dValue);
    DisplayValText();
}

void TEditDbl::SetFormat(int nFormat) {
    m_nFormat = nFormat;
}

UINT TEditDbl::GetLimitValText() const {
    // The 1 is room for the decimal point: width 5 with 3 decimals allows 9 characters.
    return static_cast<UINT>(m_value.width + m_value.decimals + 1);
}

BOOL TEditDbl::IsValidChar(UINT nChar) const {
    return olza::formkit::is_number_char(nChar) ? TRUE : FALSE;
}

void TEditDbl::UpdateValText(LPCTSTR lpszText) {
    m_value.take(olza::formkit::text_view(lpszText));
}

void TEditDbl::GetValText(CString& rString) const {
    _GetValText(rString);
    // Padding works on the finished text, decimals included. The empty test keeps a field without
    // a value blank instead of filling it with zeros.
    if (m_nFormat != 0 && !rString.IsEmpty())
        rString = olza::formkit::to_cstring(
            olza::formkit::zero_padded_number(olza::formkit::to_u16(rString), m_value.width));
}

void TEditDbl::RevertVal() {
    m_value.revert();
    DisplayValText();
}

void TEditDbl::_GetValText(CString& rString) const {
    rString = olza::formkit::to_cstring(m_value.text());
}
