/*
 * Edits a private copy of a map point. OnInitDialog fills the fields from the copy, the check box
 * shows or hides the Z field, and OnOK moves the fields back into the copy. The caller reads the
 * result through point() after IDOK and does the storing itself.
 */
#include "programs/tableobs/point_change.h"

#include "programs/tableobs/tableobs_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::tableobs {
namespace {

constexpr DWORD kAllPopups = 0xFF;
constexpr double kMinXY = -9999999.9999;
constexpr double kMaxXY = 99999999.9999;
// Lies above kMaxXY, so it cannot be taken for a valid height; the Z field gets it when the point
// has no Z.
constexpr double kNoValue = 1.0e9;

} // namespace

BEGIN_MESSAGE_MAP(ZahyoChg, TDialog)
ON_BN_CLICKED(IDC_TABLE_POINT_Z_ON, OnZToggled)
END_MESSAGE_MAP()

ZahyoChg::ZahyoChg(const MapPntRec& point, CWnd* parent)
    : TDialog(IDD_TABLE_POINT_CHANGE, parent), m_point(point) {}

BOOL ZahyoChg::OnInitDialog() {
    TDialog::OnInitDialog();
    // The number is filled in for display, but OnOK does not read it back, so the point keeps its
    // number.
    LinkEdit(m_number, IDC_TABLE_POINT_NUMBER, m_point.number, 1, 99999, 5);
    LinkEdit(m_name, IDC_TABLE_POINT_NAME, m_point.name, 16);
    m_number.ModifyPopupStyle(kAllPopups, 0);
    m_name.ModifyPopupStyle(kAllPopups, 0);
    LinkEdit(m_x, IDC_TABLE_POINT_X, m_point.x, kMinXY, kMaxXY, 4, 8);
    LinkEdit(m_y, IDC_TABLE_POINT_Y, m_point.y, kMinXY, kMaxXY, 4, 8);
    LinkEdit(m_z, IDC_TABLE_POINT_Z, m_point.zKnown != 0 ? m_point.z : kNoValue, kMinXY, kMaxXY, 4, 8);
    CheckDlgButton(IDC_TABLE_POINT_Z_ON, m_point.zKnown != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowZ();
    return TRUE;
}

void ZahyoChg::OnZToggled() {
    ShowZ();
}

void ZahyoChg::ShowZ() {
    const int show = IsDlgButtonChecked(IDC_TABLE_POINT_Z_ON) == BST_CHECKED ? SW_SHOW : SW_HIDE;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TABLE_POINT_Z), show);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TABLE_POINT_Z_LABEL), show);
}

void ZahyoChg::OnOK() {
    const bool withZ = IsDlgButtonChecked(IDC_TABLE_POINT_Z_ON) == BST_CHECKED;
    if (m_x.IsNull() || m_y.IsNull() || (withZ && m_z.IsNull()))
        return;
    const CString name = m_name.GetVal();
    // Clearing first removes the tail of a longer old name and ends a shorter new one with zeros.
    // The copy below takes at most 16 characters and adds no terminator itself.
    std::fill(std::begin(m_point.name), std::end(m_point.name), u'\0');
    const std::u16string_view text(name.GetString());
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), m_point.name);
    m_point.x = m_x.GetVal();
    m_point.y = m_y.GetVal();
    // With the box off the old z stays in the record, and this flag tells readers to ignore it.
    m_point.zKnown = withZ ? 1 : 0;
    if (withZ)
        m_point.z = m_z.GetVal();
    EndDialog(IDOK);
}

} // namespace olza::tableobs
