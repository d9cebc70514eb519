#pragma once
// TurnDialog: the turning screen (708). Shows and edits the stored turn target (record bytes
// 176-187: the joystick speed carried through, the horizontal and the vertical angle, -1 for
// none; the vertical angle is shown in the configured vertical-zero convention and stored from
// the zenith). Its five buttons ask the status bar for a turn (WM_INSTTURNSET 0 to 4) and the
// screen stays open; the status bar stores the values on OK.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <cstdint>

class TurnDialog : public TsDialog {
public:
    TurnDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t speed = 0;
    int32_t ha = -1, va = -1; // arc-seconds, va from the zenith; -1 none

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void show(int id, bool focused);
    void take(int id);

    TsInputEdit m_ha, m_va;
};
