#pragma once
// AngleSetDialog: the angle settings screen (711, TSLINKDlgExecute 1). Edits record bytes 72-87:
// the vertical zero (zenith or horizon) and the least angle step; the horizontal-angle offset
// passes through unchanged. A choice is stored at once.

#include "libs/tslinkT/screens/settings_dialog.h"

class AngleSetDialog : public TsSettingsDialog {
public:
    AngleSetDialog();
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
