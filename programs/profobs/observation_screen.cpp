/*
 * Takes the observations of one set-up, one record at a time, from position 1 upwards.
 * ShowPosition loads a record, or proposes values for a new one, and UpdateFields then shows the
 * controls that fit the tab, the point type and the input form. RecordStep checks the fields,
 * builds a record, writes it and steps on; both the next button and a measurement posted by the
 * instrument lead to it. m_record keeps the record as loaded, for comparison at that moment, and
 * m_page decides what the shared bottom buttons do.
 */
#include "programs/profobs/observation_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/figure_screen.h"
#include "programs/profobs/finder_screens.h"
#include "programs/profobs/measure_fields.h"
#include "programs/profobs/observation_walk.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/run_screens.h"
#include "programs/profobs/settings.h"
#include "programs/profobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "outside/profserv/profserv.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::profobs {

using namespace records;

namespace {

constexpr double kNone = kProfNoValue;
// The blank value of the integer station field, as kNone is for the decimal fields.
constexpr int kNoInt = 999999999;
// The order must match the captions added to the type list in OnInitDialog, because Type turns the
// list index straight into a code. The pole type is absent: it comes from the tab.
constexpr uint8_t kTypes[4] = {kProfStation, kProfChange, kProfOffLine, kProfArrival};

// The argument is a copy, so the conversion in place does not touch the caller's angle. The result
// is rounded to the nearest whole number: 45.6 becomes 46.
int ArcSeconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

std::u16string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Pile lengths smaller than 1e-7 either way count as zero, so rounding residue from subtracting
// two readings does not pass for a pile.
bool NearZero(double v) {
    return std::fabs(v) < 1e-7;
}

} // namespace

BEGIN_MESSAGE_MAP(ObservationScreen, ProfScreen)
ON_WM_DESTROY()
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_PROFRECORD, OnRecord)
ON_NOTIFY(TCN_SELCHANGE, IDC_PROF_TAB, OnTabChange)
ON_CBN_SELCHANGE(IDC_PROF_TYPE, OnType)
ON_BN_CLICKED(IDC_PROF_FORM, OnForm)
ON_BN_CLICKED(IDC_PROF_PILE_MODE, OnPileMode)
ON_EN_KILLFOCUS(IDC_PROF_ADDED, OnLeaveAdded)
ON_EN_KILLFOCUS(IDC_PROF_STATION, OnLeaveStation)
ON_EN_KILLFOCUS(IDC_PROF_PLUS, OnLeaveStation)
ON_EN_KILLFOCUS(IDC_PROF_POINT_NAME, OnLeaveName)
ON_EN_KILLFOCUS(IDC_PROF_TOP, OnLeaveTop)
ON_EN_KILLFOCUS(IDC_PROF_LV_PILE, OnLeavePile)
ON_EN_KILLFOCUS(IDC_PROF_FOOT, OnLeaveFoot)
ON_EN_KILLFOCUS(IDC_PROF_POLE_DIST, OnLeavePoleDist)
ON_EN_KILLFOCUS(IDC_PROF_POLE_HEIGHT, OnLeavePoleHeight)
ON_BN_CLICKED(IDC_PROF_B2002, On2002)
ON_BN_CLICKED(IDC_PROF_B2003, On2003)
ON_BN_CLICKED(IDC_PROF_B2004, On2004)
ON_BN_CLICKED(IDC_PROF_B2005, On2005)
ON_BN_CLICKED(IDC_PROF_B2006, On2006)
ON_BN_CLICKED(IDC_PROF_B2007, On2007)
END_MESSAGE_MAP()

ObservationScreen::ObservationScreen() : ProfScreen(IDD_PROF_OBSERVE) {}

BOOL ObservationScreen::OnInitDialog() {
    ProfScreen::OnInitDialog();
    ProfObsContext& c = Context();
    SetDlgItemText(IDC_PROF_TITLE, c.title.c_str());
    // The limits follow the station pitch. With a pitch of 20 the plus runs from 0 to 19.9999, and
    // the added distance from -999 * 20 - 19.9999 = -19999.9999 to 9999 * 20 + 19.9999 =
    // 199999.9999, which is the same span the station and plus fields can express together.
    const double p = c.pitches.station;
    LinkEdit(m_added, IDC_PROF_ADDED, kNone, -999 * p - (p - 0.0001), 9999 * p + (p - 0.0001), 4, 6);
    LinkEdit(m_station, IDC_PROF_STATION, kNoInt, -999, 9999, 4);
    LinkEdit(m_plus, IDC_PROF_PLUS, kNone, 0, p - 0.0001, 4, 3);
    LinkEdit(m_single, IDC_PROF_SINGLE, kNone, 0, 9999.9999, 4, 4);
    LinkEdit(m_name, IDC_PROF_POINT_NAME, u"", 12);
    LinkCombo(m_target, IDC_PROF_OBS_TARGET, c.targetHeight, -9.999, 99.999, 3, 2);
    for (const std::u16string& item : ProfReadHeightHistory())
        m_target.AddString(item.c_str());
    LinkEdit(m_pile, IDC_PROF_PILE, 0.0, -9.999, 9.999, 3, 1);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_PROF_OBS_HA, kNone, 4, rounding, 8);
    LinkEdit(m_va, IDC_PROF_OBS_VA, kNone, 4, rounding, 8);
    LinkEdit(m_sd, IDC_PROF_OBS_SD, kNone, 0, 9999.999, 3, 4);
    LinkEdit(m_tsMemo, IDC_PROF_TS_MEMO, u"", 16);
    LinkEdit(m_top, IDC_PROF_TOP, kNone, -99.999, 99.999, 3, 2);
    LinkEdit(m_lvPile, IDC_PROF_LV_PILE, 0.0, -9.999, 9.999, 3, 1);
    LinkEdit(m_foot, IDC_PROF_FOOT, kNone, -99.999, 99.999, 3, 2);
    LinkEdit(m_lvMemo, IDC_PROF_LV_MEMO, u"", 16);
    LinkEdit(m_poleName, IDC_PROF_POLE_NAME, u"", 12);
    LinkEdit(m_poleDist, IDC_PROF_POLE_DIST, kNone, -999.999, 999.999, 3, 3);
    LinkEdit(m_poleHeight, IDC_PROF_POLE_HEIGHT, kNone, -999.999, 999.999, 3, 3);
    LinkEdit(m_poleMemo, IDC_PROF_POLE_MEMO, u"", 16);
    for (TEditStr* memo : {&m_tsMemo, &m_lvMemo, &m_poleMemo})
        memo->ModifyPopupStyle(7, 0);
    m_types.SubclassDlgItem(IDC_PROF_TYPE, this);
    for (const char16_t* t : {u"測点", u"変化点", u"線外点", u"到着BM"})
        m_types.AddString(t);
    ProfObsRecord tp;
    // Record 0 belongs to the set-up itself and carries its method; when it cannot be read, the
    // tab is captioned as total station.
    const bool ts = !ProfPeekRecord(c, 0, &tp) || tp.method == kProfTotalStation;
    m_tabs.SubclassDlgItem(IDC_PROF_TAB, this);
    m_tabs.InsertItem(0, ts ? u"ＴＳ観測" : u"レベル観測");
    m_tabs.InsertItem(1, u"ポール観測");
    m_tabs.FitToRow();
    ShowWindow(SW_SHOWNORMAL);
    // Position 0 is the backsight's, so the observations begin at 1.
    m_position = 1;
    ShowPosition();
    // ShowPosition has already placed the focus; TRUE would let the dialog manager move it to the
    // first control.
    return FALSE;
}

int ObservationScreen::Sign() const {
    // Added distances grow on the outbound run and shrink on the return run, so distances measured
    // forward are multiplied by this before they are summed.
    return Context().run == kOutbound ? 1 : -1;
}

std::u16string ObservationScreen::BmName() const {
    const ProfObsContext& c = Context();
    // Only an outbound run that is not a loop ends at the arrival point. A loop, and every return
    // run, closes on the start point.
    const bool arrival = c.run == kOutbound && c.header.method != kProfLoop;
    return arrival ? ProfText(c.header.arrivalName) : ProfText(c.header.startName);
}

uint8_t ObservationScreen::Type() {
    // The tab outranks the type list, whose selection is ignored while the pole tab is up. With
    // nothing selected in the list the index is negative, and the point counts as a station.
    if (m_tab == 1)
        return kProfPole;
    const int i = m_types.GetCurSel();
    return kTypes[i >= 0 && i < 4 ? i : 0];
}

void ObservationScreen::ShowAdded(double added) {
    ProfShowStation(m_added, m_station, m_plus, added);
}

void ObservationScreen::ShowPosition() {
    ProfObsContext& c = Context();
    // m_record is used below even when no stored record was found: its type, kind, pile mode and
    // list flag set up the screen for a new point too. The kind alone tells whether this position
    // is an open insert slot.
    m_exists = ProfGetRecord(c, m_position, &m_record) == 0;
    m_inserting = m_record.kind == static_cast<uint32_t>(kSlotInsert);
    SetCaption(IDC_PROF_BM_NAME, BmName());
    // Everything is blanked first because the branches below fill only the fields of one type and
    // method; otherwise values of the previous position would stay behind and could be recorded.
    for (TEditStr* t : {&m_name, &m_tsMemo, &m_lvMemo, &m_poleName, &m_poleMemo})
        t->SetVal(u"");
    for (TEditDbl* d : {&m_added, &m_plus, &m_sd, &m_top, &m_foot, &m_poleDist, &m_poleHeight})
        d->SetVal(kNone);
    m_station.SetVal(kNoInt);
    m_ha.SetVal(kNone);
    m_va.SetVal(kNone);
    m_pile.SetVal(0.0);
    m_lvPile.SetVal(0.0);
    // On the return run the single distance to the BM is proposed from the outbound run; a stored
    // arrival record replaces it below.
    m_single.SetVal(c.run == kOutbound ? kNone : c.outboundBmDistance);
    SetCaption(IDC_PROF_RUNNING, u"");
    m_target.SetVal(c.targetHeight);

    const uint8_t type = m_record.type;
    m_tab = type == kProfPole ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (kTypes[i] == type)
            m_types.SetCurSel(i);
    // A pole record has no entry in the list, so the list is put on station, ready for a change to
    // the first tab.
    if (type == kProfPole)
        m_types.SetCurSel(0);
    m_tabs.SetCurSel(m_tab);
    UpdateFields();
    // Asked with a distance of 0, this gives the running value before the point's own pole
    // distance, which is added further down for a stored pole.
    const double running = ProfRunningAdded(c, m_position, 0.0, Sign());
    if (ProfHasValue(running))
        SetCaption(IDC_PROF_RUNNING, Format("%.4lf", running));

    if (m_exists) {
        const ProfObsRecord& r = m_record;
        if (type == kProfPole) {
            m_poleName.SetVal(ProfText(r.name).c_str());
            m_poleDist.SetVal(r.distance);
            m_poleHeight.SetVal(r.reading);
            // With 120 running and a stored distance of 3.5 the caption reads 123.5 outbound and
            // 116.5 on the return run.
            if (ProfHasValue(running) && ProfHasValue(r.distance))
                SetCaption(IDC_PROF_RUNNING, Format("%.4lf", running + Sign() * r.distance));
        } else if (type == kProfArrival) {
            m_single.SetVal(r.distance);
            m_name.SetVal(ProfText(r.name).c_str());
        } else {
            ShowAdded(r.distance);
            m_name.SetVal(ProfText(r.name).c_str());
        }
        if (type != kProfPole && Ts()) {
            m_target.SetVal(r.reading);
            m_pile.SetVal(ProfHasValue(r.pile) ? r.pile : 0.0);
            m_ha.SetVal(r.horizontal);
            m_va.SetVal(r.vertical);
            m_sd.SetVal(r.slope);
        } else if (type != kProfPole) {
            m_top.SetVal(r.reading);
            // A level record holds one pile value whose meaning depends on pileMode: the length in
            // mode 1, else the reading at the foot. The other one is worked out here. A top
            // reading of 1.200 with length 0.300 shows foot 1.500; with foot 1.500 stored, it
            // shows length 0.300. No stored pile means length 0 and a foot equal to the top.
            if (!ProfHasValue(r.reading)) {
                m_lvPile.SetVal(0.0);
                m_foot.SetVal(kNone);
            } else if (!ProfHasValue(r.pile)) {
                m_lvPile.SetVal(0.0);
                m_foot.SetVal(r.reading);
            } else if (r.pileMode == 1) {
                m_lvPile.SetVal(r.pile);
                m_foot.SetVal(r.pile + r.reading);
            } else {
                m_foot.SetVal(r.pile);
                m_lvPile.SetVal(r.pile - r.reading);
            }
        }
        // One memo is stored per record, and all three memo fields receive it so that it stays
        // visible when the tab is changed.
        for (TEditStr* memo : {&m_tsMemo, &m_lvMemo, &m_poleMemo})
            memo->SetVal(ProfText(r.memo).c_str());
    } else {
        // Proposed whatever the type carried over: it is there when the surveyor turns to a station.
        const ProfProposal p = ProfPropose(c, m_position);
        if (p.any) {
            m_name.SetVal(p.name.c_str());
            ShowAdded(p.added);
        }
    }
    CheckDlgButton(IDC_PROF_TP_LIST_FLAG, m_record.tpList == 1 ? BST_CHECKED : BST_UNCHECKED);
    UpdateButtons();
    FocusFirst();
}

void ObservationScreen::UpdateFields() {
    const uint8_t type = Type();
    const bool pole = m_tab == 1, ts = Ts(), arrival = type == kProfArrival;
    const bool station = Context().stationInput == 1;
    // Walks every id from first to last, so the controls of a group need consecutive resource ids,
    // and a control added between them is shown and hidden with it.
    auto group = [&](int first, int last, bool shown) {
        for (int id = first; id <= last; ++id)
            Show(id, shown);
    };
    group(IDC_PROF_OBS_TARGET, IDC_PROF_L_TS_MEMO, !pole && ts);
    group(IDC_PROF_TOP, IDC_PROF_L_LV_MEMO, !pole && !ts);
    group(IDC_PROF_POLE_NAME, IDC_PROF_L_POLE_MEMO, pole);
    Show(IDC_PROF_TYPE, !pole);
    Show(IDC_PROF_RUNNING_CAPTION, pole);
    Show(IDC_PROF_RUNNING, pole);
    // RecordStep ignores this box while it is hidden, so an arrival point never enters the TP list
    // through a leftover check mark.
    Show(IDC_PROF_TP_LIST_FLAG, pole || !arrival);
    Show(IDC_PROF_POINT_NAME, !pole && !arrival);
    Show(IDC_PROF_BM_NAME, !pole && arrival);
    Show(IDC_PROF_SINGLE_LABEL, !pole && arrival);
    Show(IDC_PROF_SINGLE, !pole && arrival);
    Show(IDC_PROF_FORM, !pole && !arrival);
    Show(IDC_PROF_ADDED, !pole && !arrival && !station);
    Show(IDC_PROF_STATION, !pole && !arrival && station);
    Show(IDC_PROF_PLUS, !pole && !arrival && station);
    SetCaption(IDC_PROF_FORM, station ? u"ｽﾃｰｼｮﾝ" : u"追加距離");
    // An off-line point is stored without an added distance, so all three distance fields are
    // closed for it, whichever input form is in use.
    for (CWnd* w :
         {static_cast<CWnd*>(&m_added), static_cast<CWnd*>(&m_station), static_cast<CWnd*>(&m_plus)})
        w->EnableWindow(type != kProfOffLine);
    // These hidings must come after the group calls, which have just shown the whole range.
    if (!pole && ts && arrival)
        for (int id : {IDC_PROF_PILE, IDC_PROF_L_PILE, IDC_PROF_TS_MEMO, IDC_PROF_L_TS_MEMO})
            Show(id, false);
    if (!pole && !ts) {
        // Only one of pile length and foot reading is on show, matching the value that RecordStep
        // will store; an arrival point has neither.
        const bool length = m_record.pileMode == 1;
        Show(IDC_PROF_LV_PILE, !arrival && length);
        Show(IDC_PROF_FOOT, !arrival && !length);
        SetCaption(IDC_PROF_PILE_MODE, length ? u"杭長" : u"杭下読値");
        if (arrival)
            for (int id : {IDC_PROF_PILE_MODE, IDC_PROF_LV_MEMO, IDC_PROF_L_LV_MEMO})
                Show(id, false);
    }
}

void ObservationScreen::UpdateButtons() {
    const int count = static_cast<int>(Context().records.size());
    char counter[32];
    // Record 0 is not an observation, so five records show a total of 4. A new point stands one
    // past that total.
    std::snprintf(counter, sizeof counter, "[%3d/%3d]", m_position, count - 1);
    SetCaption(IDC_PROF_COUNTER, u"観測" + std::u16string(counter, counter + std::strlen(counter)));
    const bool one = m_page == 1;
    SetCaption(IDC_PROF_B2002, one ? u"P2→" : u"P1→");
    SetCaption(IDC_PROF_B2003, one ? u"終了" : u"");
    SetCaption(IDC_PROF_B2004, one ? u"検索" : u"");
    SetCaption(IDC_PROF_B2005, one ? u"確認図" : u"");
    SetCaption(IDC_PROF_B2006, one ? u"<前へ" : u"挿入");
    SetCaption(IDC_PROF_B2007, one ? u"次へ>" : m_inserting ? u"解除" : u"削除");
    // While an insert slot is open, the page 1 buttons for ending, searching, the figure and going
    // back are closed: the slot has to be recorded or released first.
    GetDlgItem(IDC_PROF_B2003)->EnableWindow(!one || !m_inserting);
    GetDlgItem(IDC_PROF_B2004)->EnableWindow(!one || !m_inserting);
    GetDlgItem(IDC_PROF_B2005)->EnableWindow(!one || !m_inserting);
    // The list takes no insertion once it holds 201 records, record 0 included. On2006 tests the
    // same limit, so change both together.
    GetDlgItem(IDC_PROF_B2006)->EnableWindow(one ? !m_inserting : m_exists && count < 201);
    GetDlgItem(IDC_PROF_B2007)->EnableWindow(one || m_exists || m_inserting);
}

void ObservationScreen::FocusFirst() {
    auto visible = [&](int id) { return GetDlgItem(id)->IsWindowVisible(); };
    // A stored point puts the focus on the next button, so that it can be stepped over at once.
    // For a new point the tests below go by what UpdateFields has shown, so that must have run
    // before.
    if (m_exists)
        return GotoDlgCtrl(GetDlgItem(IDC_PROF_B2007));
    if (visible(IDC_PROF_ADDED))
        return GotoDlgCtrl(m_added.IsWindowEnabled() ? static_cast<CWnd*>(&m_added) : &m_name);
    if (visible(IDC_PROF_STATION))
        return GotoDlgCtrl(m_station.IsWindowEnabled() ? static_cast<CWnd*>(&m_station) : &m_name);
    if (visible(IDC_PROF_POLE_DIST))
        return GotoDlgCtrl(&m_poleDist);
    // On an unrecorded arrival point the end button takes the focus and becomes the default,
    // instead of the first entry field.
    if (visible(IDC_PROF_SINGLE)) {
        SetDefID(IDC_PROF_B2003);
        return GotoDlgCtrl(GetDlgItem(IDC_PROF_B2003));
    }
    GotoDlgCtrl(&m_name);
}

void ObservationScreen::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // Type and UpdateFields read m_tab, so it has to be set before they are called.
    m_tab = m_tabs.GetCurSel();
    UpdateFields();
    if (m_tab == 1)
        return GotoDlgCtrl(&m_poleDist);
    auto visible = [&](int id) { return GetDlgItem(id)->IsWindowVisible(); };
    if (visible(IDC_PROF_ADDED))
        GotoDlgCtrl(m_added.IsWindowEnabled() ? static_cast<CWnd*>(&m_added) : &m_name);
    else if (visible(IDC_PROF_STATION))
        GotoDlgCtrl(m_station.IsWindowEnabled() ? static_cast<CWnd*>(&m_station) : &m_name);
    else if (visible(IDC_PROF_SINGLE))
        GotoDlgCtrl(&m_single);
}

void ObservationScreen::OnType() {
    UpdateFields();
}

void ObservationScreen::OnForm() {
    // Distance measuring is stopped before the fields change under it.
    TSLINKStopDist();
    ProfObsContext& c = Context();
    c.stationInput = c.stationInput == 1 ? 0 : 1;
    UpdateFields();
    if (c.stationInput == 1)
        GotoDlgCtrl(&m_station);
    else if (m_added.IsWindowEnabled())
        GotoDlgCtrl(&m_added);
}

void ObservationScreen::OnPileMode() {
    // The mode lives in m_record, not in a control; UpdateFields and RecordStep both read it from
    // there.
    m_record.pileMode = m_record.pileMode == 1 ? 0 : 1;
    UpdateFields();
}

void ObservationScreen::NameFromStation(TEdit& left) {
    // A name already entered is never overwritten, and nothing is proposed unless EnterFocus holds
    // for the field being left.
    if (!left.EnterFocus() || !m_name.GetVal().IsEmpty())
        return;
    const int station = m_station.GetVal();
    const double plus = m_plus.GetVal();
    if (!m_station.IsNull() && !m_plus.IsNull())
        m_name.SetVal(ProfStationName(Context().pitches, station, plus).c_str());
}

void ObservationScreen::OnLeaveAdded() {
    // This comes first because it refreshes the station and plus fields, from which
    // NameFromStation builds the name.
    ShowAdded(m_added.GetVal());
    NameFromStation(m_added);
}

void ObservationScreen::OnLeaveStation() {
    const int station = m_station.GetVal();
    const double plus = m_plus.GetVal();
    // m_added is kept in step even while hidden, because RecordStep takes the distance from it in
    // both input forms. If either part is blank, the added distance is blank too.
    m_added.SetVal(m_station.IsNull() || m_plus.IsNull() ? kNone
                                                         : ProfJoinStation(Context().pitches, station, plus));
    NameFromStation(m_station.EnterFocus() ? static_cast<TEdit&>(m_station) : m_plus);
}

void ObservationScreen::OnLeaveName() {
    const uint8_t type = Type();
    // The name is read as a station only for the two types that have an added distance, and only
    // while that distance is blank, so a distance already entered wins over the name.
    if ((type != kProfStation && type != kProfChange) || (m_added.GetVal(), !m_added.IsNull()))
        return;
    const double added = ProfParseStation(Context().pitches, std::u16string(m_name.GetVal().GetString()));
    if (ProfHasValue(added))
        ShowAdded(added);
}

void ObservationScreen::OnLeaveTop() {
    const double top = m_top.GetVal();
    // Until a foot reading is entered it is taken as equal to the top reading, which means a pile
    // length of zero.
    if (m_foot.GetVal(), m_foot.IsNull())
        m_foot.SetVal(top);
}

void ObservationScreen::OnLeavePile() {
    const double pile = m_lvPile.GetVal();
    const double top = m_top.GetVal();
    // Foot reading is top plus length: 1.200 and 0.300 give 1.500. Without a top reading the foot
    // is left as it was, and clearing the length clears the foot.
    if (m_lvPile.IsNull())
        m_foot.SetVal(kNone);
    else if (!m_top.IsNull())
        m_foot.SetVal(top + pile);
}

void ObservationScreen::OnLeaveFoot() {
    const double foot = m_foot.GetVal();
    const double top = m_top.GetVal();
    // The reverse of OnLeavePile: foot 1.500 less top 1.200 gives length 0.300. Both handlers
    // write the other's field, so the two values agree whichever one was entered last.
    if (m_foot.IsNull())
        m_lvPile.SetVal(kNone);
    else if (!m_top.IsNull())
        m_lvPile.SetVal(foot - top);
}

void ObservationScreen::OnLeavePoleDist() {
    double d = m_poleDist.GetVal();
    // A blank distance becomes 0 only when EnterFocus holds. Otherwise the field stays blank, and
    // the running value below is worked out as if it were 0.
    if (m_poleDist.IsNull() && m_poleDist.EnterFocus()) {
        m_poleDist.SetVal(0.0);
        d = 0.0;
    }
    const double running = ProfRunningAdded(Context(), m_position, m_poleDist.IsNull() ? 0.0 : d, Sign());
    if (ProfHasValue(running))
        SetCaption(IDC_PROF_RUNNING, Format("%.4lf", running));
}

void ObservationScreen::OnLeavePoleHeight() {
    if ((m_poleHeight.GetVal(), m_poleHeight.IsNull()) && m_poleHeight.EnterFocus())
        m_poleHeight.SetVal(0.0);
}

LRESULT ObservationScreen::OnInstrument(WPARAM code, LPARAM) {
    // The last of these two codes is remembered even while the pole tab is up, where the event
    // otherwise has no effect.
    if (code == 40 || code == 41)
        m_pending = static_cast<int>(code);
    if (!Ts() || m_tab != 0)
        return 0;
    // The focus moves only on page 1, since on page 2 the same button deletes the point or
    // releases the insert slot.
    if (ProfMeasureEvent(*this, {m_sd, m_ha, m_va}, static_cast<int>(code), &m_pending) && m_page == 1)
        GotoDlgCtrl(GetDlgItem(IDC_PROF_B2007));
    return 0;
}

LRESULT ObservationScreen::OnRecord(WPARAM, LPARAM) {
    TSLINKStopDist();
    TSLINKPlaySound(1);
    RecordStep();
    return 0;
}

bool ObservationScreen::Refuse(const char16_t* text, CWnd& field) {
    // The focus goes to the field only after the message box has closed. The result is always
    // false, so callers can refuse and leave in one statement.
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    GotoDlgCtrl(&field);
    return false;
}

void ObservationScreen::RecordStep() {
    ProfObsContext& c = Context();
    // Building on a copy keeps m_record as it was loaded, for the comparison with ProfSameRecord
    // below, and carries over any member not set here.
    ProfObsRecord r = m_record;
    r.kind = kProfKindObs;
    r.type = Type();
    const uint8_t type = r.type;
    const bool station = c.stationInput == 1;
    ProfPutText(r.name, type == kProfArrival ? BmName()
                        : type == kProfPole  ? std::u16string(m_poleName.GetVal().GetString())
                                             : std::u16string(m_name.GetVal().GetString()));
    // With station input this is the value OnLeaveStation joined from station and plus, which is
    // why the tests below look at m_added in either form; only the message and the field to return
    // to differ.
    const double added = m_added.GetVal();
    auto needAdded = [&] {
        return Refuse(station ? u"ステーションを入力してください。" : u"追加距離を入力してください。",
                      station ? static_cast<CWnd&>(m_station) : m_added);
    };
    if (type == kProfStation && m_added.IsNull())
        return (void)needAdded();
    // With a total station a change point may come without its distance: it is worked out from the
    // measurement further down and refused there if that fails.
    if (type == kProfChange && m_added.IsNull() && !Ts())
        return (void)needAdded();
    r.distance = type == kProfOffLine ? kNone : added;
    if (type == kProfArrival) {
        if (m_single.GetVal(), m_single.IsNull())
            return (void)Refuse(u"単距離を入力してください。", m_single);
        r.distance = m_single.GetVal();
    }
    // Cleared before the branches fill them, so that a point whose type has been changed does not
    // keep readings of its former type.
    r.reading = r.horizontal = r.vertical = r.slope = r.pile = 0;
    r.pileMode = 0;
    ProfPutText(r.memo, u"");
    r.tpList = 0;
    if (type == kProfPole) {
        if (m_poleDist.GetVal(), m_poleDist.IsNull())
            return (void)Refuse(u"距離を入力してください。", m_poleDist);
        if (m_poleHeight.GetVal(), m_poleHeight.IsNull())
            return (void)Refuse(u"比高を入力してください。", m_poleHeight);
        r.distance = m_poleDist.GetVal();
        r.reading = m_poleHeight.GetVal();
        r.pileMode = 1;
        ProfPutText(r.memo, std::u16string(m_poleMemo.GetVal().GetString()));
    } else if (Ts()) {
        if (m_target.GetVal(), m_target.IsNull())
            return (void)Refuse(u"目標高を入力してください。", m_target);
        if (m_ha.GetVal(), m_ha.IsNull())
            return (void)Refuse(u"水平角を入力してください。", m_ha);
        if (m_va.GetVal(), m_va.IsNull())
            return (void)Refuse(u"鉛直角を入力してください。", m_va);
        if (m_sd.GetVal(), m_sd.IsNull())
            return (void)Refuse(u"斜距離を入力してください。", m_sd);
        r.reading = m_target.GetVal();
        const double pile = m_pile.GetVal();
        // A blank or zero pile is stored as no value, and ShowPosition turns it back into 0.0.
        r.pile = m_pile.IsNull() || NearZero(pile) ? kNone : pile;
        r.horizontal = m_ha.GetVal();
        r.vertical = m_va.GetVal();
        r.slope = m_sd.GetVal();
        r.pileMode = 1;
        ProfPutText(r.memo, std::u16string(m_tsMemo.GetVal().GetString()));
        if (type == kProfArrival) {
            r.pile = kNone;
            ProfPutText(r.memo, u"");
        }
        // A change point without its added distance takes it from an earlier sighting of this set-up.
        if (type == kProfChange && !ProfHasValue(r.distance)) {
            // The angles and slope distance must be in the record by now, since they identify the
            // sighting.
            r.distance =
                ProfChangePointAdded(c, m_position, r.horizontal, r.vertical, r.slope, Sign(), &Jdn_CalKyori);
            if (!ProfHasValue(r.distance))
                return (void)needAdded();
            ShowAdded(r.distance);
            // A name already entered is kept; only a blank one is built from the station and plus
            // of the distance just found.
            if (r.name[0] == u'\0') {
                const ProfStationPos at = ProfSplitStation(c.pitches, r.distance);
                const std::u16string name = ProfStationName(c.pitches, at.station, at.plus);
                ProfPutText(r.name, name);
                m_name.SetVal(name.c_str());
            }
        }
        // Both angles are handed over as whole numbers from ArcSeconds, the vertical one after
        // TSLINKXchgV0Dir.
        TSLINKSetFrontPointAngle(ArcSeconds(r.horizontal), TSLINKXchgV0Dir(ArcSeconds(r.vertical)));
    } else {
        if (m_top.GetVal(), m_top.IsNull())
            return (void)Refuse(u"杭上読値を入力してください。", m_top);
        // Read from m_record because the copy's mode was reset to 0 above.
        const bool length = m_record.pileMode == 1;
        if (!length && type != kProfArrival && (m_foot.GetVal(), m_foot.IsNull()))
            return (void)Refuse(u"杭下読値を入力してください。", m_foot);
        r.reading = m_top.GetVal();
        r.pileMode = m_record.pileMode;
        if (type == kProfArrival) {
            r.pile = kNone;
        } else {
            const double value = length ? m_lvPile.GetVal() : m_foot.GetVal();
            // Only used to test for zero, so its sign does not matter: top 1.200 and foot 1.500
            // give -0.300 and the foot reading is stored, while two equal readings are stored as
            // no pile.
            const double pileLength = length ? value : r.reading - value;
            r.pile = (length && m_lvPile.IsNull()) || NearZero(pileLength) ? kNone : value;
            ProfPutText(r.memo, std::u16string(m_lvMemo.GetVal().GetString()));
        }
    }
    // A checked box without a point name is dropped with a message, but the point itself is still
    // recorded.
    if (GetDlgItem(IDC_PROF_TP_LIST_FLAG)->IsWindowVisible() &&
        IsDlgButtonChecked(IDC_PROF_TP_LIST_FLAG) == BST_CHECKED) {
        if (r.name[0] != u'\0')
            r.tpList = 1;
        else
            TMessageBox(u"点名称が未入力のため、ＴＰリストへの追加を取り消しました。", u"取消確認",
                        MB_ICONEXCLAMATION);
    }
    // Stepping over a stored point that nobody changed stores nothing again; the next new point
    // and the next TP's default backsight take from it what a write would give them.
    if (m_exists && ProfSameRecord(r, m_record)) {
        ProfCarryRecord(c, m_position, m_record);
        KeepDefaultTp(m_record);
        return StepOn();
    }
    // A refused write keeps the position with the values shown: nothing observed is lost.
    if (ProfWriteRecord(c, m_position, r) != 0)
        return;
    // Marks of default stations (outbound) and return-run targets (return), once the point is
    // stored: a refused write marks nothing as observed.
    auto matches = [&](const ProfDefStation& d) {
        // A pole's distance is an offset from the running value, not an added distance, so a pole
        // is matched by name alone. Other types must also agree in distance to within 1e-7.
        return ProfText(d.name) == ProfText(r.name) &&
               (type == kProfPole || std::fabs(d.added - r.distance) <= 1e-7);
    };
    ProfDefStation d;
    if (c.run == kOutbound) {
        // A nonzero answer ends the list. Only the first match is marked, so a second entry with
        // the same name and distance stays as it is.
        for (int n = 0; ProfGetDefStation(c, n, &d) == 0; ++n)
            if (matches(d)) {
                d.observed = 1;
                ProfPutDefStation(c, n, d);
                break;
            }
    } else {
        for (int n = 0; ProfGetReturnEntry(c, n, &d) == 0; ++n)
            if (matches(d)) {
                d.observed = 1;
                ProfPutReturnEntry(c, n, d);
                break;
            }
    }
    KeepDefaultTp(r);
    StepOn();
}

void ObservationScreen::KeepDefaultTp(const ProfObsRecord& r) {
    // Only the last record of the set-up may become the default, so correcting an earlier point
    // leaves it alone. For a new point this must run after the write, when the record count
    // includes it.
    if (m_position == static_cast<int>(Context().records.size()) - 1 &&
        (r.type == kProfStation || r.type == kProfOffLine))
        ProfWriteDefTp(ProfText(r.name), r.distance);
}

void ObservationScreen::StepOn() {
    ++m_position;
    // Past the highest position there is no room for another point, so the set-up is closed as if
    // the end button had been pressed.
    if (m_position <= kProfMaxPosition)
        return ShowPosition();
    TMessageBox(u"最大点数を観測しました。", u"確認", MB_ICONEXCLAMATION);
    EndTp();
}

void ObservationScreen::EndTp() {
    ProfObsContext& c = Context();
    // At the last permitted set-up the program returns to the menu; otherwise the context is
    // advanced first and the next set-up's screen shown after it.
    if (ProfTpIndex(c) >= kProfMaxTps - 1)
        return ProfShowScreen(IDD_PROF_MENU);
    ProfAdvanceTp(c);
    ProfShowTpScreen();
}

void ObservationScreen::On2002() {
    TSLINKStopDist();
    m_page = m_page == 1 ? 2 : 1;
    // Only captions and enabled states change with the page; the fields and the position stay, so
    // anything entered is kept.
    UpdateButtons();
}

void ObservationScreen::On2003() {
    TSLINKStopDist();
    if (m_page == 1 && !m_inserting)
        EndTp();
}

void ObservationScreen::On2004() {
    TSLINKStopDist();
    if (m_page != 1 || m_inserting)
        return;
    TSLINKKeybdEnable(0);
    ObservationFindDialog find(m_position);
    const bool chosen = find.DoModal() == IDOK;
    // Comes before the test for cancel so that the keyboard is enabled again on both ways out.
    TSLINKKeybdEnable(1);
    if (!chosen)
        return;
    m_position = find.Position();
    ShowPosition();
}

void ObservationScreen::On2005() {
    TSLINKStopDist();
    if (m_page != 1 || m_inserting)
        return;
    TSLINKKeybdEnable(0);
    FigureDialog figure;
    figure.DoModal();
    TSLINKKeybdEnable(1);
}

void ObservationScreen::On2006() {
    TSLINKStopDist();
    ProfObsContext& c = Context();
    if (m_page == 1) {
        if (m_inserting)
            return;
        // Stepping back from position 1 reaches 0, the backsight's record, so that screen takes
        // over. Values entered but not recorded are not stored on the way back.
        if (--m_position <= 0)
            return ProfShowScreen(IDD_PROF_TP_BACKSIGHT);
        return ShowPosition();
    }
    // The conditions run from left to right, so the question is asked only when an insertion is
    // possible.
    if (!m_exists || static_cast<int>(c.records.size()) >= 201 ||
        TMessageBox(u"現在の観測点データの前にデータを挿入します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The position stays the same and is read again; an insert slot found there sets m_inserting
    // and changes the buttons.
    ProfInsertSlot(c, m_position);
    ShowPosition();
}

void ObservationScreen::On2007() {
    TSLINKStopDist();
    if (m_page == 1)
        return RecordStep();
    ProfObsContext& c = Context();
    if (m_inserting) {
        // Releasing a slot asks nothing, since no observation has been recorded in it; deleting a
        // stored point below needs a confirmation.
        ProfDeleteRecord(c, m_position);
        return ShowPosition();
    }
    if (!m_exists ||
        TMessageBox(
            u"現在の観測点データを削除します。\n削除後は、データを戻す事はできません。\nよろしいですか？",
            u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    // The same position is shown again, with whatever record is there after the deletion or with a
    // proposal for a new point.
    ProfDeleteRecord(c, m_position);
    ShowPosition();
}

void ObservationScreen::OnDestroy() {
    // The heights are read from the list while its window still exists, before the base class
    // handles the destruction.
    ProfKeepHeights(m_target);
    ProfScreen::OnDestroy();
}

} // namespace olza::profobs
