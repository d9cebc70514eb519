/*
 * Shows the soft-reset notice with the system's information icon and sounds the matching beep as
 * it opens.
 */
#include "libs/tslinkT/screens/soft_reset_dialog.h"

#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/user/beep.h"
#include "platform/user/controls/icon.h"
#include "platform/user/controls/static.h"

SoftResetDialog::SoftResetDialog() : CDialog(IDD_SOFT_RESET) {}

BOOL SoftResetDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // An icon loaded with a null instance is shared by the system and must not be destroyed.
    SendDlgItemMessage(IDC_SR_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_INFORMATION)),
                       0);
    MessageBeep(MB_ICONASTERISK);
    return TRUE;
}
