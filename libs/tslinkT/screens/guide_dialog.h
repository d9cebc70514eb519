#pragma once
// GuideDialog: the guide-light settings (714, TSLINKDlgExecute 4): the blink speed, record
// bytes 136-139 (0 slow, 1 fast, 2 automatic), stored at once on a choice.

#include "libs/tslinkT/screens/settings_dialog.h"

class GuideDialog : public TsSettingsDialog {
public:
    GuideDialog();
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
