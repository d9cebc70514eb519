#pragma once
// RadioSetDialog: the radio settings (716, TSLINKDlgExecute 6): channel 1 to 30 and network
// identifier 1 to 255. The status bar fills both before the run (from the link, 1 and 1 when it
// has none) and takes them after OK. The fields start locked and "解除" unlocks them; over a
// radio link (link kind 2) they can only be viewed.

#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <cstdint>

class RadioSetDialog : public TsDialog {
public:
    RadioSetDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t channel = 1;
    int32_t network = 1;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void take(int id);
    void lock(bool locked);

    TsInputEdit m_channel, m_network;
};
