/*
 * Walks the stations of the loaded route, shows one stake at a time and hands the chosen one to
 * the stakeout. m_sel is a working copy of AlignRoute::current: handlers change the copy, and
 * OnStart, OnByNumber and OnList store it in the route. A change of station runs through
 * GoToStation and Refresh, which rebuilds the station's groups before ShowStation and ShowStake
 * read them; a change of stake within the station needs no rebuild. OnPicked and an accepted list
 * go the other way and take m_sel from the route.
 */
#include "programs/alignstake/select_screen.h"

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/align_start.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/calc_screen.h"
#include "programs/alignstake/figure_screen.h"
#include "programs/alignstake/list_screen.h"
#include "programs/alignstake/number_screen.h"

#include "programs/stake-common/stake_points.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::align {

namespace {

// The message carries no data: OnPicked ignores both parameters and reads route.current, so a
// sender has to set that first.
constexpr UINT kPicked = WM_USER + 1;
// Lies above the largest distance the fields accept, so it can't collide with a typed value.
// ShowStation puts it in to show a position field as empty.
constexpr double kNoValue = 1.0e9;

const char16_t* KindLabel(int kind) {
    static const char16_t* const labels[] = {u"主要点", u"中間点", u"左幅杭", u"右幅杭"};
    // Clamps the kind to the table: -1 reads as the first label and 5 as the last.
    return labels[kind < 0 ? 0 : kind > 2 ? 3 : kind];
}

} // namespace

// The group buttons arrive as one id range from left to right. OnGroup also tests for the centre
// button, so that id has to lie between the two.
BEGIN_MESSAGE_MAP(SelectScreen, TDialog)
ON_COMMAND_RANGE(IDC_ASEL_LEFT, IDC_ASEL_RIGHT, OnGroup)
ON_BN_CLICKED(IDC_ASEL_PREV, OnPrev)
ON_BN_CLICKED(IDC_ASEL_NEXT, OnNextStation)
ON_EN_KILLFOCUS(IDC_ASEL_ADD, OnAddLeft)
ON_EN_KILLFOCUS(IDC_ASEL_PLUS, OnPlusLeft)
ON_BN_CLICKED(IDC_ASEL_MODE, OnMode)
ON_BN_CLICKED(IDC_ASEL_START, OnStart)
ON_BN_CLICKED(IDC_ASEL_END, OnEnd)
ON_BN_CLICKED(IDC_ASEL_BY_NUMBER, OnByNumber)
ON_BN_CLICKED(IDC_ASEL_LIST, OnList)
ON_BN_CLICKED(IDC_ASEL_FIGURE, OnFigure)
ON_BN_CLICKED(IDC_ASEL_CALC, OnCalc)
ON_BN_CLICKED(IDC_ASEL_BACK, OnBack)
ON_WM_DESTROY()
ON_MESSAGE(kPicked, OnPicked)
END_MESSAGE_MAP()

SelectScreen::SelectScreen() : TDialog(IDD_ALIGN_SELECT) {}

BOOL SelectScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const AlignProgram& p = AlignProgramOf();
    SetDlgItemText(IDC_ALIGN_TITLE, p.title.c_str());
    const int pitch = AlignRouteOf().header.pitch;
    LinkEdit(m_add, IDC_ASEL_ADD, kNoValue, -99999.9999, 999999.9999, 4, 6);
    LinkEdit(m_station, IDC_ASEL_STATION, 999999999, -999, 9999, 4);
    // The plus must stay below one full pitch: a pitch of 20 allows 0 to 19.9999. Without a
    // positive pitch only 0 is left.
    LinkEdit(m_plus, IDC_ASEL_PLUS, kNoValue, 0.0, pitch > 0 ? pitch - 0.0001 : 0.0, 4, 3);
    m_mode = p.positionMode;
    ShowMode();
    m_sel = AlignRouteOf().current;
    Refresh(false);
    // OnStart and OnByNumber set this to 0 again before they switch to the turning screen.
    TSLINKSetBackSight(-1);
    TSLINKSetMsrMode(4, 1);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void SelectScreen::Refresh(bool search) {
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    // The search may move m_sel to another stake. The plain rebuild keeps group and index, which
    // is what a selection coming from the route needs.
    if (search)
        AlignFirstUndoneIn(m_sel.station, &m_sel);
    else
        AlignBuildGroups(m_sel.station);
    GetDlgItem(IDC_ASEL_PREV)->EnableWindow(m_sel.station > 0);
    // Stations count from 0, so with 10 of them the button goes off at station 9.
    GetDlgItem(IDC_ASEL_NEXT)
        ->EnableWindow(m_sel.station + 1 < static_cast<int>(AlignRouteOf().stationMap.size()));
    ShowStation();
}

void SelectScreen::ShowStation() {
    RouteStakeRecord centre;
    int32_t station = 0;
    double plus = 0;
    // A station without a centre point shows no position.
    if (AlignGroupRecord(kCentreGroup, 0, &centre) == 0) {
        m_add.SetVal(centre.value);
        if (AlignStationPlus(centre.value, &station, &plus) == 0) {
            m_station.SetVal(station);
            m_plus.SetVal(plus);
        }
    } else {
        // These are the same empty values that LinkEdit was given in OnInitDialog.
        m_add.SetVal(kNoValue);
        m_station.SetVal(999999999);
        m_plus.SetVal(kNoValue);
    }
    GetDlgItem(IDC_ASEL_CENTRE)->EnableWindow(AlignGroupCount(kCentreGroup) > 0);
    GetDlgItem(IDC_ASEL_LEFT)->EnableWindow(AlignGroupCount(kLeftGroup) > 0);
    GetDlgItem(IDC_ASEL_RIGHT)->EnableWindow(AlignGroupCount(kRightGroup) > 0);
    ShowStake();
}

void SelectScreen::ShowStake() {
    std::u16string label, done;
    WCHAR angle[64] = {}, distance[64] = {};
    RouteStakeRecord r;
    // When the group has no such stake the four texts stay empty, and writing them below wipes the
    // previous stake from the screen.
    if (AlignGroupRecord(m_sel.group, m_sel.index, &r) == 0) {
        label = r.pointNo < 1 ? format(u"%s(座標未登録)", KindLabel(r.kind))
                              : format(u"%s(%5ld:%s)", KindLabel(r.kind), static_cast<long>(r.pointNo),
                                       stake::StakePointNameText(r.pointNo).c_str());
        // The index counts from 0 and the label from 1, so index 1 of 3 stakes reads [2/3].
        if (r.kind == records::kRouteLeftWidth || r.kind == records::kRouteRightWidth)
            label += format(u"\n幅[%d/%d]: %.4lfm", m_sel.index + 1, AlignGroupCount(m_sel.group), r.value);
        if (r.done != 0)
            done = u"測設済";
        int ha = 0, va = -1;
        double hd = 0, vd = 0;
        if (AlignTargetOf(r.pointNo, &ha, &hd, &va, &vd) == 0) {
            TSLINKGenAngleString(ha, -1, angle);
            TSLINKGenDistString(hd, 8, distance);
        }
    }
    SetDlgItemText(IDC_ASEL_LABEL, label.c_str());
    SetDlgItemText(IDC_ASEL_DONE, done.c_str());
    SetDlgItemText(IDC_ASEL_ANGLE, angle);
    SetDlgItemText(IDC_ASEL_DISTANCE, distance);
}

// Shows one set of position fields and hides the other. ShowStation fills both sets, so a switch
// of mode needs no refresh.
void SelectScreen::ShowMode() {
    const bool byAdd = m_mode == kShowAddDistance;
    SetDlgItemText(IDC_ASEL_MODE, byAdd ? u"追加距離" : u"ｽﾃｰｼｮﾝ");
    for (int id : {IDC_ASEL_ADD, IDC_ASEL_ADD_UNIT})
        GetDlgItem(id)->ShowWindow(byAdd ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_ASEL_STATION, IDC_ASEL_PLUS, IDC_ASEL_PLUS_TEXT})
        GetDlgItem(id)->ShowWindow(byAdd ? SW_HIDE : SW_SHOW);
}

void SelectScreen::GoToStation(int station) {
    // The centre is a starting point; the search in Refresh may replace group and index.
    m_sel = AlignSelection{station, kCentreGroup, 0};
    Refresh(true);
}

void SelectScreen::OnGroup(UINT id) {
    const int group = id == IDC_ASEL_CENTRE ? kCentreGroup : id == IDC_ASEL_LEFT ? kLeftGroup : kRightGroup;
    if (group == m_sel.group) {
        const int count = AlignGroupCount(group);
        // A second press on the same side steps through its stakes and wraps, so with 3 stakes
        // index 2 goes back to 0. The test for an empty group avoids a division by zero.
        m_sel.index = count > 0 ? (m_sel.index + 1) % count : 0;
    } else {
        m_sel.group = group;
        m_sel.index = 0;
    }
    ShowStation();
}

void SelectScreen::OnPrev() {
    if (m_sel.station > 0)
        GoToStation(m_sel.station - 1);
}

void SelectScreen::OnNextStation() {
    if (m_sel.station + 1 < static_cast<int>(AlignRouteOf().stationMap.size()))
        GoToStation(m_sel.station + 1);
}

void SelectScreen::OnAddLeft() {
    if (m_add.EnterFocus() == 0 || m_add.IsNull())
        return;
    // The typed distance picks a station and is not kept: once one is found, ShowStation rewrites
    // the field with that station's centre value. A negative result leaves the selection alone.
    const int station = AlignNearestStation(m_add.GetVal());
    if (station >= 0)
        GoToStation(station);
}

void SelectScreen::OnPlusLeft() {
    // Leaving the station field triggers nothing by itself. The two values are taken together
    // here, when the plus field loses the focus.
    if (m_plus.EnterFocus() == 0 || m_plus.IsNull() || m_station.IsNull())
        return;
    double add = 0;
    if (AlignAddDistance(m_station.GetVal(), m_plus.GetVal(), &add) != 0)
        return;
    m_add.SetVal(add);
    const int station = AlignNearestStation(add);
    if (station >= 0)
        GoToStation(station);
}

void SelectScreen::OnMode() {
    m_mode = m_mode == kShowAddDistance ? kShowStation : kShowAddDistance;
    ShowMode();
}

void SelectScreen::OnStart() {
    RouteStakeRecord r;
    if (AlignGroupRecord(m_sel.group, m_sel.index, &r) != 0)
        return;
    // Both refusals come before the route is touched, so a stakeout that can't start leaves the
    // stored selection as it was.
    if (AlignStartCheck(GetSafeHwnd(), r.pointNo) != 0)
        return;
    AlignRoute& route = AlignRouteOf();
    route.current = m_sel;
    // Marks the stakeout as one of a route stake; OnByNumber stores 0 for a point outside the
    // route.
    route.routeFlag = 1;
    AlignProgramOf().stakePoint = r.pointNo;
    TSLINKSetBackSight(0);
    AlignSwitchScreen(IDD_STAKE_TURN);
}

void SelectScreen::OnEnd() {
    AlignPostEnd();
}

void SelectScreen::OnByNumber() {
    NumberScreen number(this);
    // The number screen has already stored the point in stakePoint, so it isn't set here.
    if (number.DoModal() != 1)
        return;
    AlignRoute& route = AlignRouteOf();
    route.current = m_sel;
    route.routeFlag = 0;
    TSLINKSetBackSight(0);
    AlignSwitchScreen(IDD_STAKE_TURN);
}

void SelectScreen::OnList() {
    AlignRoute& route = AlignRouteOf();
    // The list marks its opening row from route.current, so the working copy has to be stored
    // before it opens.
    route.current = m_sel;
    route.routeFlag = 0;
    ListScreen list(this);
    if (list.DoModal() != IDOK)
        return;
    m_sel = route.current;
    Refresh(false);
}

void SelectScreen::OnFigure() {
    if (FigureScreen* figure = AlignFigure())
        figure->ShowOver(this);
}

void SelectScreen::OnCalc() {
    // A route without stations never reaches this screen: 129 refuses it.
    AlignCalcScreen calc(this);
    calc.DoModal();
}

void SelectScreen::OnBack() {
    AlignSwitchScreen(IDD_ALIGN_SETUP);
}

void SelectScreen::OnDestroy() {
    if (FigureScreen* figure = AlignFigure())
        figure->Release(this);
    // OnInitDialog reads the mode back, so the screen reopens with the same position fields.
    AlignProgramOf().positionMode = m_mode;
    TDialog::OnDestroy();
}

LRESULT SelectScreen::OnPicked(WPARAM, LPARAM) {
    m_sel = AlignRouteOf().current;
    Refresh(false);
    return 0;
}

} // namespace olza::align
