/*
 * Guides a pick on the map from prompt to result. Open sets the mode and arms the map, the map
 * reports a pick as the command kCadPick, and Pick either stores one point's coordinates or
 * gathers two point numbers for the survey line. A finished or cancelled pick clears the map and
 * posts an event to the host through Leave, which only hides the dialog, so Open can show it
 * again.
 */
#include "plugins/satplot/point_prompt_dialog.h"

#include "plugins/satplot/map_place.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "common/cad_contract.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::satplot {

void ClearMapPicks() {
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    MapWin_EvtWnd(nullptr);
}

BEGIN_MESSAGE_MAP(PointPromptDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

PointPromptDialog::PointPromptDialog(CWnd* owner) : TDialog(IDD_GS_POINT_PROMPT, owner) {}

BOOL PointPromptDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    PlaceOverMap(*this);
    return TRUE;
}

void PointPromptDialog::Open(int mode) {
    m_first = 0;
    m_mode = mode;
    // Reset before the pick, so that cancelling leaves kNotSet and not the point of an earlier
    // pick.
    plugin().pickedX = plugin().pickedY = kNotSet;
    SetWindowText(mode == 22 ? u"点を指示してください。" : u"測線の始点を指示してください。");
    ShowWindow(SW_SHOW);
    Arm();
}

void PointPromptDialog::Arm() {
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(kCadPick, 0, 1, 1);
}

void PointPromptDialog::OnActivate(UINT state, CWnd*, BOOL) {
    // Another window may have taken the map's picks meanwhile, so they are claimed again on
    // activation, but not while the dialog is hidden.
    if (state != WA_INACTIVE && IsWindowVisible())
        Arm();
}

BOOL PointPromptDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCadPick) {
        if (IsWindowVisible())
            Pick();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void PointPromptDialog::Pick() {
    int32_t count = 0, id = 0;
    MapPntRec p{};
    // The tests stop at the first failure, so id and p are used only once they are filled. Of
    // several picked points, the one at index 0 counts.
    if (MapWin_GetPicCnt(&count) == 0 && count >= 1 && MapWin_GetPicIdxId(0, &id) == 0 &&
        MapdbPnt_Get(id, &p) == 0) {
        SoundBeep(1, 0);
        if (m_mode == 22) {
            plugin().pickedX = p.x;
            plugin().pickedY = p.y;
            ClearMapPicks();
            Leave(21);
        } else if (m_first == 0) {
            MapWin_SetSelPicId(1);
            m_first = p.number;
            SetWindowText(u"測線の終点を指示してください。");
        } else if (p.number != m_first) {
            // Picking the start point again matches no branch and the prompt goes on waiting:
            // after start 5, another 5 is ignored and 8 stores the pair 5 and 8.
            JknPutSokusenAB(m_first, p.number);
            ClearMapPicks();
            Leave(m_mode == 30 ? 16 : 32);
        }
    }
    SetFocus();
}

void PointPromptDialog::Leave(int event) {
    ShowWindow(SW_HIDE);
    PostEvent(event);
}

void PointPromptDialog::OnCancel() {
    if (m_mode == 22) {
        ClearMapPicks();
        Leave(21);
        return;
    }
    if (JknGetSokusenSW() != 0 && JknChkSokusenAB() != 0) {
        // Declining returns before anything is cleared, so a start point already picked stays
        // valid.
        if (TMessageBox(u"測線機能をＯＦＦにします。\nよろしいですか？", u"確認",
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        JknPutSokusenSW(0);
    }
    ClearMapPicks();
    Leave(16);
}

void PointPromptDialog::OnDestroy() {
    // Also covers destruction in the middle of a pick, when the map would otherwise keep a
    // destroyed window as its pick window.
    ClearMapPicks();
    TDialog::OnDestroy();
}

} // namespace olza::satplot
