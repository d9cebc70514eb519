/*
 * Lets the user choose a listed point and reads back its coordinates. The number and name fields
 * are linked, and leaving either one runs ShowCoords(), which looks the point up again and
 * rewrites the text. OnOK() repeats that lookup before it accepts, and PickPoint() copies the
 * values out only after an accepted dialog.
 */
#include "shell/tstab/functions/coord_ref_dialog.h"

#include "shell/tstab/functions/stake_calc.h"
#include "shell/tstab/functions/stakeout_resource.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <cstdio>
#include <string>

namespace {

constexpr double kNone = 999999999.0;

std::u16string line(const char* format, double v) {
    return olza::tstab::stake::Formatted(format, v);
}

} // namespace

BEGIN_MESSAGE_MAP(CoordRefDialog, TDialog)
ON_EN_KILLFOCUS(IDC_SO_REF_NUMBER, ShowCoords)
ON_EN_KILLFOCUS(IDC_SO_REF_NAME, ShowCoords)
END_MESSAGE_MAP()

CoordRefDialog::CoordRefDialog() : TDialog(IDD_COORD_REF) {}

BOOL CoordRefDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_number, IDC_SO_REF_NUMBER, m_name, IDC_SO_REF_NAME);
    ShowCoords();
    // The dialog has its own "確定".
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0);
    return TRUE;
}

void CoordRefDialog::ShowCoords() {
    m_x = m_y = m_z = kNone;
    std::u16string text;
    if (m_number.HasXY() && m_number.GetXY(&m_x, &m_y) == 0) {
        text = line("X:%12.3f\n", m_x) + line("Y:%12.3f\n", m_y);
        if (m_withZ != 0 && m_number.HasZ() && m_number.GetZ(&m_z) != 0)
            m_z = kNone;
        if (m_z != kNone)
            text += line("Z:%12.3f\n", m_z);
    } else {
        // A failed GetXY() may have touched these, and OnOK() judges by m_x, so both go back to
        // the not-given value.
        m_x = m_y = kNone;
    }
    SetDlgItemText(IDC_SO_REF_TEXT, text.c_str());
}

void CoordRefDialog::OnOK() {
    // The Enter key can press OK while the focus is still in a field, before its KILLFOCUS has
    // run, so the lookup is made afresh here.
    ShowCoords();
    if (m_number.IsNull() || m_x == kNone) {
        TMessageBox(u"参照点を入力してください。", u"入力エラー", MB_OK | MB_ICONSTOP);
        m_number.SetFocusPnonm();
        return;
    }
    EndDialog(IDOK);
}

bool PickPoint(double* x, double* y, double* z) {
    CoordRefDialog ref;
    ref.SetWithZ(z != nullptr ? 1 : 0);
    TSLINKKeybdEnable(0);
    const auto result = ref.DoModal();
    TSLINKKeybdEnable(1);
    if (result != IDOK)
        return false;
    *x = ref.x();
    *y = ref.y();
    if (z != nullptr)
        *z = ref.z();
    return true;
}
