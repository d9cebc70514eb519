#pragma once
// The two screens on the target block (record bytes 188-255):
// AimSetDialog, the aiming settings (725, TSLINKDlgExecute 8): the aiming method (the narrow-grip
// methods only where the instrument offers them), the tracking continuation time of the
// prism-hold method or the narrow grip's out-of-precision results, and a description of the
// method, in a smaller font (its lines, broken where the text breaks them, are wider than the
// frame at the dialog's); FocusSetDialog, the autofocus settings (726, TSLINKDlgExecute 9): three switches.

#include "libs/tslinkT/screens/settings_dialog.h"

class AimSetDialog : public TsSettingsDialog {
public:
    AimSetDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void lay_out();
    // The description's font: the dialog's, small enough for its longest line.
    CFont m_description_font;
};

class FocusSetDialog : public TsSettingsDialog {
public:
    FocusSetDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;
};
