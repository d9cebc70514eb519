#pragma once
// NonPrismSetDialog: the non-prism settings (713, TSLINKDlgExecute 3). Edits record bytes
// 112-135: the weak-signal flag (only on instruments that offer it; without, the box is hidden
// and the other controls move up into its place), the standard deviation limit in mm (1 to 999)
// and the shortest (2 to 9998) and longest (3 to 9999) distance in m, the shortest never above
// the longest. A rejected entry shows the previous value again.

#include "libs/tslinkT/screens/settings_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <array>

class NonPrismSetDialog : public TsSettingsDialog {
public:
    NonPrismSetDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void show(int id);
    void take(int id);

    std::array<TsInputEdit, 3> m_fields;
};
