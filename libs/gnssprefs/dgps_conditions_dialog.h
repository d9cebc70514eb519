#pragma once
// "DGPS登録条件" (362): when DGPS positions are registered, the fix mode, and whether standalone
// positions are registered too.

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/mode_fields.h"

namespace olza::gnssprefs {

class DgpsConditionsDialog : public TDialog {
public:
    // The caller's argument is kept and changes nothing.
    explicit DgpsConditionsDialog(int argument);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnModeChange();
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    [[maybe_unused]] int m_argument = 0; // kept, as the caller's argument is
    int m_stored_fix_mode = 1;
    ModeFields m_mode;
};

} // namespace olza::gnssprefs
