#pragma once
// The serial settings screen: speed, parity, length and stop bits of the settings store's
// RS-232C entry, read when it opens and written only on OK.

#include "platform/mfc/combo_box.h"
#include "platform/mfc/dialog.h"

namespace olza::seriallink {

class SettingsDialog : public CDialog {
public:
    SettingsDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CComboBox m_speed, m_parity, m_length, m_stop;
};

} // namespace olza::seriallink
