#pragma once
// JpegDialog: the image settings of snapshots (dialog 732, "画像設定"): the size code (1 XL to
// 4 S) and the quality code (1 super fine to 3 normal). OK takes the two choices; the status bar
// stores them.

#include "libs/tslinkT/screens/ts_dialog.h"

class JpegDialog : public TsDialog {
public:
    explicit JpegDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Before the run the current codes, after OK the chosen ones.
    int size_code = 2;
    int quality_code = 2;
};
