/*
 * Keeps an angle as a double in ddd.mmss form, so 12.3045 means 12 degrees 30 minutes 45 seconds.
 * Typed text goes through UpdateValText, which checks, normalises and rounds it in radians; SetVal
 * and SetSec store their result without that path. Blank text and an initial value out of range
 * both become the no-value number.
 */
#include "libs/formkit/tedit_dms.h"

#include "libs/formkit/field_input.h"
#include "libs/formkit/field_value.h"

#include "outside/mathkit/mathkit.h"
#include "platform/mfc/message_map_macros.h"

using olza::formkit::k_no_double;
using olza::formkit::k_no_double_shown;

IMPLEMENT_DYNAMIC(TEditDms, TEdit)

BEGIN_MESSAGE_MAP(TEditDms, TEdit)
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnNumericSetFocus)
END_MESSAGE_MAP()

namespace {

constexpr double k_angle_limit = 1800.0;

bool in_angle_range(double v) {
    return v > -k_angle_limit && v < k_angle_limit;
}

} // namespace

TEditDms::TEditDms() = default;

TEditDms::~TEditDms() = default;

int TEditDms::Link(CWnd* pDialog, UINT nID, double dInit, short nDecimals, short nRounding, short nWidth) {
    // NaN fails both comparisons in in_angle_range, so it also becomes no value.
    m_dValue = in_angle_range(dInit) ? dInit : k_no_double;
    m_dInit = m_dValue;
    m_nDecimals = nDecimals;
    m_nRounding = nRounding;
    m_nWidth = nWidth < 4 ? 4 : nWidth;
    return SubclassDlgItem(nID, pDialog);
}

double TEditDms::GetVal() {
    olza::formkit::read_value(*this);
    return m_dValue;
}

void TEditDms::SetVal(double dValue) {
    m_dValue = dValue;
    DisplayValText();
}

void TEditDms::SetSec(int nSeconds) {
    double value = nSeconds;
    if (nSeconds <= 999999998)
        Calc_secdms(&value);
    else
        value = k_no_double_shown;
    m_dValue = value;
    DisplayValText();
}

int TEditDms::GetSec() {
    double value = GetVal();
    // Tested before the conversion, which would otherwise treat the no-value number as an angle.
    if (value >= k_no_double_shown)
        return olza::formkit::k_no_int;
    Calc_dmssec(&value);
    // The cast drops any fraction of a second.
    return static_cast<int>(value);
}

UINT TEditDms::GetLimitValText() const {
    // The extra 1 is the decimal point: width 4 and 4 decimals give 9, just enough for -359.5959.
    return static_cast<UINT>(m_nWidth + m_nDecimals + 1);
}

BOOL TEditDms::IsValidChar(UINT nChar) const {
    return olza::formkit::is_number_char(nChar) ? TRUE : FALSE;
}

void TEditDms::UpdateValText(LPCTSTR lpszText) {
    std::u16string_view text = olza::formkit::text_view(lpszText);
    if (olza::formkit::is_blank(text)) {
        m_dValue = k_no_double;
        return;
    }
    double v = olza::formkit::leading_double(text);
    // Only the local v has been touched so far, so returning here keeps the previous value.
    if (!in_angle_range(v))
        return;
    Calc_dmsrad(&v);
    Calc_radnorm(&v);
    // Four decimals reach whole seconds in ddd.mmss, so 4 passes 0 and 5 passes 1, a tenth of a
    // second. Rounding can lift an angle just under a full circle to the full circle, hence the
    // second Calc_radnorm.
    Calc_angmar(static_cast<int16_t>(m_nDecimals - 4), m_nRounding, &v);
    Calc_radnorm(&v);
    Calc_raddms(&v);
    m_dValue = v;
}

void TEditDms::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TEditDms::RevertVal() {
    m_dValue = m_dInit;
    DisplayValText();
}

void TEditDms::_GetValText(CString& rString) const {
    rString = olza::formkit::to_cstring(olza::formkit::double_value_text(m_dValue, m_nDecimals));
}
