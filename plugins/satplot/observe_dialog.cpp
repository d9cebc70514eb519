#include "plugins/satplot/observe_dialog.h"

#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::satplot {

BEGIN_MESSAGE_MAP(GpsObsDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

GpsObsDialog::GpsObsDialog(CWnd* owner) : TDialog(IDD_GS_OBSERVE, owner) {}

void GpsObsDialog::Start() {
    Gnss().setMode(2, 0);
    PostGpsButton(true);
    plugin().observing = 1;
    ShowWindow(SW_SHOW);
}

void GpsObsDialog::Toggle() {
    ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void GpsObsDialog::Stop() {
    Gnss().setMode(0, 0);
    PostGpsButton(false);
}

BOOL GpsObsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_GS_HIDE) {
        PostEvent(15);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void GpsObsDialog::OnCancel() {
    Stop();
    plugin().observing = 0;
    ShowWindow(SW_HIDE);
    PostEvent(plugin().subCommand == 1 ? 10 : 13);
}

void GpsObsDialog::OnDestroy() {
    Stop();
    if (plugin().callUp != 0)
        ::TMessageBox(nullptr,
                      u"GPS観測を終了しました。\n携帯電話の通話状況を確認して\nください。\n通話切断は手動で行"
                      u"ってください。",
                      u"確認", MB_ICONASTERISK);
    else if (plugin().observing != 0)
        ::TMessageBox(nullptr, u"GPS観測を終了しました。", u"確認", MB_ICONASTERISK);
    plugin().observing = 0;
    TDialog::OnDestroy();
}

} // namespace olza::satplot
