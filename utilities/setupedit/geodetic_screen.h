#pragma once
// The geodetic system (133): the datum, the plane rectangular zone and the geoid correction,
// with the state of the geoid file of the chosen datum in the data root. Correction can be
// switched on only with a file there, and OK stores it only when gnsscalc accepts the file.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"

namespace olza::setupedit {

class GeodeticScreen : public TDialog {
public:
    GeodeticScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDatum();
    DECLARE_MESSAGE_MAP()

private:
    int Datum() const;
    void RefreshGeoid();
    void Refuse(const char16_t* text);

    CComboBox m_zone;
    CFont m_bold;
};

} // namespace olza::setupedit
