/*
 * Shows four lines through B, read as eight arms, and turns the next tap on the map into a
 * direction code. Open draws the fan from the two picked points, and Arm directs the map's pick
 * events to this window, where they arrive as the command kCadPick and reach Tapped. The code goes
 * into the shared plugin state, where MovePointDialog reads it, so it is set before event 2 is
 * posted.
 */
#include "plugins/Plot/direction_dialog.h"

#include "plugins/Plot/move_geometry.h"
#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "common/cad_contract.h"
#include "libs/geopane/geopane_window.h"
#include "outside/beeper/beeper.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::plot {

bool base_line(Xy* a, Xy* b) {
    MapPntRec pa{}, pb{};
    const PluginState& s = plugin();
    if (MapdbPnt_Get(s.picks[0], &pa) != 0 || MapdbPnt_Get(s.picks[1], &pb) != 0)
        return false;
    *a = round3(Xy{pa.x, pa.y});
    *b = round3(Xy{pb.x, pb.y});
    return true;
}

BEGIN_MESSAGE_MAP(DirectionDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

DirectionDialog::DirectionDialog(CWnd* owner) : TDialog(IDD_PLOT_DIRECTION, owner) {}

// Zeroing the ids lets this run repeatedly, in Open as well as after a tap; an id of 0 means
// nothing is drawn.
void DirectionDialog::DeleteFan() {
    for (MapElementId& e : m_fan) {
        if (e != 0)
            MapdbTmp_Del(e);
        e = 0;
    }
}

void DirectionDialog::Open() {
    DeleteFan();
    Xy a, b;
    if (base_line(&a, &b)) {
        const std::array<Xy, 8> p = fan(a, b);
        // Arms k and k + 4 lie opposite each other, so one line, from P1 to P5 for instance,
        // passes through B and shows two directions.
        for (int k = 0; k < 4; ++k) {
            MapElementId& e = m_fan[static_cast<size_t>(k)];
            if (MapdbTmp_Put(&e) != 0) {
                e = 0;
                continue;
            }
            const Xy& from = p[static_cast<size_t>(k)];
            const Xy& to = p[static_cast<size_t>(k + 4)];
            MapdbTmp_Lin(e, 1, 1, 1, from.x, from.y, to.x, to.y);
        }
        if (MapdbTmp_Put(&m_fan[4]) == 0)
            MapdbTmp_Pnt(m_fan[4], 2, 3, 10, b.x, b.y);
        else
            m_fan[4] = 0;
    }
    ShowWindow(SW_SHOW);
    Arm();
    SetFocus();
}

void DirectionDialog::Arm() {
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(0, kCadPick, 1, 0);
}

void DirectionDialog::OnActivate(UINT state, CWnd*, BOOL) {
    if (state != WA_INACTIVE && IsWindowVisible())
        Arm();
}

BOOL DirectionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCadPick) {
        Tapped();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void DirectionDialog::Tapped() {
    if (!IsWindowVisible())
        return;
    Xy p;
    // A tap whose coordinates cannot be read changes nothing, and the fan stays for another try.
    if (MapWin_GetPicCrd(&p.x, &p.y) != 0) {
        SetFocus();
        return;
    }
    Xy a, b;
    if (!base_line(&a, &b))
        return;
    SoundBeep(1, 0);
    plugin().direction = tapped_direction(a, b, round3(p));
    DeleteFan();
    ShowWindow(SW_HIDE);
    post_event(2);
}

void DirectionDialog::OnCancel() {
    post_close();
}

void DirectionDialog::OnDestroy() {
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::plot
