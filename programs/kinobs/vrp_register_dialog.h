#pragma once
// The virtual reference point screen (136): the base position the correction network reported,
// registered as a base station of the work record (its own base part, the base-used entry, a
// new observation run) and, on request, as a point of the coordinate list.

#include "common/records/rtk_records.h"
#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

class VrpRegisterDialog : public TDialog {
public:
    explicit VrpRegisterDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDisplayChanged();
    void OnSaveClicked();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDisplay();

    bool m_haveBase = false;
    double m_lat = 0, m_lon = 0, m_height = 0; // working datum
    double m_x = 0, m_y = 0, m_elevation = 0;  // rounded to the millimetre
    TEditPno m_no;
    TEditPnm m_name;
    CComboBox m_display;
};

} // namespace olza::kinobs
