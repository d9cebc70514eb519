#include "libs/formkit/tedit_number.h"

#include "libs/formkit/field_text.h"
#include "libs/formkit/hold_menu.h"
#include "libs/formkit/point_store_link.h"

#include "platform/mfc/message_map_macros.h"

using olza::formkit::k_no_double;
using olza::formkit::k_no_double_given;
using olza::formkit::k_no_double_shown;
using olza::formkit::k_no_int;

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
    m_nFormat = 0;
    m_nValue = nInit;
    m_nInit = nInit;
    m_nMin = nMin;
    m_nMax = nMax;
    m_nWidth = static_cast<short>(olza::formkit::field_width(nMin, nMax, nDigits));
    if (nMin == 1 && nMax == 99999 && nDigits == 5)
        ModifyPopupStyle(0, olza::formkit::k_popup_point_list | olza::formkit::k_popup_coordinate_input);
    return SubclassDlgItem(nID, pDialog);
}

int TEditInt::GetVal() {
    if (m_hWnd != nullptr)
        UpdateValText(WindowText());
    return m_nValue;
}

void TEditInt::SetVal(int nValue) {
    if (nValue == k_no_int || (nValue >= m_nMin && nValue <= m_nMax))
        m_nValue = nValue;
    DisplayValText();
}

void TEditInt::SetFormat(int nFormat) {
    m_nFormat = nFormat;
}

UINT TEditInt::GetLimitValText() const {
    return static_cast<UINT>(m_nWidth);
}

BOOL TEditInt::IsValidChar(UINT nChar) const {
    return olza::formkit::is_integer_char(nChar) ? TRUE : FALSE;
}

void TEditInt::UpdateValText(LPCTSTR lpszText) {
    std::u16string_view text = lpszText != nullptr ? lpszText : u"";
    if (olza::formkit::is_blank(text)) {
        m_nValue = k_no_int;
        return;
    }
    // Compared before narrowing, so a long text can never wrap into the range.
    long long n = olza::formkit::leading_integer(text);
    if (n >= m_nMin && n <= m_nMax)
        m_nValue = static_cast<int>(n);
}

void TEditInt::GetValText(CString& rString) const {
    if (m_nValue == k_no_int)
        rString.Empty();
    else if (m_nFormat != 0)
        rString = olza::formkit::to_cstring(olza::formkit::zero_padded_int_text(m_nValue, m_nWidth));
    else
        rString = olza::formkit::to_cstring(olza::formkit::int_text(m_nValue));
}

void TEditInt::RevertVal() {
    m_nValue = m_nInit;
    DisplayValText();
}

void TEditInt::_GetValText(CString& rString) const {
    if (m_nValue == k_no_int)
        rString.Empty();
    else
        rString = olza::formkit::to_cstring(olza::formkit::int_text(m_nValue));
}

int TEditInt::OnSelectZahyo(int nRecord) {
    int number = 0;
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

double TEditDbl::GetVal() {
    if (m_hWnd != nullptr)
        UpdateValText(WindowText());
    return m_dValue;
}

void TEditDbl::SetVal(double dValue) {
    if (dValue > k_no_double_given)
        m_dValue = k_no_double;
    else if (dValue >= m_dMin && dValue <= m_dMax)
        m_dValue = dValue;
    DisplayValText();
}

void TEditDbl::SetFormat(int nFormat) {
    m_nFormat = nFormat;
}

UINT TEditDbl::GetLimitValText() const {
    return static_cast<UINT>(m_nWidth + m_nDecimals + 1);
}

BOOL TEditDbl::IsValidChar(UINT nChar) const {
    return olza::formkit::is_number_char(nChar) ? TRUE : FALSE;
}

void TEditDbl::UpdateValText(LPCTSTR lpszText) {
    std::u16string_view text = lpszText != nullptr ? lpszText : u"";
    if (olza::formkit::is_blank(text)) {
        m_dValue = k_no_double;
        return;
    }
    double v = olza::formkit::leading_double(text);
    if (v >= m_dMin && v <= m_dMax)
        m_dValue = v;
}

void TEditDbl::GetValText(CString& rString) const {
    _GetValText(rString);
    if (m_nFormat != 0 && !rString.IsEmpty())
        rString = olza::formkit::to_cstring(
            olza::formkit::zero_padded_number(olza::formkit::to_u16(rString), m_nWidth));
}

void TEditDbl::RevertVal() {
    m_dValue = m_dInit;
    DisplayValText();
}

void TEditDbl::_GetValText(CString& rString) const {
    if (m_dValue >= k_no_double_shown)
        rString.Empty();
    else
        rString = olza::formkit::to_cstring(olza::formkit::fixed_text(m_dValue, m_nDecimals));
}
