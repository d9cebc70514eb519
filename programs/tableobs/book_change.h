#pragma once
// "野帳変更" (552): one field-book record's sighted point, angles, slope distance, heights and
// attribute; the station stays as it is.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/geopane/geopane.h"

namespace olza::tableobs {

class YachoChg : public TDialog {
public:
    YachoChg(const HvdRec& rec, CWnd* parent);
    BOOL OnInitDialog() override;
    // Stays open while a field but the attribute is empty.
    void OnOK() override;
    const HvdRec& record() const { return m_rec; }

private:
    HvdRec m_rec;
    TEditInt m_station, m_point, m_attribute;
    TEditDms m_horizontal, m_vertical;
    TEditDbl m_distance, m_instrument, m_target;
};

} // namespace olza::tableobs
