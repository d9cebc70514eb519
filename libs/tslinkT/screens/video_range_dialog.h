#pragma once
// VdatDialog: the overlay's display settings (dialog 729, "表示設定"): a distance range for the
// points to stake and staked points, and hiding staked points. Every change redraws the overlay
// at once.

#include "libs/tslinkT/screens/ts_dialog.h"

class VdatDialog : public TsDialog {
public:
    explicit VdatDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void show_values();
    void enable_edits();
};
