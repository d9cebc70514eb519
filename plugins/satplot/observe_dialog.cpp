#include "plugins/satplot/observe_dialog.h"

#include "plugins/satplot/coord_routines.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "libs/formkit/message_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::satplot {
namespace {

bool called_up(int radio) {
    return radio == 1 || radio == 3;
}

} // namespace

BEGIN_MESSAGE_MAP(GpsObsDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

GpsObsDialog::GpsObsDialog(CWnd* owner) : TDialog(IDD_GS_OBSERVE, owner) {}

BOOL GpsObsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_attribute, IDC_GS_KNOWN, 999999999, 0, 9999, 4);
    return TRUE;
}

void GpsObsDialog::Caption() {
    const int sub = plugin().subCommand;
    const char16_t* text = sub == 1   ? u"VRS観測(%d点目)"
                           : sub == 3 ? u"RTK観測(%d点目)"
                                      : u"DGPS観測(%d点目)";
    SetWindowText(format(text, m_ordinal).c_str());
}

void GpsObsDialog::Start() {
    HeiDbInit();
    m_attribute.SetVal(999999999);
    m_attribute.SetFocus();
    m_lastStored = 0;
    MapdbMvPnt_Stt(2, 3, 8);
    MapdbVo_Stt();
    m_ordinal = 1;
    m_trackCount = 0;
    Caption();
    switch (plugin().subCommand) {
    case 1:
        m_radio = GetGpsRadio(1);
        m_menu = called_up(m_radio) ? 1 : 2;
        if (plugin().vrsMode == 1) {
            const GnssBaseRecord& b = plugin().base;
            const KnownPoint r =
                BaseForReceiver({plugin().datum, plugin().zone}, {b.kind, b.first, b.second, b.height});
            Gnss().vrsMode(2, r.first, r.second, r.height);
        } else {
            Gnss().vrsMode(1, 0, 0, 0);
        }
        break;
    case 3:
        m_radio = GetGpsRadio(0);
        m_menu = called_up(m_radio) ? 3 : 4;
        break;
    default:
        m_radio = 0;
        m_menu = GetDgpsProtcal() != 0 ? 5 : DgpsPhone() ? 3 : 4;
        break;
    }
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
    MapdbMvPnt_End();
    MapdbVo_End();
    JknPutSokusenSW(0);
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
    if (plugin().observing != 0)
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
