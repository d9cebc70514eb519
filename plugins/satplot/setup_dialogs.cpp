#include "plugins/satplot/setup_dialogs.h"

#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "platform/core/constants.h"

namespace olza::satplot {

SetupDialog::SetupDialog(UINT id, CWnd* owner) : TDialog(id, owner) {}

void SetupDialog::Refresh() {
    ShowWindow(SW_SHOW);
}

BOOL SetupDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_GS_START:
            ShowWindow(SW_HIDE);
            PostEvent(14);
            return TRUE;
        case IDC_GS_KNOWN:
            ShowWindow(SW_HIDE);
            PostEvent(11);
            return TRUE;
        default:
            break;
        }
    }
    return TDialog::OnCommand(wParam, lParam);
}

void SetupDialog::OnCancel() {
    PostClose();
}

} // namespace olza::satplot
