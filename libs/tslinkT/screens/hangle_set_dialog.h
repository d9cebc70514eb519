#pragma once
// HAngleSetDialog: the horizontal-angle setting screen (707). The surveyor types the angle the
// instrument is to read (ddd.mmss), sets zero with "0度", or holds the current angle with
// "HOLD" (the status bar is told with WM_INSTSCREEN 13) and releases it with "解除", which
// returns the held angle. OK returns the angle in arc-seconds in `value`.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <cstdint>

class HAngleSetDialog : public TsDialog {
public:
    HAngleSetDialog();
    int32_t value = 0;
    bool Held() const { return m_held; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void take_entry();
    void show(int width);
    void hold();

    TsInputEdit m_field;
    bool m_held = false;
};
