#include "libs/pointstore/za_input_dialog.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/position.h"

#include <array>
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
    PointValues values{std::array{x, y}, std::nullopt};
    if (m_with_z)
        values.z = z;
    // A listed point keeps its name; a new one takes the given name with its coordinates in one
    // store call, so a failed write leaves no point without them.
    const char16_t* name = JZaSearchNo(m_number) < 0 ? m_name.c_str() : nullptr;
    const int put = put_point(m_number, name, values);
    // A declined overwrite is the surveyor's answer, said before the screen closes; a refused or
    // failed write keeps the screen open, so the typed coordinates are not lost without a word.
    if (put < 0)
        explain_unstored_point(*this, m_number, put);
    if (put < 0 && put != JZA_REFUSED_OVERWRITE)
        return;
    EndDialog(IDOK);
}

} // namespace olza::pointstore
