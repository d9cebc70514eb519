/*
 * Runs the field-book calculation as a small state machine driven by a timer, and offers a list
 * for choosing its stations and viewing the results. In the calculation, phase 0 loads one station
 * and phase 1 handles one entry per tick, until NextStation moves on or ends the dialog. The
 * selection dialog passes its choice through calcFlag in the shared work record, then runs the
 * calculation modally and collects a row per target through a callback. The held field book must
 * be released on both ways out, completion and cancel.
 */
#include "programs/planeobs/field_book_dialogs.h"

#include "programs/planeobs/display_texts.h"
#include "programs/planeobs/point_compare.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/station_entries.h"

#include "libs/formkit/column_width.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

#include <algorithm>
#include <string>

namespace olza::planeobs {

namespace {

constexpr UINT_PTR kTickTimer = 1;

} // namespace

BEGIN_MESSAGE_MAP(FieldBookCalcDialog, TDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

FieldBookCalcDialog::FieldBookCalcDialog(WorkRecord& work, int mode,
                                         std::function<void(const FieldBookRow&)> report,
                                         FieldBookStore store)
    : TDialog(IDD_FIELD_BOOK_CALC), m_work(work), m_mode(mode), m_report(std::move(report)), m_store(store) {}

BOOL FieldBookCalcDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_station = 0;
    m_entry = 0;
    m_phase = 0;
    m_busy = false;
    // Taken before the first tick can write an entry; OnCancel and NextStation give it back.
    m_bookHeld.emplace();
    SetTimer(kTickTimer, 5, nullptr);
    return TRUE;
}

// Entries written by earlier ticks stay in the field book. IDCANCEL lets the caller tell this end
// from the 1 of a complete run.
void FieldBookCalcDialog::OnCancel() {
    KillTimer(kTickTimer);
    m_bookHeld.reset();
    EndDialog(IDCANCEL);
}

void FieldBookCalcDialog::ClearTargetTexts() {
    for (int id : {IDC_CALC_TARGET_NO, IDC_CALC_TARGET_NAME, IDC_CALC_ANGLE, IDC_CALC_DISTANCE})
        SetDlgItemText(id, u"");
}

void FieldBookCalcDialog::OnTimer(UINT_PTR id) {
    // A tick that arrives while an earlier one is still working, for instance from a nested
    // message loop, is dropped. Without this the station and entry indexes could move in the
    // middle of a calculation.
    if (id != kTickTimer || m_busy)
        return;
    m_busy = true;
    if (m_phase == 0)
        LoadStation();
    else
        CalculateEntry();
    m_busy = false;
}

void FieldBookCalcDialog::NextStation() {
    m_phase = 0;
    // Past the last station the timer stops first, so no further tick reaches LoadStation while
    // the dialog is closing.
    if (++m_station >= m_work.stationCount) {
        KillTimer(kTickTimer);
        m_bookHeld.reset();
        EndDialog(1);
    }
}

void FieldBookCalcDialog::LoadStation() {
    SetWindowText(u"データロード中...");
    SetDlgItemText(IDC_CALC_STATION_NO, u"");
    SetDlgItemText(IDC_CALC_STATION_NAME, u"");
    ClearTargetTexts();
    // Reached on the first tick when the record holds no stations; NextStation then ends the run
    // as complete.
    if (m_station >= m_work.stationCount) {
        NextStation();
        return;
    }
    const StationEntry& st = m_work.stations[static_cast<size_t>(m_station)];
    // The tests run from cheap to costly, and ReadStation fills m_record only for a ticked
    // station. The calcFlag test applies in both modes. A station that fails here is passed over
    // without a result row.
    if (st.kind != kKindStation || st.calcFlag != 1 || m_work.ReadStation(m_station, &m_record) != 1 ||
        m_work.LoadStationObservations(m_station) <= 1) {
        NextStation();
        return;
    }
    SetDlgItemText(IDC_CALC_STATION_NO, format(u"%5d", m_record.stationPoint).c_str());
    SetDlgItemText(IDC_CALC_STATION_NAME, PointName(m_record.stationPoint).c_str());
    // Input and entries are taken once per station, so its targets are all reduced from the same
    // data.
    m_input = FieldBookInputOf(m_work, m_record);
    m_entries = ReadStationEntries(m_work);
    m_entry = 0;
    m_phase = 1;
}

void FieldBookCalcDialog::CalculateEntry() {
    SetWindowText(u"野帳計算中...");
    // A station with no entries falls through to the increment below and is left at once.
    if (m_entry < m_entries.size()) {
        const CheckEntry& e = m_entries[m_entry];
        // Face step 0 stands for the whole target, because the reduction gathers the other faces
        // from m_entries itself. Calculating on each face would write the same field-book entry
        // repeatedly.
        if (e.kind == kKindTarget && e.faceStep == 0) {
            ClearTargetTexts();
            SetDlgItemText(IDC_CALC_TARGET_NO, format(u"%5d", e.pointNo).c_str());
            SetDlgItemText(IDC_CALC_TARGET_NAME, PointName(e.pointNo).c_str());
            const FieldBookRow row = CalculateFieldBookTarget(
                m_input, m_entries, m_entry, m_record.stationPoint, m_work.ctx.verticalZeroMode, m_store);
            SetDlgItemText(IDC_CALC_ANGLE, AngleText(row.angle).c_str());
            SetDlgItemText(IDC_CALC_DISTANCE, DistanceText(row.distance).c_str());
            // Failed targets are reported too, with their error code and with angle and distance
            // left at zero.
            if (m_mode == 1 && m_report)
                m_report(row);
        }
    }
    if (++m_entry >= m_entries.size())
        NextStation();
}

BEGIN_MESSAGE_MAP(CalcStationDialog, TDialog)
ON_BN_CLICKED(IDC_CALC_ALL, OnAll)
ON_BN_CLICKED(IDC_CALC_START, OnStart)
ON_NOTIFY(NM_DBLCLK, IDC_CALC_STATION_LIST, OnListDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_CALC_STATION_LIST, OnColumnClick)
END_MESSAGE_MAP()

CalcStationDialog::CalcStationDialog(WorkRecord& work, FieldBookStore store)
    : TDialog(IDD_CALC_STATIONS), m_work(work), m_store(store) {}

BOOL CalcStationDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    CheckDlgButton(IDC_CALC_ALL, BST_CHECKED);
    m_list.SubclassDlgItem(IDC_CALC_STATION_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_list.InsertColumn(0, u"Seq", LVCFMT_LEFT, formkit::ColumnWidth(70));
    m_list.InsertColumn(1, u"器械点No", LVCFMT_RIGHT, formkit::ColumnWidth(70));
    m_list.InsertColumn(2, u"器械点名称", LVCFMT_LEFT, formkit::ColumnWidth(100));
    m_list.InsertColumn(3, u"後視点No", LVCFMT_RIGHT, formkit::ColumnWidth(70));
    m_list.InsertColumn(4, u"後視点名称", LVCFMT_LEFT, formkit::ColumnWidth(100));
    // Counts list rows apart from record positions, since entries of other kinds are skipped.
    int row = 0;
    for (int i = 0; i < m_work.stationCount; ++i) {
        const StationEntry& st = m_work.stations[static_cast<size_t>(i)];
        if (st.kind != kKindStation)
            continue;
        // Seq holds the record position plus one and is the row's only link back to its station.
        // With stations at positions 0 and 2, rows 0 and 1 show 1 and 3. OnStart reads this text
        // back, so its digits must stay a plain number.
        m_list.InsertItem(row, format(u"%3d", i + 1).c_str());
        m_list.SetItemText(row, 1, format(u"%5d", st.stationPoint).c_str());
        m_list.SetItemText(row, 2, PointName(st.stationPoint).c_str());
        m_list.SetItemText(row, 3, format(u"%5d", st.backsightPoint).c_str());
        m_list.SetItemText(row, 4, PointName(st.backsightPoint).c_str());
        m_list.SetCheck(row, st.calcFlag == 1);
        ++row;
    }
    m_results.SubclassDlgItem(IDC_CALC_RESULTS, this);
    m_results.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    static const struct {
        const char16_t* title;
        int format, width;
    } kColumns[] = {{u"結果", LVCFMT_LEFT, 40},       {u"器械点", LVCFMT_RIGHT, 55},
                    {u"後視点", LVCFMT_RIGHT, 55},    {u"視準点", LVCFMT_RIGHT, 55},
                    {u"水平角", LVCFMT_RIGHT, 80},    {u"水平距離", LVCFMT_RIGHT, 80},
                    {u"エラー内容", LVCFMT_LEFT, 200}};
    for (int c = 0; c < 7; ++c)
        m_results.InsertColumn(c, kColumns[c].title, kColumns[c].format,
                               formkit::ColumnWidth(kColumns[c].width));
    m_results.ShowWindow(SW_HIDE);
    return TRUE;
}

void CalcStationDialog::OnAll() {
    const bool on = IsDlgButtonChecked(IDC_CALC_ALL) == BST_CHECKED;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetCheck(i, on);
}

void CalcStationDialog::OnListDoubleTap(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* hit = reinterpret_cast<NMITEMACTIVATE*>(header);
    UINT flags = 0;
    const int row = m_list.HitTest(CPoint(hit->ptAction.x, hit->ptAction.y), &flags);
    // A tap on the box toggles it already.
    if (row >= 0 && (flags & LVHT_ONITEMSTATEICON) == 0)
        m_list.SetCheck(row, !m_list.GetCheck(row));
}

// Clicking the same column again reverses the order; another column starts ascending. The rows are
// copied out, sorted and written back in place, so each tick has to travel with its texts.
void CalcStationDialog::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    m_sortDown = column == m_sortColumn ? !m_sortDown : false;
    m_sortColumn = column;
    // Switched back on at the end of the method, so no early return may be added in between.
    TSLINKProcessEnable(0);
    BeginWaitCursor();
    struct Row {
        std::u16string texts[5];
        bool ticked;
    };
    std::vector<Row> rows(static_cast<size_t>(m_list.GetItemCount()));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 5; ++c)
            rows[i].texts[c] = m_list.GetItemText(static_cast<int>(i), c).GetString();
        rows[i].ticked = m_list.GetCheck(static_cast<int>(i)) != FALSE;
    }
    // Keeps the index inside the five texts of a Row.
    const size_t c = static_cast<size_t>(std::clamp(column, 0, 4));
    // Descending order swaps the comparison and does not reverse the list, so rows that compare
    // equal keep their present order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int order = PointCompare(a.texts[c], b.texts[c]);
        return m_sortDown ? order > 0 : order < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int k = 0; k < 5; ++k)
            m_list.SetItemText(static_cast<int>(i), k, rows[i].texts[k].c_str());
        m_list.SetCheck(static_cast<int>(i), rows[i].ticked);
    }
    EndWaitCursor();
    TSLINKProcessEnable(1);
}

void CalcStationDialog::AddResult(const FieldBookRow& row) {
    const int at = m_results.GetItemCount();
    m_results.InsertItem(at, row.code == kBookDone ? u"○" : u"×");
    m_results.SetItemText(at, 1, format(u"%5d", row.station).c_str());
    m_results.SetItemText(at, 2, format(u"%5d", row.backsight).c_str());
    m_results.SetItemText(at, 3, format(u"%5d", row.target).c_str());
    m_results.SetItemText(at, 4, AngleText(row.angle).c_str());
    m_results.SetItemText(at, 5, DistanceText(row.distance).c_str());
    m_results.SetItemText(at, 6, FieldBookErrorText(row.code));
}

void CalcStationDialog::OnStart() {
    bool any = false;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        std::u16string seq = m_list.GetItemText(i, 0).GetString();
        int position = 0;
        // Takes only the digits, which skips the padding spaces: "  3" gives 3 and so station
        // index 2. A text without digits gives 0 and is rejected below.
        for (char16_t ch : seq)
            if (ch >= u'0' && ch <= u'9')
                position = position * 10 + (ch - u'0');
        if (position < 1 || position > m_work.stationCount)
            continue;
        const bool ticked = m_list.GetCheck(i) != FALSE;
        // Clears as well as sets the flag, so ticks from an earlier selection do not linger. This
        // happens even when nothing is ticked and the method then stops with the message.
        m_work.stations[static_cast<size_t>(position - 1)].calcFlag = ticked ? 1 : 0;
        any = any || ticked;
    }
    if (!any) {
        TMessageBox(u"計算データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    m_results.DeleteAllItems();
    // DoModal returns only when the run has ended, so the callback fills m_results while this
    // dialog still exists.
    FieldBookCalcDialog calc(
        m_work, 1, [this](const FieldBookRow& row) { AddResult(row); }, m_store);
    calc.DoModal();
    // The return value of DoModal is not examined: after a cancel the list shows the targets
    // finished so far.
    SetWindowText(u"野帳計算結果");
    for (int id : {IDC_CALC_STATION_LIST, IDC_CALC_ALL, IDC_CALC_START})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_results.ShowWindow(SW_SHOW);
}

} // namespace olza::planeobs
