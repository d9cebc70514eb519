/*
 * Keeps a text and its initial value in m_value and lets TEdit drive the window. Typed text and
 * text set by the program both pass through take, so they are trimmed alike. The display and
 * editing forms are the same, so a focus change alone does not alter what is shown.
 */
#include "libs/formkit/tedit_str.h"

#include "libs/formkit/field_input.h"
#include "libs/formkit/hold_menu.h"
#include "libs/formkit/point_store_link.h"

IMPLEMENT_DYNAMIC(TEditStr, TEdit)

namespace {

// The length of a point name; a field of this length is a point-name field.
constexpr UINT k_point_name_length = 16;

} // namespace

TEditStr::TEditStr() = default;

TEditStr::~TEditStr() = default;

int TEditStr::Link(CWnd* pDialog, UINT nID, LPCTSTR lpszInit, UINT nMaxLength) {
    m_value.link(lpszInit, nMaxLength);
    if (nMaxLength == k_point_name_length)
        ModifyPopupStyle(0, olza::formkit::k_popup_point_list | olza::formkit::k_popup_coordinate_input |
                                olza::formkit::k_popup_branch_search);
    return SubclassDlgItem(nID, pDialog);
}

CString TEditStr::GetVal() {
    olza::formkit::read_value(*this);
    return m_value.value;
}

void TEditStr::SetVal(LPCTSTR lpszValue) {
    m_value.take(olza::formkit::text_view(lpszValue));
    DisplayValText();
}

UINT TEditStr::GetLimitValText() const {
    return m_value.max_length;
}

BOOL TEditStr::IsValidChar(UINT) const {
    // Every character is accepted; only the length limit sent to the control restrains typing.
    return TRUE;
}

void TEditStr::UpdateValText(LPCTSTR lpszText) {
    m_value.take(olza::formkit::text_view(lpszText));
}

void TEditStr::GetValText(CString& rString) const {
    _GetValText(rString);
}

void TEditStr::RevertVal() {
    m_value.revert();
    DisplayValText();
}

void TEditStr::_GetValText(CString& rString) const {
    rString = m_value.value;
}

int TEditStr::OnSelectZahyo(int nRecord) {
    // Room for a 16-character name and its terminator. A failed lookup leaves the field's value
    // alone.
    WCHAR name[17] = {};
    if (olza::formkit::point_store::JZaGetName(nRecord, name) == 0)
        SetVal(name);
    return 1;
}
