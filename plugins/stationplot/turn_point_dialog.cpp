/*
 * Turns the instrument to points picked on the map. Open shows the prompt and arms the map, each
 * pick comes back through OnCommand as a command, and TurnTo converts its position to a circle
 * reading. The prompt stays open for more picks until OnCancel releases the map and posts event 3.
 * The small tab dialog only places itself in the screen corner; its caption is set by the sighting
 * panel.
 */
#include "plugins/stationplot/turn_point_dialog.h"

#include "plugins/stationplot/plugin_state.h"
#include "plugins/stationplot/stationplot_resource.h"

#include "libs/geopane/geopane_window.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/position.h"

namespace olza::stationplot {

BEGIN_MESSAGE_MAP(TurnPointDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TurnPointDialog::TurnPointDialog(CWnd* owner) : TDialog(IDD_SP_TURN, owner) {}

void TurnPointDialog::Open() {
    ShowWindow(SW_SHOW);
    Arm();
}

void TurnPointDialog::Arm() {
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(kCadPick, kCadPickXY, 1, 0x01);
}

// Takes the map's picks back whenever the prompt is activated, in case another window has claimed
// them meanwhile.
void TurnPointDialog::OnActivate(UINT state, CWnd*, BOOL) {
    if (state != WA_INACTIVE && IsWindowVisible())
        Arm();
}

BOOL TurnPointDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id != kCadPick && id != kCadPickXY)
        return TDialog::OnCommand(wParam, lParam);
    if (!IsWindowVisible())
        return TRUE;
    double x = 0, y = 0;
    // A picked element gives its stored coordinates, a free pick the position itself. If any
    // lookup fails, there is neither a beep nor a turn.
    if (id == kCadPick) {
        int32_t count = 0, element = 0;
        MapPntRec p{};
        if (MapWin_GetPicCnt(&count) != 0 || count < 1 || MapWin_GetPicIdxId(0, &element) != 0 ||
            MapdbPnt_Get(element, &p) != 0)
            return TRUE;
        x = p.x;
        y = p.y;
    } else if (MapWin_GetPicCrd(&x, &y) != 0) {
        return TRUE;
    }
    SoundBeep(1, 0);
    TurnTo(x, y);
    return TRUE;
}

void TurnPointDialog::TurnTo(double x, double y) {
    // A point without a direction from the station (the station itself) counts as azimuth 0:
    // the instrument still turns.
    int32_t azimuth = 0;
    if (!azimuth_from_station(x, y, &azimuth))
        azimuth = 0;
    const PluginState& s = plugin();
    const int step = TSLINKGetCnfMode(11) & 0xFFFF;
    // Reverses the sighting panel's conversion from reading to azimuth. For an azimuth of 90
    // degrees, a backsight azimuth of 30 and a backsight reading of 10, the target reading is 70
    // degrees, or 252000 seconds.
    TSLINKRotateAngle(TSLINKRoundAngle(azimuth + s.backsightReading - s.backsightAzimuth, step), -1);
}

void TurnPointDialog::OnCancel() {
    MapWin_EvtWnd(nullptr);
    ShowWindow(SW_HIDE);
    post_event(3);
}

// The map must let go of this window before it is destroyed, or later picks would go to a dead
// one.
void TurnPointDialog::OnDestroy() {
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

TsObsTabDialog::TsObsTabDialog(CWnd* owner) : CDialog(IDD_SP_TAB, owner) {}

BOOL TsObsTabDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // At the top-left corner, as small as its template: a caption and no more.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    return TRUE;
}

} // namespace olza::stationplot
