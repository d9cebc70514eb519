#pragma once
// "VRS/RTK登録条件" (360): when and how the RTK and VRS positions are registered.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/gnssprefs/mode_fields.h"

namespace olza::gnssprefs {

class RtkConditionsDialog : public TDialog {
public:
    RtkConditionsDialog();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnModeChange();
    void OnPublicValues();
    void OnCheckBox(UINT id);
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // Enables or disables the fields of a check box by its state; on puts the focus in its first.
    void apply(UINT check);
    void lay_out();

    ModeFields m_mode;
    TEditInt m_epochs;
    TEditInt m_deviation_h;
    TEditInt m_deviation_v;
    TEditInt m_timer_h;
    TEditInt m_timer_m;
    TEditInt m_timer_s;
};

} // namespace olza::gnssprefs
