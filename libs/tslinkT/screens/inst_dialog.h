#pragma once
// InstDialog: the instrument settings (717, TSLINKDlgExecute 7). Shows the connected model and
// firmware and edits record bytes 164-175: the reticle illumination (0 to 10, shown as a
// percentage), the other face's display light and long range in prism mode (only on
// instruments that offer it). Each change is sent at once to the status bar (WM_INSTTRACKSET
// with 0, 1 or 2), which reads the values from the screen and passes them to the instrument.

#include "libs/tslinkT/screens/settings_dialog.h"

#include <string>

class InstDialog : public TsSettingsDialog {
public:
    InstDialog();
    BOOL OnInitDialog() override;

    std::u16string model, firmware;

    // After the status bar changed the values while the screen is open.
    void RefreshLevel();
    void RefreshCheck(int id);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void set_level(int level);
    void notify(int what);
};
