#include "libs/pointstore/za_append_dialog.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"

namespace olza::pointstore {

ZaAppendDialog::ZaAppendDialog(double x, double y, double z)
    : TDialog(IDD_ZA_APPEND), m_x(x), m_y(y), m_z(z) {}

BOOL ZaAppendDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_number, IDC_ZA_NUMBER, m_name, IDC_ZA_NAME);
    return TRUE;
}

void ZaAppendDialog::OnOK() {
    int record = m_number.PutPnonm() == 0 ? m_number.GetZADDR() : -1;
    if (record >= 0) {
        int put = JZaPutXY(record, m_x, m_y);
        if (put == 0 && !is_empty(m_z))
            put = JZaPutZ(record, m_z);
        if (put == 0) {
            TSLINKPlaySound(1);
            EndDialog(IDOK);
            return;
        }
        // The coordinates are not registered: a declined overwrite leaves the point as it was
        // for another number to be chosen; both are told.
        if (put == JZA_REFUSED_OVERWRITE)
            tell_point_not_stored(GetSafeHwnd(), m_number.GetPno(), put);
        else
            explain_failed_point_write(*this);
    }
    m_number.SetFocusPnonm();
}

} // namespace olza::pointstore
