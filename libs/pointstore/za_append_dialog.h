#pragma once
// "座標登録" (JZaAppendXY, JZaAppendXYZ): coordinates that are known already get a point. The
// number and name pair names it; "登録" stores the pair and the coordinates.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

namespace olza::pointstore {

class ZaAppendDialog : public TDialog {
public:
    // z: kNoValue (or more) when there is no height.
    ZaAppendDialog(double x, double y, double z);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    double m_x;
    double m_y;
    double m_z;
    TEditPno m_number;
    TEditPnm m_name;
};

} // namespace olza::pointstore
