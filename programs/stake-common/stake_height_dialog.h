#pragma once
// Height observation (136), opened from the measuring screen in a 2D stakeout: the ground height
// at the staked point from the instrument point's height, both heights, the vertical angle and
// the slope distance, stored as the Z of the stake point. Modeless; it reports back to the
// measuring screen with WM_USER+1 (lParam 136), which then closes it.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stake {

class StakeHeightDialog : public TDialog {
public:
    explicit StakeHeightDialog(HWND notify);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // The observed height, or 1e-37 when the fields are incomplete.
    double Result() const { return m_result; }
    int State() const { return m_state; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Compute();
    void TakeVerticalAngle();
    void Store();
    void Report();

    HWND m_notify;
    TEditDbl m_stationZ, m_ih, m_th, m_sd;
    TEditDms m_va;
    double m_result = 1e-37;
    int m_state = 0;
};

} // namespace olza::stake
