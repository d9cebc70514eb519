#pragma once
// "座標系設定" (365): asks for the plane rectangular coordinate system when none is set.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_box.h"

namespace olza::gnssprefs {

class CoordinateSystemDialog : public TDialog {
public:
    CoordinateSystemDialog();

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CListBox m_systems;
};

} // namespace olza::gnssprefs
