#include "libs/pointstore/za_append_dialog.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"

#include <array>

namespace olza::pointstore {

ZaAppendDialog::ZaAppendDialog(double x, double y, double z)
    : TDialog(IDD_ZA_APPEND), m_x(x), m_y(y), m_z(z) {}

BOOL ZaAppendDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_number, IDC_ZA_NUMBER, m_name, IDC_ZA_NAME);
    return TRUE;
}

void ZaAppendDialog::OnOK() {
    const int number = m_number.GetPno();
    const CString name = m_name.GetPnm();
    if (m_number.InputMode() ? number == kNoNumber : name.IsEmpty()) {
        m_number.SetFocusPnonm();
        return;
    }
    PointValues values{std::array{m_x, m_y}, std::nullopt};
    if (!is_empty(m_z))
        values.z = m_z;
    // The coordinates go in before the name: a declined overwrite leaves the point as it was,
    // name and all, for another number to be chosen.
    const int put = put_point(number, name, values);
    if (put >= 0) {
        TSLINKPlaySound(1);
        EndDialog(IDOK);
        return;
    }
    explain_unstored_point(*this, number, put);
    m_number.SetFocusPnonm();
}

} // namespace olza::pointstore
