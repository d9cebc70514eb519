/*
 * Fills and runs the data inspection dialog. OnInitDialog picks one of three layouts, the flat
 * list, the direct point tabs or the indirect baseline tabs, and the matching Fill method builds
 * the rows from Work(). The handlers find their data through these rows: OnDelete reads the point
 * number out of the row text, while OnDetail passes on the row index of an indirect baseline. Row
 * format and row order therefore have to stay in step with the handlers. m_current follows the tab
 * and decides what a deletion touches.
 */
#include "programs/kinobs/check_list_dialog.h"

#include "programs/kinobs/baseline_check.h"
#include "programs/kinobs/baseline_data_dialog.h"
#include "programs/kinobs/delete_refused.h"
#include "programs/kinobs/figure_redraw.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/limits_dialog.h"
#include "programs/kinobs/obs_data_dialog.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/formkit/column_width.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdlib>

namespace olza::kinobs {

namespace {

// The index is the tab number and also the index into m_lists, so the order here must match the
// tab titles in OnInitDialog.
constexpr int kLists[4] = {IDC_INSP_LIST0, IDC_INSP_LIST1, IDC_INSP_LIST2, IDC_INSP_LIST3};

std::u16string NameOf(int32_t point) {
    std::u16string name;
    gnsscommon::GetPointName(point, &name);
    return name;
}

// Splits a clock time packed as decimal digits: 93005 gives 93005 / 10000 = 9, 930 % 100 = 30 and
// 5, shown as " 9:30:05".
std::u16string Time(int32_t hhmmss) {
    return format(u"%2d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

// The point number leading a row text " 1001:name" (a "*" ahead of it is skipped).
int32_t LeadingNumber(const CString& text) {
    std::u16string s(text.GetString());
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'*'))
        ++i;
    // Stops at the first character that is no digit, so the colon ends the number. A text without
    // a leading number gives 0.
    int32_t n = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        n = n * 10 + (s[i++] - u'0');
    return n;
}

// Appends the columns from left to right, so a column's place in the braces is the subitem number
// the Fill methods write to.
void Columns(CListCtrl& list, std::initializer_list<std::tuple<const char16_t*, int, int>> columns) {
    int i = 0;
    for (const auto& [heading, align, width] : columns)
        list.InsertColumn(i++, heading, align, formkit::ColumnWidth(width));
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

} // namespace

BEGIN_MESSAGE_MAP(InspectDialog, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_INSP_TAB, OnTabChange)
ON_BN_CLICKED(IDC_INSP_DELETE, OnDelete)
ON_BN_CLICKED(IDC_INSP_CHECK, OnInspect)
ON_BN_CLICKED(IDC_INSP_DETAIL, OnDetail)
ON_NOTIFY(NM_DBLCLK, IDC_INSP_LIST0, OnListDoubleClick)
ON_BN_CLICKED(IDC_INSP_REDRAW, OnRedraw)
END_MESSAGE_MAP()

InspectDialog::InspectDialog(CWnd* parent) : TDialog(IDD_INSPECT, parent) {}

// The controls are attached first, because the later steps work through them. Simple mode returns
// early with its own list; the tab modes create their columns before filling, since the marks need
// columns to go into.
BOOL InspectDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_INSP_TAB, this);
    for (size_t i = 0; i < m_lists.size(); ++i)
        m_lists[i].SubclassDlgItem(kLists[i], this);
    m_simple.SubclassDlgItem(IDC_INSP_SIMPLE, this);
    m_indirect = Work().job.indirect != 0;
    if (GetIntJkn(u"DisplayMode") == 0) {
        SetWindowText(u"登録点一覧");
        // A list view keeps its leftmost column left aligned whatever is asked for, so an empty
        // column of width 0 takes that place and the point number in column 1 can be right
        // aligned.
        Columns(m_simple, {{u"", LVCFMT_LEFT, 0},
                           {u"観測点No", LVCFMT_RIGHT, 65},
                           {u"観測点名称", LVCFMT_LEFT, 100},
                           {u"開始時刻", LVCFMT_RIGHT, 70},
                           {u"終了時刻", LVCFMT_RIGHT, 70},
                           {u"緯度", LVCFMT_RIGHT, 120},
                           {u"経度", LVCFMT_RIGHT, 120},
                           {u"Ｘ", LVCFMT_RIGHT, 100},
                           {u"Ｙ", LVCFMT_RIGHT, 100},
                           {u"標高", LVCFMT_RIGHT, 100},
                           {u"ｱﾝﾃﾅ高", LVCFMT_RIGHT, 60}});
        FillSimple();
        for (int id : {IDC_INSP_TAB, IDC_INSP_LIST0, IDC_INSP_LIST1, IDC_INSP_LIST2, IDC_INSP_LIST3,
                       IDC_INSP_DETAIL, IDC_INSP_DELETE, IDC_INSP_CHECK, IDC_INSP_REDRAW})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        m_simple.ShowWindow(SW_SHOW);
        return TRUE;
    }
    m_simple.ShowWindow(SW_HIDE);
    m_current = 0;
    const char16_t* const* tabs = nullptr;
    static const char16_t* const kIndirectTabs[] = {u"往路(→)", u"(←)復路", u"復路(→)", u"再測(→)"};
    static const char16_t* const kDirectTabs[] = {u"一覧", u"検測", u"点検", u"再測"};
    const char16_t* head = nullptr;
    // Deleting is offered for direct points only and the baseline inspection for indirect ones.
    if (m_indirect) {
        SetWindowText(u"間接基線一覧");
        GetDlgItem(IDC_INSP_DELETE)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_INSP_CHECK)->ShowWindow(SW_SHOW);
        tabs = kIndirectTabs;
        head = u"NO:名称→NO:名称";
        Columns(m_lists[0], {{head, LVCFMT_LEFT, 135},
                             {u"←復", LVCFMT_CENTER, 40},
                             {u"復→", LVCFMT_CENTER, 40},
                             {u"再→", LVCFMT_CENTER, 40}});
    } else {
        SetWindowText(u"登録点一覧");
        GetDlgItem(IDC_INSP_CHECK)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_INSP_DELETE)->ShowWindow(SW_SHOW);
        tabs = kDirectTabs;
        head = u"No：名称";
        Columns(m_lists[0], {{head, LVCFMT_LEFT, 135},
                             {u"検測", LVCFMT_CENTER, 40},
                             {u"点検", LVCFMT_CENTER, 40},
                             {u"再測", LVCFMT_CENTER, 40}});
    }
    for (int i = 0; i < 4; ++i)
        m_tab.InsertItem(i, tabs[i]);
    Columns(m_lists[1], {{head, LVCFMT_LEFT, 200}});
    Columns(m_lists[2], {{head, LVCFMT_LEFT, 200}});
    Columns(m_lists[3], {{head, LVCFMT_LEFT, 135},
                         {u"１", LVCFMT_CENTER, 25},
                         {u"２", LVCFMT_CENTER, 25},
                         {u"３", LVCFMT_CENTER, 25},
                         {u"４", LVCFMT_CENTER, 25},
                         {u"５", LVCFMT_CENTER, 25}});
    if (m_indirect)
        FillIndirect();
    else
        FillDirect();
    m_tab.SetCurSel(0);
    m_tab.HighlightItem(0, TRUE);
    ShowTab(0);
    return TRUE;
}

// Lists the records of kind 0 that ShownOnInspection accepts. Rows are appended at the current
// item count, not at i, because skipped records set the two apart: if record 0 is skipped, record
// 1 goes to row 0.
void InspectDialog::FillSimple() {
    const RoverWork& w = Work();
    const gnsscommon::GeoSetting geo = Settings().Geo();
    m_simple.SetRedraw(FALSE);
    m_simple.DeleteAllItems();
    for (int i = 0; i < w.ObservationCount(); ++i) {
        records::RtkObsRec r;
        if (w.GetObservation(i, &r) != 0 || r.kind != 0 || !ShownOnInspection(r))
            continue;
        const int row = m_simple.InsertItem(m_simple.GetItemCount(), u"");
        double lat = 0, lon = 0, h = 0, x = 0, y = 0, elev = 0;
        gc_GnssToDatum(geo.datum, r.latitude, r.longitude, r.height, &lat, &lon, &h);
        gc_GnssToPlane(geo.datum, geo.zone, r.latitude, r.longitude, r.height, &x, &y, &elev);
        Calc_marrtn(3, 1, &x);
        Calc_marrtn(3, 1, &y);
        // The geoid height is taken off only where the record carries one; otherwise the elevation
        // stays as gc_GnssToPlane gave it. With 75.200 from the call and a geoid height of 36.700
        // the column shows 38.500.
        if (records::HasGeoid(r.geoid))
            elev -= r.geoid;
        const std::u16string texts[] = {format(u"%5ld", static_cast<long>(r.point)),
                                        NameOf(r.point),
                                        Time(r.start),
                                        Time(r.end),
                                        gnsscommon::FormatDms(lat),
                                        gnsscommon::FormatDms(lon),
                                        gnsscommon::FormatFixed(x, 3),
                                        gnsscommon::FormatFixed(y, 3),
                                        gnsscommon::FormatFixed(elev, 3),
                                        gnsscommon::FormatFixed(r.antennaHeight, 3)};
        for (int c = 0; c < 10; ++c)
            m_simple.SetItemText(row, c + 1, texts[c].c_str());
    }
    m_simple.SetRedraw(TRUE);
}

// DirectRows turns the readable records into marks per point. Each entry gets a row in the first
// list, and the same text is repeated in the other lists whose mark is set. Emptying the lists
// first lets OnDelete call this again.
void InspectDialog::FillDirect() {
    const RoverWork& w = Work();
    std::vector<records::RtkObsRec> index;
    for (int i = 0; i < w.ObservationCount(); ++i) {
        records::RtkObsRec r;
        if (w.GetObservation(i, &r) == 0)
            index.push_back(r);
    }
    for (CListCtrl& l : m_lists) {
        l.SetRedraw(FALSE);
        l.DeleteAllItems();
    }
    for (const PointMarks& p : DirectRows(index)) {
        // The number has to come first and be followed by a character that is no digit, since
        // LeadingNumber reads it back for OnDelete and OnDetail.
        const std::u16string text = format(u"%5d:%s", p.point, NameOf(p.point).c_str());
        const int row = m_lists[0].InsertItem(m_lists[0].GetItemCount(), text.c_str());
        if (p.check) {
            m_lists[0].SetItemText(row, 1, u"1");
            m_lists[1].InsertItem(m_lists[1].GetItemCount(), text.c_str());
        }
        if (p.inspection) {
            m_lists[0].SetItemText(row, 2, u"1");
            m_lists[2].InsertItem(m_lists[2].GetItemCount(), text.c_str());
        }
        if (p.remeasured) {
            const int r3 = m_lists[3].InsertItem(m_lists[3].GetItemCount(), text.c_str());
            for (int m = 0; m < 5; ++m)
                if (p.remeasure[static_cast<size_t>(m)])
                    m_lists[3].SetItemText(r3, m + 1, u"1");
            // A point flagged as remeasured but without a numbered mark has a row in the fourth
            // list and no count here; OnDelete then finds nothing to remove for it on that tab.
            if (p.RemeasureCount() > 0)
                m_lists[0].SetItemText(row, 3, format(u"%d", p.RemeasureCount()).c_str());
        }
    }
    for (CListCtrl& l : m_lists)
        l.SetRedraw(TRUE);
}

// Adds a row for every outbound baseline in index order, because OnDetail hands the row number
// itself to BaselineDataDialog. A filter or a sort here would change which baseline a row number
// means.
void InspectDialog::FillIndirect() {
    Baselines& lines = Work().Lines();
    for (CListCtrl& l : m_lists) {
        l.SetRedraw(FALSE);
        l.DeleteAllItems();
    }
    for (int i = 0; i < lines.OutboundCount(); ++i) {
        Baseline b;
        bool found = false;
        lines.Get(0, 0, i, &b, &found);
        const std::u16string text = format(u"%d:%s → %d:%s", b.start.point, NameOf(b.start.point).c_str(),
                                           b.end.point, NameOf(b.end.point).c_str());
        const int row = m_lists[0].InsertItem(m_lists[0].GetItemCount(), text.c_str());
        const BaselineCoverage c = lines.Coverage(i);
        if (c.reverseReturn) {
            m_lists[0].SetItemText(row, 1, u"1");
            m_lists[1].InsertItem(m_lists[1].GetItemCount(), text.c_str());
        }
        if (c.forwardReturn) {
            m_lists[0].SetItemText(row, 2, u"1");
            m_lists[2].InsertItem(m_lists[2].GetItemCount(), text.c_str());
        }
        // Marks of {true, false, true, false, false} give a count of 2 here and a "1" in columns 1
        // and 3 of the fourth list. With no mark the baseline gets no row there.
        int count = 0;
        for (bool m : c.remeasure)
            count += m ? 1 : 0;
        if (count > 0) {
            m_lists[0].SetItemText(row, 3, format(u"%d", count).c_str());
            const int r3 = m_lists[3].InsertItem(m_lists[3].GetItemCount(), text.c_str());
            for (int m = 0; m < 5; ++m)
                if (c.remeasure[static_cast<size_t>(m)])
                    m_lists[3].SetItemText(r3, m + 1, u"1");
        }
    }
    for (CListCtrl& l : m_lists)
        l.SetRedraw(TRUE);
}

// Shows one list and hides the others. Detail, redraw and check are enabled on the first tab only,
// as OnDetail and OnInspect take their rows from m_lists[0]; OnDelete works on the current list,
// so its button is left alone.
void InspectDialog::ShowTab(int tab) {
    for (int i = 0; i < 4; ++i)
        m_lists[static_cast<size_t>(i)].ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_INSP_DETAIL, IDC_INSP_REDRAW, IDC_INSP_CHECK})
        GetDlgItem(id)->EnableWindow(tab == 0);
}

void InspectDialog::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // The old highlight goes first, while m_current still holds the previous tab. m_current is
    // stored before the range test, so it can be -1 when no tab is selected; OnDelete tests for
    // that itself.
    m_tab.HighlightItem(m_current, FALSE);
    const int tab = m_tab.GetCurSel();
    m_tab.HighlightItem(tab, TRUE);
    m_current = tab;
    if (tab < 0 || tab > 3)
        return;
    ShowTab(tab);
}

// Deletes the records first and rebuilds the lists from what is stored, so that a refused
// deletion never leaves rows shown as deleted.
void InspectDialog::OnDelete() {
    if (m_indirect || m_current < 0 || m_current > 3)
        return;
    CListCtrl& list = m_lists[static_cast<size_t>(m_current)];
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        ShowBox(GetSafeHwnd(), u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    const CString text = list.GetItemText(row, 0);
    static const char16_t* const kAsk[] = {u"登録点[%s]を削除します。\nよろしいですか？",
                                           u"登録点[%s]の検測データを削除します。\nよろしいですか？",
                                           u"登録点[%s]の点検データを削除します。\nよろしいですか？",
                                           u"登録点[%s]の再測データを１回分削除します。\nよろしいですか？"};
    if (ShowBox(GetSafeHwnd(), format(kAsk[m_current], text.GetString()), u"削除確認",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int32_t point = LeadingNumber(text);
    RoverWork& w = Work();
    int remeasure = 0; // tab 3: the highest remeasurement of the row
    if (m_current == 3) {
        // Searches from column 5 down, so marks in columns 1 and 3 give 3. Without a mark nothing
        // is deleted.
        for (int m = 5; m >= 1 && remeasure == 0; --m)
            if (list.GetItemText(row, m) == CString(u"1"))
                remeasure = m;
        if (remeasure == 0)
            return;
    }
    // Record kinds by tab: the check tab is kind 1, the inspection tab kind 3 and the
    // remeasurement tab kind 2. The entry for tab 0 is not compared, since that tab takes every
    // record of the point.
    const uint8_t kinds[] = {0, 1, 3, 2};
    std::vector<int> doomed;
    for (int i = 0; i < w.ObservationCount(); ++i) {
        const ObsIndexEntry& e = w.IndexEntry(i);
        if (e.point != point)
            continue;
        if (m_current == 0 || (e.kind == kinds[m_current] && (m_current != 3 || e.remeasure == remeasure)))
            doomed.push_back(i);
    }
    bool failed = false;
    // Goes from the highest index to the lowest, so that a removal cannot shift the indexes still
    // to come: with 2 and 5 collected, 5 goes first and 2 still means the same record. The first
    // failure ends the loop, and deletions made before it stay made.
    for (auto it = doomed.rbegin(); it != doomed.rend() && !failed; ++it)
        failed = w.DeleteObservation(*it) != 0;
    const int tab = m_current;
    FillDirect();
    ShowTab(tab);
    if (failed)
        ShowDeleteRefused(GetSafeHwnd());
}

// The limits dialog works on pointers into the live settings, which are saved as soon as it is
// left with OK. They are therefore kept even when no outbound baseline exists or the user declines
// the calculation.
void InspectDialog::OnInspect() {
    RoverSettings& s = Settings();
    if (LimitsDialog::Baselines(&s.check.baselineNE, &s.check.baselineU, this).DoModal() != IDOK)
        return;
    SaveCheckSettings();
    Baselines& lines = Work().Lines();
    if (lines.OutboundCount() == 0) {
        ShowBox(GetSafeHwnd(), u"往路の間接基線が登録されていません。", u"エラー", MB_ICONHAND);
        return;
    }
    if (ShowBox(GetSafeHwnd(), u"点検計算を開始します。\nよろしいですか？", u"確認",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Inspect receives the texts of the first column, and what the vector holds afterwards is
    // written back to the same rows, never past its end.
    std::vector<std::u16string> rows;
    for (int i = 0; i < m_lists[0].GetItemCount(); ++i)
        rows.emplace_back(m_lists[0].GetItemText(i, 0).GetString());
    const InspectionCounts c = Inspect(s.Geo(), lines, s.check.baselineNE, s.check.baselineU, rows);
    for (int i = 0; i < m_lists[0].GetItemCount() && static_cast<size_t>(i) < rows.size(); ++i)
        m_lists[0].SetItemText(i, 0, rows[static_cast<size_t>(i)].c_str());
    const InspectionVerdict v = InspectionResult(c);
    ShowBox(GetSafeHwnd(), v.text, v.title, v.stop ? MB_ICONHAND : MB_ICONINFORMATION);
}

// An indirect row is identified by its position, a direct one by the number in its text. Texts
// rewritten by OnInspect therefore do not disturb the lookup of a baseline.
void InspectDialog::OnDetail() {
    const int row = m_lists[0].GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        ShowBox(GetSafeHwnd(), u"詳細表示するデータを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    const CString text = m_lists[0].GetItemText(row, 0);
    if (m_indirect) {
        BaselineDataDialog detail(row, text.GetString(), this);
        detail.DoModal();
    } else {
        ObsDataDialog detail(LeadingNumber(text), text.GetString(), this);
        detail.DoModal();
    }
}

void InspectDialog::OnRedraw() {
    if (ShowBox(GetSafeHwnd(), u"すべての登録点を確認図へ再登録します。\n\nよろしいですか？", u"確認",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RedrawRegistered(m_indirect);
}

void InspectDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    OnDetail();
}

} // namespace olza::kinobs
