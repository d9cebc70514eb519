#pragma once
// SoftResetDialog: the notice (722, "Soft Reset") shown before the device is soft-reset to take
// a repaired set-up into use; it lists what the reset cannot repair. A plain dialog, not one of
// the library's settings screens.

#include "platform/mfc/dialog.h"

class SoftResetDialog : public CDialog {
public:
    SoftResetDialog();
    BOOL OnInitDialog() override;
};
