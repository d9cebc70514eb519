/*
 * Shows, checks and stores the backsight record at position 0 of the current TP. Fill loads it
 * through the shared context and sets the controls for BM or TP and for total station or level.
 * The handlers then change the fields, with m_added as the TP distance that is stored even while
 * the station form is shown. OnNext fills a copy of m_record from the controls and writes it
 * before it opens the observation screen. Search, insert and delete can change the current TP, so
 * after them the screen is filled again or left for the method screen. The button handlers first
 * stop a running distance measurement.
 */
#include "programs/profobs/backsight_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/finder_screens.h"
#include "programs/profobs/measure_fields.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/program.h"
#include "programs/profobs/run_screens.h"
#include "programs/profobs/settings.h"
#include "programs/profobs/tp_pickers.h"
#include "programs/profobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"

#include <cmath>
#include <cstdlib>

namespace olza::profobs {

using namespace records;

namespace {

constexpr int kBm = 0, kTp = 1; // items of the backsight type list

// The conversion works in place on the by-value parameter, so the caller's angle is unchanged.
// lround takes the nearest whole number; a plain cast would cut 19.9999 to 19.
int ArcSeconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

} // namespace

// Both halves of the station entry share OnStationPlus, so leaving either one recomputes the added
// distance.
BEGIN_MESSAGE_MAP(BacksightScreen, ProfScreen)
ON_WM_DESTROY()
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_PROFRECORD, OnRecord)
ON_CBN_SELCHANGE(IDC_PROF_BACK_TYPE, OnBackType)
ON_CBN_SELCHANGE(IDC_PROF_TP_POINT, OnTpPoint)
ON_BN_CLICKED(IDC_PROF_FORM, OnForm)
ON_BN_CLICKED(IDC_PROF_METHOD_BUTTON, OnMethodButton)
ON_EN_KILLFOCUS(IDC_PROF_ADDED, OnAdded)
ON_EN_KILLFOCUS(IDC_PROF_STATION, OnStationPlus)
ON_EN_KILLFOCUS(IDC_PROF_PLUS, OnStationPlus)
ON_BN_CLICKED(IDC_PROF_B2002, OnEnd)
ON_BN_CLICKED(IDC_PROF_B2003, OnSearch)
ON_BN_CLICKED(IDC_PROF_LIST, OnList)
ON_BN_CLICKED(IDC_PROF_DIST_SEARCH, OnDistanceSearch)
ON_BN_CLICKED(IDC_PROF_B2004, OnInsert)
ON_BN_CLICKED(IDC_PROF_B2005, OnDelete)
ON_BN_CLICKED(IDC_PROF_B2006, OnBack)
ON_BN_CLICKED(IDC_PROF_B2007, OnNext)
END_MESSAGE_MAP()

BacksightScreen::BacksightScreen() : ProfScreen(IDD_PROF_TP_BACKSIGHT) {}

// The controls must be linked before Fill runs, because Fill writes to them.
BOOL BacksightScreen::OnInitDialog() {
    ProfScreen::OnInitDialog();
    ProfObsContext& c = Context();
    const double none = kProfNoValue;
    LinkCombo(m_point, IDC_PROF_TP_POINT, u"", 12);
    LinkEdit(m_added, IDC_PROF_ADDED, none, -99999.9999, 999999.9999, 4, 6);
    // 999999999 lies outside the allowed -999 to 9999; Fill writes the same number to clear the
    // field.
    LinkEdit(m_station, IDC_PROF_STATION, 999999999, -999, 9999, 4);
    LinkEdit(m_plus, IDC_PROF_PLUS, none, 0, 999.9999, 4, 3);
    LinkEdit(m_single, IDC_PROF_SINGLE, none, 0, 9999.9999, 4, 4);
    LinkCombo(m_target, IDC_PROF_TARGET, c.targetHeight, -9.999, 99.999, 3, 2);
    for (const std::u16string& item : ProfReadHeightHistory())
        m_target.AddString(item.c_str());
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_PROF_HA, none, 4, rounding, 8);
    LinkEdit(m_va, IDC_PROF_VA, none, 4, rounding, 8);
    LinkEdit(m_sd, IDC_PROF_SD, none, 0, 9999.999, 3, 4);
    LinkEdit(m_staff, IDC_PROF_STAFF, none, -99.999, 99.999, 3, 2);
    m_type.SubclassDlgItem(IDC_PROF_BACK_TYPE, this);
    // The two items must be added in this order to match kBm (0) and kTp (1).
    m_type.AddString(u"ＢＭ");
    m_type.AddString(u"ＴＰ");
    Fill();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Without a selection GetCurSel gives -1, which counts as a TP here.
bool BacksightScreen::Bm() {
    return m_type.GetCurSel() == kBm;
}

// Rebuilds the whole screen for the current TP. It runs at opening and again after a search or a
// deletion that stays here, so each field has to be set or cleared and nothing of the TP shown
// before remains.
void BacksightScreen::Fill() {
    ProfObsContext& c = Context();
    const int index = ProfTpIndex(c);
    ProfTpEntry entry;
    ProfGetTp(c, index, &entry);
    m_state = static_cast<int>(entry.state);
    // The TP's records are loaded before position 0 is read. m_record counts even when nothing is
    // stored there: its type and method still choose the controls below.
    ProfLoadTpRecords(c);
    m_stored = ProfGetRecord(c, 0, &m_record) == 0;
    const bool loop = c.header.method == kProfLoop, open = c.header.method == kProfOpen;
    const bool outbound = c.run == kOutbound;
    SetCaption(IDC_PROF_RUN_LABEL, outbound ? u"往路観測" : u"復路観測");
    SetCaption(IDC_PROF_TP_COUNTER, ProfTpCounter());
    SetCaption(IDC_PROF_BM_NAME,
               outbound || loop ? ProfText(c.header.startName) : ProfText(c.header.arrivalName));

    m_point.ResetContent();
    for (size_t i = 0; i < c.Run().points.size(); ++i) {
        const ProfPointEntry& p = c.Run().points[i];
        // Only points first listed under an earlier TP are offered: at index 2 those of TPs 0 and
        // 1.
        if (p.tp >= index)
            continue;
        const int item = m_point.AddString(ProfText(p.name).c_str());
        // Skipped points make list rows differ from positions in the run's points, so each row
        // carries its own position for ApplyPoint.
        m_point.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_point.SetVal(u"");
    m_added.SetVal(kProfNoValue);
    m_station.SetVal(999999999);
    m_plus.SetVal(kProfNoValue);
    m_single.SetVal(kProfNoValue);

    // A BM is shown for a stored BM record, or for an empty first TP whose record type is BM. An
    // empty TP at index 3 therefore starts as a TP whatever its type says, and the return run of
    // an open route never shows a BM.
    const bool bm = m_record.type == kProfBackBm && (m_stored || index == 0) && !(open && !outbound);
    if (bm) {
        m_type.SetCurSel(kBm);
        // Without a stored record, the return run is offered the outbound arrival distance. The
        // outbound run stays empty, and OnNext then asks for the value.
        if (m_stored)
            m_single.SetVal(m_record.distance);
        else if (!outbound)
            m_single.SetVal(c.outboundArrivalDistance);
    } else {
        m_type.SetCurSel(kTp);
        // A stored name and distance come first, then the last point in the list, and only with an
        // empty list the default TP from the settings. If that cannot be read, the name stays
        // empty and OnNext refuses it.
        if (m_stored) {
            m_point.SetVal(ProfText(m_record.name).c_str());
            ShowAdded(m_record.distance);
        } else if (m_point.GetCount() > 0) {
            m_point.SetCurSel(m_point.GetCount() - 1);
            ApplyPoint(m_point.GetCount() - 1);
        } else {
            m_record.type = kProfBackTp;
            std::u16string name;
            double added = kProfNoValue;
            if (ProfReadDefTp(&name, &added) == 0) {
                m_point.SetVal(name.c_str());
                ShowAdded(added);
            }
        }
    }
    // Locked on the return run of an open route, where Fill has just ruled out a BM.
    m_type.EnableWindow(!(open && !outbound));

    // The record's reading field has two meanings: target height with the total station, staff
    // reading with the level. OnNext writes it back by the same rule.
    const bool ts = m_record.method == kProfTotalStation;
    if (ts) {
        m_target.SetVal(m_stored ? m_record.reading : c.targetHeight);
        m_ha.SetVal(m_stored ? m_record.horizontal : kProfNoValue);
        m_va.SetVal(m_stored ? m_record.vertical : kProfNoValue);
        m_sd.SetVal(m_stored ? m_record.slope : kProfNoValue);
    } else {
        m_staff.SetVal(m_stored ? m_record.reading : kProfNoValue);
    }
    SetCaption(IDC_PROF_METHOD_BUTTON, ts ? u"ＴＳ設置" : u"レベル設置");
    SetCaption(IDC_PROF_READ_CAPTION, ts ? u"目標高" : u"杭上読値");
    SetCaption(IDC_PROF_HA_CAPTION, ts ? u"水平角" : u"");
    SetCaption(IDC_PROF_VA_CAPTION, ts ? u"鉛直角" : u"");
    SetCaption(IDC_PROF_SD_CAPTION, ts ? u"斜距離" : u"");
    for (int id : {IDC_PROF_TARGET, IDC_PROF_HA, IDC_PROF_VA, IDC_PROF_SD})
        Show(id, ts);
    Show(IDC_PROF_STAFF, !ts);

    // A TP that was just inserted offers neither end nor search. Insertion needs a stored
    // backsight and a run below kProfMaxTps. The delete button reads as a release while the
    // inserted TP has no record.
    const bool inserted = m_state == static_cast<int>(kTpInserted);
    const bool full = static_cast<int>(c.Run().tps.size()) >= kProfMaxTps;
    SetCaption(IDC_PROF_B2002, inserted ? u"" : u"終了");
    SetCaption(IDC_PROF_B2003, inserted ? u"" : u"検索");
    SetCaption(IDC_PROF_B2004, m_stored && !full ? u"挿入" : u"");
    SetCaption(IDC_PROF_B2005, m_stored ? u"削除" : inserted ? u"解除" : u"");
    SetCaption(IDC_PROF_B2006, m_stored ? u"" : u"<前へ");
    SetCaption(IDC_PROF_B2007, u"次へ>");
    UpdateFields();
}

// Changes only visibility and one caption, never values, so switching the type or the distance
// form back and forth loses no entry. The added distance and the station pair are two forms of one
// value, and at most one of them is visible.
void BacksightScreen::UpdateFields() {
    const bool bm = Bm();
    const bool station = Context().stationInput == 1;
    for (int id : {IDC_PROF_TP_POINT, IDC_PROF_LIST, IDC_PROF_DIST_SEARCH, IDC_PROF_FORM})
        Show(id, !bm);
    Show(IDC_PROF_ADDED, !bm && !station);
    Show(IDC_PROF_STATION, !bm && station);
    Show(IDC_PROF_PLUS, !bm && station);
    Show(IDC_PROF_SINGLE, bm);
    Show(IDC_PROF_SINGLE_CAPTION, bm);
    Show(IDC_PROF_BM_NAME, bm);
    SetCaption(IDC_PROF_FORM, station ? u"ｽﾃｰｼｮﾝ" : u"追加距離");
}

// Passes one distance to the fields of both forms, so OnForm can switch between them without
// converting anything.
void BacksightScreen::ShowAdded(double added) {
    ProfShowStation(m_added, m_station, m_plus, added);
}

// A negative item, meaning no selection, leaves the fields alone. The conditional covers both type
// tests: a station or change point brings its added distance, while another type clears the
// distance so that the previous point's value does not stay.
void BacksightScreen::ApplyPoint(int item) {
    ProfPointEntry p;
    if (item < 0 || ProfGetPoint(Context(), static_cast<int>(m_point.GetItemData(item)), &p) != 0)
        return;
    ShowAdded(p.type == kProfStation || p.type == kProfChange ? p.added : kProfNoValue);
}

void BacksightScreen::OnBackType() {
    UpdateFields();
}

void BacksightScreen::OnTpPoint() {
    ApplyPoint(m_point.GetCurSel());
}

void BacksightScreen::OnForm() {
    TSLINKStopDist();
    ProfObsContext& c = Context();
    // The form is kept in the context, not in the screen, so it outlives this dialog. A value
    // other than 1 turns into 1.
    c.stationInput = c.stationInput == 1 ? 0 : 1;
    UpdateFields();
}

// The method's button only shows the method; as every button, it stops a running distance.
void BacksightScreen::OnMethodButton() {
    TSLINKStopDist();
}

void BacksightScreen::OnAdded() {
    const double added = m_added.GetVal();
    ShowAdded(added);
}

// Joins the two halves into m_added, the field OnNext stores. If either half is empty, the
// distance becomes empty too, so a half-typed station never counts.
void BacksightScreen::OnStationPlus() {
    const int station = m_station.GetVal();
    const double plus = m_plus.GetVal();
    m_added.SetVal(m_station.IsNull() || m_plus.IsNull() ? kProfNoValue
                                                         : ProfJoinStation(Context().pitches, station, plus));
}

// Instrument events are ignored with the level. Codes 40 and 41 are remembered in m_trigger before
// the event is passed on, so the later events of the same measurement still know what started it.
LRESULT BacksightScreen::OnInstrument(WPARAM code, LPARAM) {
    if (m_record.method != kProfTotalStation)
        return 0;
    if (code == 40 || code == 41)
        m_trigger = static_cast<int>(code);
    // When the measurement reports success, the focus moves to the next button, but the values are
    // not stored until it is pressed.
    if (ProfMeasureEvent(*this, {m_sd, m_ha, m_va}, static_cast<int>(code), &m_trigger))
        GotoDlgCtrl(GetDlgItem(IDC_PROF_B2007));
    return 0;
}

LRESULT BacksightScreen::OnRecord(WPARAM, LPARAM) {
    TSLINKStopDist();
    TSLINKPlaySound(1);
    OnNext();
    return 0;
}

// Checks the visible entries in order and stops at the first empty one. The lambda returns void,
// so "return refuse(...)" shows the message, sets the focus and leaves with nothing written.
void BacksightScreen::OnNext() {
    TSLINKStopDist();
    ProfObsContext& c = Context();
    auto refuse = [&](const char16_t* text, CWnd& field, const char16_t* caption = u"入力エラー") {
        TMessageBox(text, caption, MB_ICONHAND);
        GotoDlgCtrl(&field);
    };
    // Working on a copy keeps m_record as it was loaded, which the comparison with the stored
    // record below depends on.
    ProfObsRecord r = m_record;
    r.kind = kProfKindTp;
    if (!Bm()) {
        const std::u16string name(m_point.GetVal().GetString());
        if (name.empty())
            return refuse(u"後視点名称を入力してください。", m_point, u"エラー");
        r.type = kProfBackTp;
        ProfPutText(r.name, name);
        // For a TP only the name is required; the added distance is taken without a check.
        r.distance = m_added.GetVal();
    } else {
        r.type = kProfBackBm;
        // A loop uses the start BM on both runs. Otherwise outbound takes the start name and
        // return the arrival name, the same choice Fill makes for the BM caption.
        const bool start = c.run == kOutbound || c.header.method == kProfLoop;
        ProfPutText(r.name, start ? ProfText(c.header.startName) : ProfText(c.header.arrivalName));
        // The comma operator calls GetVal first, drops its result and tests only IsNull.
        if (m_single.GetVal(), m_single.IsNull())
            return refuse(u"単距離を入力してください。", m_single);
        r.distance = m_single.GetVal();
    }
    if (r.method == kProfTotalStation) {
        if (m_target.GetVal(), m_target.IsNull())
            return refuse(u"目標高を入力してください。", m_target);
        if (m_ha.GetVal(), m_ha.IsNull())
            return refuse(u"水平角を入力してください。", m_ha);
        if (m_va.GetVal(), m_va.IsNull())
            return refuse(u"鉛直角を入力してください。", m_va);
        if (m_sd.GetVal(), m_sd.IsNull())
            return refuse(u"斜距離を入力してください。", m_sd);
        r.reading = m_target.GetVal();
        r.horizontal = m_ha.GetVal();
        r.vertical = m_va.GetVal();
        r.slope = m_sd.GetVal();
        TSLINKSetFrontPointAngle(ArcSeconds(r.horizontal), TSLINKXchgV0Dir(ArcSeconds(r.vertical)));
    } else {
        if (m_staff.GetVal(), m_staff.IsNull())
            return refuse(u"杭上読値を入力してください。", m_staff);
        r.reading = m_staff.GetVal();
        // The level gives no angles, so -1 is passed for both in place of values from ArcSeconds.
        TSLINKSetFrontPointAngle(-1, -1);
    }
    // A refused write keeps the screen with its values: no observation on a TP without its record.
    // A stored backsight that nobody changed is not stored again.
    if (m_stored && ProfSameRecord(r, m_record))
        ProfCarryRecord(c, 0, m_record);
    else if (ProfWriteRecord(c, 0, r) != 0)
        return;
    // On the return run of an open route, the entry with the backsight's name is also marked
    // observed. The first match ends the search, and so does the first index without an entry. d
    // is a local copy, so it has to be put back.
    if (c.header.method == kProfOpen && c.run == kReturn) {
        for (int n = 0;; ++n) {
            ProfDefStation d;
            if (ProfGetReturnEntry(c, n, &d) != 0)
                break;
            if (ProfText(d.name) == ProfText(r.name)) {
                d.observed = 1;
                ProfPutReturnEntry(c, n, d);
                break;
            }
        }
    }
    ProfShowScreen(IDD_PROF_OBSERVE);
}

void BacksightScreen::OnEnd() {
    TSLINKStopDist();
    if (Active(IDC_PROF_B2002))
        ProfShowScreen(IDD_PROF_RUN);
}

void BacksightScreen::OnSearch() {
    TSLINKStopDist();
    if (!Active(IDC_PROF_B2003))
        return;
    TpSearchDialog search;
    if (search.DoModal() != IDOK)
        return;
    const ProfObsContext& c = Context();
    // An index below the TP count is an existing TP, shown here at once. An index equal to the
    // count is a new one, whose method must be chosen first.
    if (ProfTpIndex(c) < static_cast<int>(c.Run().tps.size()))
        Fill();
    else
        ProfShowScreen(IDD_PROF_TP_METHOD);
}

void BacksightScreen::OnDistanceSearch() {
    TSLINKStopDist();
    DistanceFindDialog find(Context().stationInput == 1);
    if (find.DoModal() != IDOK)
        return;
    m_point.SetVal(find.Found().name.c_str());
    ShowAdded(find.Found().added);
}

void BacksightScreen::OnList() {
    TSLINKStopDist();
    // row goes in as the preselected line and comes back as the chosen one. A name that was typed
    // has no selection, so its line is looked up by exact text.
    int row = m_point.GetCurSel();
    if (row < 0)
        row = m_point.FindStringExact(-1, m_point.GetVal());
    TSLINKKeybdEnable(0);
    TpPointListDialog list(&row);
    const bool chosen = list.DoModal() == IDOK;
    // Switched on again before the result is tested, so a cancelled list does not leave the
    // keyboard off.
    TSLINKKeybdEnable(1);
    if (!chosen)
        return;
    m_point.SetCurSel(row);
    // SetCurSel sends no selection change message, so OnTpPoint does not run and the distance has
    // to be applied here.
    ApplyPoint(row);
}

void BacksightScreen::OnInsert() {
    TSLINKStopDist();
    // The short circuit keeps the question from appearing when the button is inactive.
    if (!Active(IDC_PROF_B2004) ||
        TMessageBox(u"現在の設置データの前にデータを挿入します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    ProfObsContext& c = Context();
    ProfInsertTp(c, ProfTpIndex(c));
    ProfShowScreen(IDD_PROF_TP_METHOD);
}

void BacksightScreen::OnDelete() {
    TSLINKStopDist();
    if (!Active(IDC_PROF_B2005))
        return;
    ProfObsContext& c = Context();
    // Only a stored backsight is worth a question; an inserted TP without a record is dropped at
    // once.
    if (m_stored &&
        TMessageBox(
            u"現在の設置データを削除します。\n削除後は、データを戻す事はできません。\nよろしいですか？",
            u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    if (ProfDeleteTp(c, ProfTpIndex(c)) != 0)
        return;
    // With five TPs, deleting index 4 leaves four: the index equals the count, no TP stands there,
    // and the method screen opens. After deleting index 2 the following TP has moved into its
    // place and is shown here.
    if (ProfTpIndex(c) == static_cast<int>(c.Run().tps.size()))
        ProfShowScreen(IDD_PROF_TP_METHOD);
    else
        Fill();
}

void BacksightScreen::OnBack() {
    TSLINKStopDist();
    if (Active(IDC_PROF_B2006))
        ProfShowScreen(IDD_PROF_TP_METHOD);
}

void BacksightScreen::OnDestroy() {
    // Done while the combo still exists: WM_DESTROY reaches a window before its child windows are
    // destroyed.
    ProfKeepHeights(m_target);
    ProfScreen::OnDestroy();
}

} // namespace olza::profobs
