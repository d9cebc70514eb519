/*
 * Collects the station, then the backsight. A pick on a point, a pick on empty map and the point
 * list each check the area, beep, mark the point on the map and pass its number to Chosen(), which
 * moves m_step from 0 to 1 or finishes the choice. Finishing only hides the dialog, and Restart()
 * can show it again at step 0.
 */
#include "plugins/stationplot/station_pick_dialog.h"

#include "libs/tableprefs/observation_area.h"
#include "plugins/stationplot/plugin_state.h"
#include "plugins/stationplot/point_list_dialog.h"
#include "plugins/stationplot/stationplot_resource.h"

#include "libs/formkit/message_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <string>

namespace olza::stationplot {
namespace {

constexpr char16_t kStationPrompt[] = u"器械点を指示してください。";
constexpr char16_t kBacksightPrompt[] = u"後視点を指示してください。";

} // namespace

BEGIN_MESSAGE_MAP(StationPickDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

StationPickDialog::StationPickDialog(CWnd* owner) : TDialog(IDD_SP_STATION_PICK, owner) {}

BOOL StationPickDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_step = 0;
    SetWindowText(kStationPrompt);
    return TRUE;
}

void StationPickDialog::Restart() {
    m_step = 0;
    SetWindowText(kStationPrompt);
    ShowWindow(SW_SHOW);
    Arm();
}

void StationPickDialog::Arm() {
    // The picks come back to this window as commands, which OnCommand sorts into element and
    // coordinate picks.
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(kCadPick, kCadPickXY, 1, 0x01);
}

void StationPickDialog::OnActivate(UINT state, CWnd*, BOOL) {
    // A hidden dialog must not claim the picks again after Chosen() has released them.
    if (state != WA_INACTIVE && IsWindowVisible())
        Arm();
}

BOOL StationPickDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        PickElement();
        return TRUE;
    case kCadPickXY:
        PickCoordinate();
        return TRUE;
    case IDC_SP_FROM_LIST:
        PickFromList();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

bool StationPickDialog::AcceptArea(double x, double y) {
    // The question is asked only for a point outside the area; any answer but Yes drops it.
    return tableprefs::inside_observation_area(x, y) ||
           ::TMessageBox(m_hWnd, u"観測領域を超えたデータです。\nデータを利用しますか？", u"確認",
                         MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void StationPickDialog::PickElement() {
    int32_t count = 0, id = 0;
    if (!IsWindowVisible() || MapWin_GetPicCnt(&count) != 0 || count < 1)
        return;
    // Cleared at step 0 only, so the station stays marked while the backsight is chosen.
    if (m_step == 0)
        MapWin_ClrSelId();
    MapPntRec p{};
    // Of several picked elements only the first, index 0, is used.
    if (MapWin_GetPicIdxId(0, &id) != 0 || MapdbPnt_Get(id, &p) != 0)
        return;
    if (!AcceptArea(p.x, p.y))
        return;
    SoundBeep(1, 0);
    MapWin_SetSelPicId(1);
    Chosen(p.number);
}

void StationPickDialog::PickCoordinate() {
    double x = 0, y = 0;
    if (!IsWindowVisible() || MapWin_GetPicCrd(&x, &y) != 0)
        return;
    if (!AcceptArea(x, y))
        return;
    SoundBeep(1, 0);
    // An empty map answers with an error and still gives 32000, the first free number.
    int32_t number = 0;
    MapdbPnt_GetFreNo(&number);
    // The number itself is the test: it starts at 0, so an output left unset is refused too. From
    // an empty map the station gets 32000 and the backsight 32001.
    if (number < 32000)
        return;
    MapPntRec p{};
    p.number = number;
    const std::u16string name = m_step == 0 ? u"器械点" : u"後視点";
    // copy() writes no terminator; the zeroed record supplies it.
    name.copy(p.name, name.size());
    p.x = x;
    p.y = y;
    p.mark = 81;
    p.colour = 32;
    int32_t id = 0;
    // Stored before the selection changes, so a failed store leaves the marks and the step as they
    // were.
    if (MapdbPnt_Put(&id, p) != 0)
        return;
    if (m_step == 0)
        MapWin_ClrSelId();
    MapWin_SetSelId(1, &id);
    Chosen(number);
}

void StationPickDialog::PickFromList() {
    PointListDialog list(this);
    TSLINKKeybdEnable(0);
    const INT_PTR result = list.DoModal();
    // Comes before the early returns, so the keyboard call made before the list is undone on
    // cancel too.
    TSLINKKeybdEnable(1);
    MapPntRec p{};
    // Read after DoModal, because the list's OnOK writes it.
    int32_t id = plugin().listChoice;
    if (result != IDOK || MapdbPnt_Get(id, &p) != 0)
        return;
    if (!AcceptArea(p.x, p.y))
        return;
    SoundBeep(1, 0);
    if (m_step == 0)
        MapWin_ClrSelId();
    MapWin_SetSelId(1, &id);
    Chosen(p.number);
}

void StationPickDialog::Chosen(int32_t number) {
    PluginState& s = plugin();
    if (m_step == 0) {
        s.stationNo = number;
        m_step = 1;
        SetWindowText(kBacksightPrompt);
        SetFocus();
        return;
    }
    if (number == s.stationNo)
        return; // the station again: wait for another point
    s.backsightNo = number;
    // The picks are released and the dialog hidden before the event is posted, so both are done
    // when the host handles it.
    MapWin_EvtWnd(nullptr);
    ShowWindow(SW_HIDE);
    post_event(1);
}

void StationPickDialog::OnCancel() {
    // Only asks the host to close; the base class is not called, so the dialog stays until the
    // host acts.
    post_close();
}

void StationPickDialog::OnDestroy() {
    // Without this the map would keep the marks and go on naming a destroyed window as the
    // receiver of its picks.
    MapWin_ClrSelId();
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::stationplot
