/*
 * Asks whether the accuracy check should run, gathers its input from the work record and the
 * settings, and lays the result out in five lists behind tabs. The table opens empty; a timer then
 * runs Compute, which replaces input, result and list rows together, and a change of tolerances
 * takes the same path. Lists, trackers and row counts share one index, 0 for all points and 1 +
 * type for a point type, so the shown tab selects among them all. The moves to re-measure a set or
 * go to a point end the dialog with a control id, which tells the caller what to do next.
 */
#include "programs/planeobs/accuracy_dialogs.h"

#include "programs/planeobs/display_texts.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/station_entries.h"

#include "libs/formkit/column_width.h"
#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"

#include <cmath>
#include <string>

namespace olza::planeobs {

namespace {

constexpr UINT_PTR kComputeTimer = 1;
constexpr const char16_t* kNoValue = u"---";
constexpr const char16_t* kNoAngle = u" ------- ";

// Mark::None falls to the default and leaves the cell empty, which keeps an unmarked row distinct
// from an incomplete one.
const char16_t* MarkText(Mark m) {
    switch (m) {
    case Mark::Passed:
        return u"○";
    case Mark::Failed:
        return u"×";
    case Mark::Incomplete:
        return u"？";
    default:
        return u"";
    }
}

} // namespace

// Each button ends the dialog with its own control id. The class overrides OnCancel with an empty
// body, so a cancel command leaves the question open.
BEGIN_MESSAGE_MAP(AccuracyAskDialog, TDialog)
ON_BN_CLICKED(IDC_ACCURACY_DO, OnDo)
ON_BN_CLICKED(IDC_ACCURACY_SKIP, OnSkip)
ON_BN_CLICKED(IDC_ACCURACY_BACK, OnBack)
END_MESSAGE_MAP()

AccuracyAskDialog::AccuracyAskDialog() : TDialog(IDD_ACCURACY_ASK) {}

BOOL AccuracyAskDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SoundBeep(45, 0);
    return TRUE;
}

void AccuracyAskDialog::OnDo() {
    EndDialog(IDC_ACCURACY_DO);
}

void AccuracyAskDialog::OnSkip() {
    EndDialog(IDC_ACCURACY_SKIP);
}

void AccuracyAskDialog::OnBack() {
    EndDialog(IDC_ACCURACY_BACK);
}

// The settings are read on every call, so a later Compute works with values stored in the
// meantime.
CheckInput AccuracyInputOf(const WorkRecord& work) {
    CheckInput in;
    in.entries = ReadStationEntries(work);
    for (size_t t = 0; t < 4; ++t)
        in.counts[t] = work.ctx.conditions.types[t];
    in.currentSet = work.currentSet;
    in.verticalZeroMode = work.ctx.verticalZeroMode;
    in.angleRounding = GetIntJkn(u"AngHoho");
    // The key order must match the inner index of CheckInput::tolerances; ShowSummary relies on
    // index 3 being the 定数 tolerance. The type digit completes the key: type 1 with k = 2 reads
    // "KyoriSa1".
    static const char16_t* const kKeys[4] = {u"KansokuSa", u"BaikakuSa", u"KyoriSa", u"JyosuSa"};
    // The tolerances of 現況点 are not edited and count as 0.
    for (size_t t = 0; t < 3; ++t)
        for (size_t k = 0; k < 4; ++k)
            in.tolerances[t][k] = GetIntJkn((std::u16string(kKeys[k]) + char16_t(u'0' + t)).c_str());
    return in;
}

BEGIN_MESSAGE_MAP(AccuracyCheckDialog, TDialog)
ON_WM_TIMER()
ON_NOTIFY(TCN_SELCHANGE, IDC_ACCURACY_TAB, OnTabChange)
ON_BN_CLICKED(IDC_REMEASURE1, OnRemeasure1)
ON_BN_CLICKED(IDC_REMEASURE2, OnRemeasure2)
ON_BN_CLICKED(IDC_REMEASURE3, OnRemeasure3)
ON_BN_CLICKED(IDC_CHANGE_LIMITS, OnChangeLimits)
ON_BN_CLICKED(IDC_TO_SELECTED, OnToSelected)
ON_NOTIFY_RANGE(NM_DBLCLK, IDC_ACCURACY_LIST0, IDC_ACCURACY_LIST0 + 4, OnListDoubleTap)
END_MESSAGE_MAP()

AccuracyCheckDialog::AccuracyCheckDialog(WorkRecord& work, int* slot)
    : TDialog(IDD_ACCURACY_CHECK), m_work(work), m_slot(slot) {}

BOOL AccuracyCheckDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    m_tab.SubclassDlgItem(IDC_ACCURACY_TAB, this);
    // Tab t shows list t, so the captions after the first follow the type numbers: tab 2 is type
    // 1.
    static const char16_t* const kTabs[5] = {u"全部", u"多角", u"境界", u"突出", u"現況"};
    for (int t = 0; t < 5; ++t)
        m_tab.InsertItem(t, kTabs[t]);
    static const struct {
        const char16_t* title;
        int format, width;
    } kColumns[] = {{u"Chk", LVCFMT_LEFT, 35},     {u"No", LVCFMT_RIGHT, 50},
                    {u"名称", LVCFMT_LEFT, 100},   {u"観測差", LVCFMT_RIGHT, 55},
                    {u"倍角差", LVCFMT_RIGHT, 55}, {u"距離差", LVCFMT_RIGHT, 55},
                    {u"定数", LVCFMT_RIGHT, 80},   {u"１対回", LVCFMT_LEFT, 63},
                    {u"２対回", LVCFMT_LEFT, 63},  {u"３対回", LVCFMT_LEFT, 63}};
    // The list controls need consecutive ids from IDC_ACCURACY_LIST0, as does the double-tap range
    // in the message map.
    for (size_t l = 0; l < m_lists.size(); ++l) {
        m_lists[l].SubclassDlgItem(IDC_ACCURACY_LIST0 + static_cast<int>(l), this);
        m_lists[l].SetExtendedStyle(LVS_EX_FULLROWSELECT);
        for (int c = 0; c < 10; ++c)
            m_lists[l].InsertColumn(c, kColumns[c].title, kColumns[c].format,
                                    formkit::ColumnWidth(kColumns[c].width));
    }
    // A set can be re-measured once it has been reached and not yet repeated. With currentSet 2
    // the first two buttons can be enabled, the third cannot.
    const int set = m_work.currentSet;
    GetDlgItem(IDC_REMEASURE1)->EnableWindow(!m_work.remeasured[0]);
    GetDlgItem(IDC_REMEASURE2)->EnableWindow(!m_work.remeasured[1] && set >= 2);
    GetDlgItem(IDC_REMEASURE3)->EnableWindow(!m_work.remeasured[2] && set >= 4);
    m_shown = 0;
    m_tab.SetCurSel(0);
    m_tab.HighlightItem(0, TRUE);
    // No result exists yet: the default trackers hold point 0, so the summary shows dashes until
    // Compute has run.
    ShowTab(0);
    // Computing from the timer instead of here lets the dialog appear before the work starts.
    SetTimer(kComputeTimer, 60, nullptr);
    return TRUE;
}

void AccuracyCheckDialog::OnOK() {
    EndDialog(1);
}

void AccuracyCheckDialog::OnCancel() {
    EndDialog(2);
}

void AccuracyCheckDialog::OnTimer(UINT_PTR id) {
    if (id != kComputeTimer)
        return;
    // A window timer repeats until killed. It is stopped before Compute because the message box
    // there keeps dispatching messages, and another tick would enter Compute again.
    KillTimer(kComputeTimer);
    Compute();
}

// Appends at the end, so a list keeps the order of the result rows. Empty optionals become dashes.
// OnToSelected reads the point number back from column 1, so that column must keep holding it.
void AccuracyCheckDialog::AddRow(size_t list, const CheckRow& row) {
    CListCtrl& l = m_lists[list];
    const int at = l.GetItemCount();
    l.InsertItem(at, MarkText(row.mark));
    l.SetItemText(at, 1, format(u"%5d", row.pointNo).c_str());
    l.SetItemText(at, 2, PointName(row.pointNo).c_str());
    l.SetItemText(at, 3, row.observed ? format(u"%3d", *row.observed).c_str() : kNoValue);
    l.SetItemText(at, 4, row.doubleAngle ? format(u"%3d", *row.doubleAngle).c_str() : kNoValue);
    l.SetItemText(at, 5, row.distanceMm ? format(u"%3d", *row.distanceMm).c_str() : kNoValue);
    l.SetItemText(at, 6, row.indexSum ? AngleText(*row.indexSum).c_str() : kNoAngle);
    // A single set has no reduced double angle, so it shows its difference alone. With two sets,
    // differences 3 and 5 and reduced double angles 10 and 12, the cells read 3/10, 5/12 and
    // ---/---, apart from padding.
    for (int k = 0; k < 3; ++k) {
        std::u16string text = u"---/---";
        if (k < row.sets && row.sets == 1)
            text = format(u"%3d/---", row.setDifference[0]);
        else if (k < row.sets)
            text = format(u"%3d/%3d", row.setDifference[static_cast<size_t>(k)],
                          row.reducedDoubleAngle[static_cast<size_t>(k)].value_or(0));
        l.SetItemText(at, 7 + k, text.c_str());
    }
}

void AccuracyCheckDialog::Compute() {
    SetWindowText(u"精度検査中です.....");
    BeginWaitCursor();
    for (CListCtrl& l : m_lists) {
        // Compute runs again after a tolerance change, so the old rows must go first. Redrawing
        // stays off while the lists are refilled.
        l.SetRedraw(FALSE);
        l.DeleteAllItems();
    }
    m_input = AccuracyInputOf(m_work);
    m_result = RunAccuracyCheck(m_input);
    // Without a backsight there are no directions to compare; the dialog ends with 2, the same
    // result as OnCancel.
    if (m_result.noBacksight) {
        TMessageBox(u"後視点データが不足している為、\n精度検査が行えません。", u"計算エラー", MB_ICONHAND);
        EndWaitCursor();
        EndDialog(2);
        return;
    }
    // List 0 takes every row. The backsight is repeated in each type list that has at least two
    // rows, and a target of type 1 goes to list 2. A type list holding nothing but the backsight
    // stays empty.
    for (const CheckRow& row : m_result.rows) {
        AddRow(0, row);
        for (size_t t = 1; t < 5; ++t)
            if ((row.backsight || static_cast<size_t>(row.type) + 1 == t) && m_result.rowCounts[t] >= 2)
                AddRow(t, row);
    }
    // The trackers have just been replaced without a tab change, so the summary must be refreshed
    // here.
    ShowSummary();
    const int set = m_work.currentSet;
    // The title ends at face step currentSet + 1: step 1 is 1L, step 3 is 2r and step 5 is 3L.
    SetWindowText(set == 0 ? u"精度検査(1r～1l)" : set == 2 ? u"精度検査(1r～2r)" : u"精度検査(1r～3l)");
    for (CListCtrl& l : m_lists) {
        // The differences and the constant beside the point as far as the screen's width
        // allows; the name takes what they leave.
        formkit::FitColumnsToTexts(l.GetSafeHwnd(), 2);
        l.SetRedraw(TRUE);
    }
    EndWaitCursor();
}

// The old highlight is cleared through m_shown before that is overwritten; ShowSummary then reads
// the new value to pick its tracker.
void AccuracyCheckDialog::ShowTab(int tab) {
    m_tab.HighlightItem(m_shown, FALSE);
    m_shown = tab;
    m_tab.HighlightItem(tab, TRUE);
    for (size_t l = 0; l < m_lists.size(); ++l)
        m_lists[l].ShowWindow(static_cast<int>(l) == tab ? SW_SHOW : SW_HIDE);
    ShowSummary();
}

void AccuracyCheckDialog::ShowSummary() {
    const IndexTracker& t = m_result.trackers[static_cast<size_t>(m_shown)];
    // Cleared first, so the mark stays blank on the paths that set none: no index sums, the list
    // of all points, or a tolerance of 0.
    SetDlgItemText(IDC_INDEX_MARK, u"");
    if (t.smallestPoint == 0) {
        SetDlgItemText(IDC_INDEX_MAX_NO, u"-----");
        SetDlgItemText(IDC_INDEX_MIN_NO, u"-----");
        for (int id : {IDC_INDEX_MAX, IDC_INDEX_MIN, IDC_INDEX_DIFF})
            SetDlgItemText(id, kNoAngle);
        return;
    }
    const double difference = t.largest - t.smallest;
    SetDlgItemText(IDC_INDEX_MAX_NO, format(u"%5d", t.largestPoint).c_str());
    SetDlgItemText(IDC_INDEX_MIN_NO, format(u"%5d", t.smallestPoint).c_str());
    SetDlgItemText(IDC_INDEX_MAX, AngleText(t.largest).c_str());
    SetDlgItemText(IDC_INDEX_MIN, AngleText(t.smallest).c_str());
    SetDlgItemText(IDC_INDEX_DIFF, AngleText(difference).c_str());
    // The list of all points mixes types with different tolerances, so only a type tab is judged.
    // Tab 1 uses the tolerances of type 0.
    if (m_shown > 0) {
        const int tolerance = m_input.tolerances[static_cast<size_t>(m_shown - 1)][3];
        // Calc_raddeg converts in place, so it gets a copy. A difference of 0.0001 rad is about
        // 0.00573 degrees or 20.6 seconds, which passes a tolerance of 21 and fails one of 20.
        double seconds = difference;
        Calc_raddeg(&seconds);
        if (tolerance > 0)
            SetDlgItemText(IDC_INDEX_MARK, std::fabs(seconds * 3600) <= tolerance ? u"○" : u"×");
    }
}

void AccuracyCheckDialog::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // GetCurSel gives -1 when no tab is selected; the list of all points is shown then.
    ShowTab(std::max(0, m_tab.GetCurSel()));
}

// set counts from 0. The three button ids must be consecutive, because the dialog result is
// computed from the first; declining leaves the table open.
void AccuracyCheckDialog::Remeasure(int set) {
    static const char16_t* const kAsk[3] = {u"１対回目の再測を開始します。\nよろしいですか？",
                                            u"２対回目の再測を開始します。\nよろしいですか？",
                                            u"３対回目の再測を開始します。\nよろしいですか？"};
    if (TMessageBox(kAsk[set], u"確認", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        EndDialog(IDC_REMEASURE1 + set);
}

void AccuracyCheckDialog::OnRemeasure1() {
    Remeasure(0);
}

void AccuracyCheckDialog::OnRemeasure2() {
    Remeasure(1);
}

void AccuracyCheckDialog::OnRemeasure3() {
    Remeasure(2);
}

void AccuracyCheckDialog::OnChangeLimits() {
    ObsConditionsDialog dialog(m_work);
    // Only a confirmed change starts a new computation, through the same timer as on opening.
    if (dialog.DoModal() == 1)
        SetTimer(kComputeTimer, 60, nullptr);
}

void AccuracyCheckDialog::OnToSelected() {
    CListCtrl& list = m_lists[static_cast<size_t>(m_shown)];
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    // The cell was padded to five places, so only digits are taken: "   12" gives 12.
    std::u16string text = list.GetItemText(row, 1).GetString();
    int number = 0;
    for (char16_t ch : text)
        if (ch >= u'0' && ch <= u'9')
            number = number * 10 + (ch - u'0');
    // The last face-step-0 entry of the point: a backsight anywhere, a target of the tab's type.
    int found = 0;
    const std::vector<ObsEntry>& entries = m_work.ctx.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ObsEntry& e = entries[i];
        if (e.faceStep != 0 || e.pointNo != number)
            continue;
        // Tab 2 accepts targets of type 1 only, while tab 0 accepts any type. The loop runs on
        // after a match, so a later entry replaces an earlier one.
        if (e.kind == kKindBacksight || (e.kind == kKindTarget && (m_shown == 0 || e.type == m_shown - 1)))
            found = static_cast<int>(i);
    }
    *m_slot = found;
    // The slot is written on this path alone; with any other result the caller's value is
    // untouched.
    EndDialog(IDC_TO_SELECTED);
}

void AccuracyCheckDialog::OnListDoubleTap(UINT, NMHDR*, LRESULT* result) {
    *result = 0;
    // Works on the list's selection, not on the notification's row, so both ways of going to a
    // point behave alike.
    OnToSelected();
}

} // namespace olza::planeobs
