#include "plugins/satplot/base_screens.h"

#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/point_prompt_dialog.h"
#include "plugins/satplot/satplot_resource.h"

#include "platform/core/constants.h"

namespace olza::satplot {

KnownPointDialog::KnownPointDialog(CWnd* owner) : TDialog(IDD_GS_KNOWN_POINT, owner) {}

void KnownPointDialog::Refresh() {
    ShowWindow(SW_SHOW);
}

void KnownPointDialog::OnCancel() {
    ClearMapPicks();
    ShowWindow(SW_HIDE);
    PostEvent(10);
}

BaseSetupDialog::BaseSetupDialog(CWnd* owner) : TDialog(IDD_GS_BASE_SETUP, owner) {}

void BaseSetupDialog::Refresh() {
    ShowWindow(SW_SHOW);
}

void BaseSetupDialog::OnCancel() {
    ClearMapPicks();
    PostClose();
}

} // namespace olza::satplot
