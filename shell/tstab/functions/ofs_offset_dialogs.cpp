/*
 * Loads the kept offset values into number fields, and on OK writes them back for the calculation.
 * The setters run only when no field is empty, just before EndDialog(IDOK), so a cancel leaves the
 * kept values as they were and the caller can recalculate as soon as it sees IDOK.
 */
#include "shell/tstab/functions/ofs_offset_dialogs.h"

#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::tstab {
namespace {

constexpr double kLowestOffset = -999.999;
constexpr double kHighestOffset = 999.999;
constexpr char16_t kDistanceMissing[] = u"距離を入力してください。";

// A refused empty field: the box, the focus back on it.
bool refuse_empty(TDialog* dialog, TEditDbl& field, const char16_t* text) {
    if (!field.IsNull())
        return false;
    dialog->TMessageBox(text, u"入力エラー", MB_ICONSTOP);
    field.SetFocus();
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(OfsOffset1Dialog, TDialog)
ON_EN_KILLFOCUS(IDC_FN_OFFSET_HEIGHT, OnHeightKillFocus)
END_MESSAGE_MAP()

OfsOffset1Dialog::OfsOffset1Dialog(CWnd* parent) : TDialog(IDD_OFS_OFFSET1, parent) {}

BOOL OfsOffset1Dialog::OnInitDialog() {
    TDialog::OnInitDialog();
    double distance = 0.0, height = 0.0;
    GetOfsOffset1Pt(&distance, &height);
    LinkEdit(m_distance, IDC_FN_OFFSET_DIST, distance, kLowestOffset, kHighestOffset, 3, 7);
    LinkEdit(m_height, IDC_FN_OFFSET_HEIGHT, height, kLowestOffset, kHighestOffset, 3, 7);
    return TRUE;
}

void OfsOffset1Dialog::OnHeightKillFocus() {
    CWnd* confirm = GetDlgItem(IDOK);
    // An empty height that loses the focus passes it to OK, unless OK has it already; the
    // visibility test keeps this from happening while the dialog is hidden.
    if (m_height.IsNull() && confirm != nullptr && GetFocus() != confirm && IsWindowVisible())
        confirm->SetFocus();
}

void OfsOffset1Dialog::OnOK() {
    m_distance.GetVal();
    m_height.GetVal();
    // The || stops at the first empty field, so the user gets one message at a time and the focus
    // goes to that field.
    if (refuse_empty(this, m_distance, kDistanceMissing) ||
        refuse_empty(this, m_height, u"比高を入力してください。"))
        return;
    SetOfsOffset1Pt(m_distance.GetVal(), m_height.GetVal());
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(OfsOffset2Dialog, TDialog)
ON_COMMAND_RANGE(IDC_FN_BASE1, IDC_FN_BASE2, OnBase)
END_MESSAGE_MAP()

OfsOffset2Dialog::OfsOffset2Dialog(CWnd* parent) : TDialog(IDD_OFS_OFFSET2, parent) {}

BOOL OfsOffset2Dialog::OnInitDialog() {
    TDialog::OnInitDialog();
    int base = 1;
    double distance = 0.0;
    GetOfsOffset2Pt(&base, &distance);
    // 0 selects the first point and any other value the second; OnOK() writes 0 or 1 back by the
    // same rule.
    CheckRadioButton(IDC_FN_BASE1, IDC_FN_BASE2, base == 0 ? IDC_FN_BASE1 : IDC_FN_BASE2);
    LinkEdit(m_distance, IDC_FN_OFFSET_DIST, distance, kLowestOffset, kHighestOffset, 3, 7);
    return TRUE;
}

void OfsOffset2Dialog::OnBase(UINT) {
    m_distance.SetFocus();
}

void OfsOffset2Dialog::OnOK() {
    m_distance.GetVal();
    if (refuse_empty(this, m_distance, kDistanceMissing))
        return;
    SetOfsOffset2Pt(IsDlgButtonChecked(IDC_FN_BASE1) != 0 ? 0 : 1, m_distance.GetVal());
    EndDialog(IDOK);
}

} // namespace olza::tstab
