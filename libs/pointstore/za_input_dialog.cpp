#include "libs/pointstore/za_input_dialog.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "libs/pointstore/unstored_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/position.h"

#include <utility>

namespace olza::pointstore {

BEGIN_MESSAGE_MAP(ZaInputDialog, TDialog)
ON_EN_KILLFOCUS(IDC_ZA_Y, OnYKillFocus)
ON_EN_KILLFOCUS(IDC_ZA_Z, OnZKillFocus)
END_MESSAGE_MAP()

ZaInputDialog::ZaInputDialog(int number, std::u16string name, bool with_z)
    : TDialog(IDD_ZA_INPUT), m_number(number), m_name(std::move(name)), m_with_z(with_z) {
    if (m_name.size() > 16)
        m_name.resize(16);
}

BOOL ZaInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_RESTORE);
    double x = kNoValue, y = kNoValue, z = kNoValue;
    int record = JZaSearchNo(m_number);
    if (record >= 0) {
        if (JZaHasXY(record) == 0)
            JZaGetXY(record, &x, &y);
        if (JZaHasZ(record) == 0)
            JZaGetZ(record, &z);
    }
    LinkEdit(m_x, IDC_ZA_X, x, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    LinkEdit(m_y, IDC_ZA_Y, y, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    LinkEdit(m_z, IDC_ZA_Z, z, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    const int show = m_with_z ? SW_SHOW : SW_HIDE;
    m_z.ShowWindow(show);
    GetDlgItem(IDC_ZA_Z_LABEL)->ShowWindow(show);
    // A point that has its position but no height yet: only the height is left to type.
    if (m_with_z && !is_empty(x) && is_empty(z)) {
        m_z.SetFocus();
        return FALSE;
    }
    return TRUE;
}

void ZaInputDialog::OnYKillFocus() {
    if (!m_with_z && m_y.EnterFocus())
        OnOK();
}

void ZaInputDialog::OnZKillFocus() {
    if (m_with_z && m_z.EnterFocus())
        OnOK();
}

void ZaInputDialog::OnOK() {
    const double x = m_x.GetVal();
    const double y = m_y.GetVal();
    const double z = m_with_z ? m_z.GetVal() : kNoValue;
    if (is_empty(x) || is_empty(y) || (m_with_z && is_empty(z)))
        return;
    int record = JZaSearchNo(m_number);
    if (record < 0)
        record = JZaAppendNoName(m_number, m_name.c_str());
    // The point could not be added: the screen stays, so the typed coordinates are not lost
    // without a word.
    if (record < 0) {
        explain_refused_point(*this, m_number);
        return;
    }
    int put = JZaPutXY(record, x, y);
    if (put == 0 && m_with_z)
        put = JZaPutZ(record, z);
    // A declined overwrite is the surveyor's answer, said before the screen closes; only a
    // failed write keeps the screen open.
    if (put == JZA_REFUSED_OVERWRITE)
        tell_point_not_stored(GetSafeHwnd(), m_number, put);
    if (put == -1) {
        explain_failed_point_write(*this);
        return;
    }
    EndDialog(IDOK);
}

} // namespace olza::pointstore
