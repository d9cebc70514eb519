#include "libs/formkit/tcombo_values.h"

#include "libs/formkit/field_text.h"

#include "platform/mfc/message_map_macros.h"

using olza::formkit::k_no_double;
using olza::formkit::k_no_double_given;
using olza::formkit::k_no_double_shown;
using olza::formkit::k_no_int;

IMPLEMENT_DYNAMIC(TComboStr, TCombo)
IMPLEMENT_DYNAMIC(TComboInt, TCombo)
IMPLEMENT_DYNAMIC(TComboDbl, TCombo)

BEGIN_MESSAGE_MAP(TComboInt, TCombo)
ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnCbnSetfocus)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TComboDbl, TCombo)
ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnCbnSetfocus)
END_MESSAGE_MAP()

namespace {

std::u16string_view view(LPCTSTR text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

// TComboStr

TComboStr::TComboStr() = default;

TComboStr::~TComboStr() = default;

int TComboStr::Link(CWnd* pDialog, UINT nID, LPCTSTR lpszInit, UINT nMaxLength) {
    m_strValue = lpszInit != nullptr ? lpszInit : u"";
    m_strInit = m_strValue;
    m_nMaxLength = nMaxLength;
    return SubclassDlgItem(nID, pDialog);
}

CString TComboStr::GetVal() {
    if (m_hWnd != nullptr)
        UpdateValText(WindowText());
    return m_strValue;
}

void TComboStr::SetVal(LPCTSTR lpszValue) {
    m_strValue = olza::formkit::to_cstring(olza::formkit::trim_right(view(lpszValue)));
    DisplayValText();
}

UINT TComboStr::GetLimitValText() const {
    return m_nMaxLength;
}

BOOL TComboStr::IsValidChar(UINT) const {
    return TRUE;
}

void TComboStr::UpdateValText(LPCTSTR lpszText) {
    m_strValue = olza::formkit::to_cstring(olza::formkit::trim_right(view(lpszText)));
}

void TComboStr::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TComboStr::RevertVal() {
    m_strValue = m_strInit;
    DisplayValText();
}

void TComboStr::_GetValText(CString& rString) const {
    rString = m_strValue;
}

// TComboInt

TComboInt::TComboInt() = default;

TComboInt::~TComboInt() = default;

int TComboInt::Link(CWnd* pDialog, UINT nID, int nInit, int nMin, int nMax, short nDigits) {
    m_nValue = nInit;
    m_nInit = nInit;
    m_nMin = nMin;
    m_nMax = nMax;
    m_nWidth = static_cast<short>(olza::formkit::field_width(nMin, nMax, nDigits));
    return SubclassDlgItem(nID, pDialog);
}

int TComboInt::GetVal() {
    if (m_hWnd != nullptr)
        UpdateValText(WindowText());
    return m_nValue;
}

void TComboInt::SetVal(int nValue) {
    if (nValue == k_no_int || (nValue >= m_nMin && nValue <= m_nMax))
        m_nValue = nValue;
    DisplayValText();
}

CString TComboInt::GetStr(int nValue) const {
    if (nValue < m_nMin || nValue > m_nMax)
        return CString();
    return olza::formkit::to_cstring(olza::formkit::int_text(nValue));
}

UINT TComboInt::GetLimitValText() const {
    return static_cast<UINT>(m_nWidth);
}

BOOL TComboInt::IsValidChar(UINT nChar) const {
    return olza::formkit::is_integer_char(nChar) ? TRUE : FALSE;
}

void TComboInt::UpdateValText(LPCTSTR lpszText) {
    std::u16string_view text = view(lpszText);
    if (olza::formkit::is_blank(text)) {
        m_nValue = k_no_int;
        return;
    }
    long long n = olza::formkit::leading_integer(text);
    if (n >= m_nMin && n <= m_nMax)
        m_nValue = static_cast<int>(n);
}

void TComboInt::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TComboInt::RevertVal() {
    m_nValue = m_nInit;
    DisplayValText();
}

void TComboInt::_GetValText(CString& rString) const {
    if (m_nValue == k_no_int)
        rString.Empty();
    else
        rString = olza::formkit::to_cstring(olza::formkit::int_text(m_nValue));
}

// TComboDbl

TComboDbl::TComboDbl() = default;

TComboDbl::~TComboDbl() = default;

int TComboDbl::Link(CWnd* pDialog, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                    short nDigits) {
    m_dValue = dInit > k_no_double_given ? k_no_double : dInit;
    m_dInit = m_dValue;
    m_dMin = dMin;
    m_dMax = dMax;
    int width =
        std::max({nDigits < 2 ? 1 : static_cast<int>(nDigits), olza::formkit::digit_count_of_limit(dMin),
                  olza::formkit::digit_count_of_limit(dMax)});
    m_nWidth = static_cast<short>(width);
    m_nDecimals = nDecimals;
    return SubclassDlgItem(nID, pDialog);
}

double TComboDbl::GetVal() {
    if (m_hWnd != nullptr)
        UpdateValText(WindowText());
    return m_dValue;
}

void TComboDbl::SetVal(double dValue) {
    if (dValue > k_no_double_given)
        m_dValue = k_no_double;
    else if (dValue >= m_dMin && dValue <= m_dMax)
        m_dValue = dValue;
    DisplayValText();
}

CString TComboDbl::GetStr(double dValue) const {
    if (!(dValue >= m_dMin && dValue <= m_dMax))
        return CString();
    return olza::formkit::to_cstring(olza::formkit::fixed_text(dValue, m_nDecimals));
}

UINT TComboDbl::GetLimitValText() const {
    return static_cast<UINT>(m_nWidth + m_nDecimals + 1);
}

BOOL TComboDbl::IsValidChar(UINT nChar) const {
    return olza::formkit::is_number_char(nChar) ? TRUE : FALSE;
}

void TComboDbl::UpdateValText(LPCTSTR lpszText) {
    std::u16string_view text = view(lpszText);
    if (olza::formkit::is_blank(text)) {
        m_dValue = k_no_double;
        return;
    }
    double v = olza::formkit::leading_double(text);
    if (v >= m_dMin && v <= m_dMax)
        m_dValue = v;
}

void TComboDbl::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TComboDbl::RevertVal() {
    m_dValue = m_dInit;
    DisplayValText();
}

void TComboDbl::_GetValText(CString& rString) const {
    if (m_dValue >= k_no_double_shown)
        rString.Empty();
    else
        rString = olza::formkit::to_cstring(olza::formkit::fixed_text(m_dValue, m_nDecimals));
}
