/*
 * Two list dialogs let the user pick a stored station or an observation, or ask for a new one.
 * Both return an index through the caller's pointer, and a new item is the index one past the
 * last. Rows can be sorted and some records get no row, so the index is recovered from the Seq
 * text of a row and not from its place in the list. The observation dialog spreads its entries
 * over six lists, one per face step, and only the shown one takes part in a choice.
 */
#include "programs/planeobs/search_dialogs.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/column_width.h"
#include "programs/planeobs/views_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/cursor.h"

#include <algorithm>

namespace olza::planeobs {

namespace {

// Indexed by face step, which is also the tab number.
constexpr const char16_t* kFaceLabels[6] = {u"1r", u"1L", u"2L", u"2r", u"3r", u"3L"};
constexpr const char16_t* kTypeWords[4] = {u"多角点", u"境界点", u"突出点", u"現況点"};

// Filling a list: instrument processing held, the wait cursor, no redrawing.
class Filling {
public:
    // SetCursor returns the cursor it replaces, which is kept for the destructor to put back.
    explicit Filling(CListCtrl& list) : m_list(list), m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {
        TSLINKProcessEnable(0);
        m_list.SetRedraw(FALSE);
    }
    // Redrawing must be on again before Invalidate, so that the filled list is painted in one go.
    // Being a destructor, this also runs if the fill is left early.
    ~Filling() {
        m_list.SetRedraw(TRUE);
        m_list.Invalidate();
        SetCursor(m_cursor);
        TSLINKProcessEnable(1);
    }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    CListCtrl& m_list;
    HCURSOR m_cursor;
};

// The stored position a row stands for: its "Seq" number less one; -1 without a row.
int SeqOf(const CListCtrl& list, int row) {
    if (row < 0)
        return -1;
    // The text moves with its row when the list is sorted. Padding is skipped and the digits are
    // gathered: "  7" gives 7 and so position 6. A text without digits gives −1, the same as no
    // row.
    const CString text = list.GetItemText(row, 0);
    int n = 0;
    for (char16_t c : std::u16string_view(text.GetString()))
        if (c >= u'0' && c <= u'9')
            n = n * 10 + (c - u'0');
    return n - 1;
}

int SelectedRow(const CListCtrl& list) {
    return list.GetNextItem(-1, LVNI_SELECTED);
}

void Select(CListCtrl& list, int row) {
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

std::u16string Number(int n) {
    return format(u"%5d", n);
}

} // namespace

BEGIN_MESSAGE_MAP(StationSearchDialog, TDialog)
ON_BN_CLICKED(IDC_SEARCH_NEW, OnNew)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_SEARCH_LIST, OnColumn)
ON_NOTIFY(NM_CLICK, IDC_SEARCH_LIST, OnTapRow)
ON_NOTIFY(NM_DBLCLK, IDC_SEARCH_LIST, OnDoubleTap)
END_MESSAGE_MAP()

StationSearchDialog::StationSearchDialog(const WorkRecord& work, int* stationIndex)
    : TDialog(IDD_STATION_SEARCH), m_work(work), m_index(stationIndex) {}

BOOL StationSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    SetDlgItemText(IDC_SEARCH_COUNT, format(u"%3d/%3d", *m_index + 1, m_work.stationCount).c_str());
    m_list.SubclassDlgItem(IDC_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const struct {
        const char16_t* title;
        int format, width;
    } columns[] = {{u"Seq", LVCFMT_LEFT, 35},         {u"器械点No", LVCFMT_RIGHT, 70},
                   {u"器械点名称", LVCFMT_LEFT, 100}, {u"後視点No", LVCFMT_RIGHT, 70},
                   {u"後視点名称", LVCFMT_LEFT, 100}, {u"観測日", LVCFMT_LEFT, 70},
                   {u"開始時刻", LVCFMT_LEFT, 70},    {u"終了時刻", LVCFMT_LEFT, 70}};
    for (int c = 0; c < 8; ++c)
        m_list.InsertColumn(c, columns[c].title, columns[c].format, formkit::ColumnWidth(columns[c].width));
    {
        // The inner block ends the hold on the instrument and the wait cursor as soon as the rows
        // are in.
        Filling filling(m_list);
        for (int i = 0; i < m_work.stationCount; ++i) {
            StationRecord st;
            // An unreadable station gets no row but still uses up its number, so Seq 5 may stand
            // in the fourth row.
            if (m_work.ReadStation(i, &st) != 1)
                continue;
            const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%3d", i + 1).c_str());
            m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
            m_list.SetItemText(row, 1, Number(st.stationPoint).c_str());
            m_list.SetItemText(row, 2, PointName(st.stationPoint).c_str());
            // The backsight comes from the station summary and not from the record just read.
            // Without one, both of its columns stay blank.
            const int backsight = m_work.stations[static_cast<size_t>(i)].backsightPoint;
            if (backsight > 0) {
                m_list.SetItemText(row, 3, Number(backsight).c_str());
                m_list.SetItemText(row, 4, PointName(backsight).c_str());
            }
            // The first three start values are the date and the next three the time. The end array
            // holds a time only, and is shown only when endWritten is set.
            m_list.SetItemText(row, 5,
                               format(u"%02d/%02d/%02d", st.start[0], st.start[1], st.start[2]).c_str());
            m_list.SetItemText(row, 6,
                               format(u"%02d:%02d:%02d", st.start[3], st.start[4], st.start[5]).c_str());
            m_list.SetItemText(row, 7,
                               st.endWritten != 0
                                   ? format(u"%02d:%02d:%02d", st.end[0], st.end[1], st.end[2]).c_str()
                                   : u"--:--:--");
            if (i == *m_index)
                Select(m_list, row);
        }
    }
    if (m_work.stationCount >= kMaxStations)
        GetDlgItem(IDC_SEARCH_NEW)->EnableWindow(FALSE);
    return TRUE;
}

void StationSearchDialog::OnColumn(NMHDR* header, LRESULT* result) {
    *result = 0;
    formkit::SortListByColumn(m_list, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem, &m_directions);
}

void StationSearchDialog::OnTapRow(NMHDR*, LRESULT* result) {
    *result = 0;
    const int seq = SeqOf(m_list, SelectedRow(m_list));
    if (seq >= 0)
        SetDlgItemText(IDC_SEARCH_COUNT, format(u"%3d/%3d", seq + 1, m_work.stationCount).c_str());
}

// A double tap with no row selected is ignored, where the OK button would show the message.
void StationSearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (SelectedRow(m_list) >= 0)
        OnOK();
}

void StationSearchDialog::OnOK() {
    const int seq = SeqOf(m_list, SelectedRow(m_list));
    if (seq < 0) {
        TMessageBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_index = seq;
    EndDialog(1);
}

// With 12 stations the valid indexes are 0 to 11, and this returns 12. The dialog result is the
// same as for OnOK, so the index alone tells the caller that a new station is wanted.
void StationSearchDialog::OnNew() {
    if (m_work.stationCount >= kMaxStations)
        return;
    *m_index = m_work.stationCount;
    EndDialog(1);
}

BEGIN_MESSAGE_MAP(ObsSearchDialog, TDialog)
ON_BN_CLICKED(IDC_SEARCH_NEW, OnNew)
ON_NOTIFY(TCN_SELCHANGE, IDC_OBS_TAB, OnTab)
ON_NOTIFY_RANGE(LVN_COLUMNCLICK, IDC_OBS_LIST0, IDC_OBS_LIST0 + 10, OnColumn)
ON_NOTIFY_RANGE(NM_DBLCLK, IDC_OBS_LIST0, IDC_OBS_LIST0 + 10, OnDoubleTap)
END_MESSAGE_MAP()

ObsSearchDialog::ObsSearchDialog(WorkRecord& work, int* entryIndex)
    : TDialog(IDD_OBS_SEARCH), m_work(work), m_index(entryIndex) {}

BOOL ObsSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    const std::vector<ObsEntry>& entries = m_work.ctx.entries;
    SetDlgItemText(IDC_SEARCH_COUNT, format(u"%3d", static_cast<int>(entries.size())).c_str());
    m_tab.SubclassDlgItem(IDC_OBS_TAB, this);
    for (int f = 0; f < 6; ++f) {
        m_tab.InsertItem(f, kFaceLabels[f]);
        CListCtrl& list = m_lists[static_cast<size_t>(f)];
        // The list ids are two apart: face step 3 has IDC_OBS_LIST0 + 6. The notification ranges
        // therefore reach to + 10, and OnColumn halves the offset.
        list.SubclassDlgItem(IDC_OBS_LIST0 + 2 * f, this);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, u"Seq", LVCFMT_LEFT, formkit::ColumnWidth(35));
        list.InsertColumn(1, u" ", LVCFMT_LEFT, formkit::ColumnWidth(35));
        list.InsertColumn(2, u"方法", LVCFMT_LEFT, formkit::ColumnWidth(55));
        list.InsertColumn(3, u"No  ", LVCFMT_RIGHT, formkit::ColumnWidth(50));
        list.InsertColumn(4, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(100));
    }
    TSLINKProcessEnable(0);
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    for (size_t i = 0; i < entries.size(); ++i) {
        const ObsEntry& e = entries[i];
        // Empty entries get no row, but the numbering still counts them, so Seq less one remains
        // the index into entries.
        if (e.kind == kEntryEmpty)
            continue;
        // A face step outside 0 to 5 goes to the nearest tab, so the entry can still be found.
        CListCtrl& list = m_lists[static_cast<size_t>(std::clamp(e.faceStep, 0, 5))];
        const int row = list.InsertItem(list.GetItemCount(), format(u"%3d", static_cast<int>(i) + 1).c_str());
        list.SetItemData(row, i);
        // The two tests overlap on purpose: an old backsight gets the × mark and is still labelled
        // as a backsight.
        const bool old = e.kind == kKindOldBacksight || e.kind == kKindOldTarget;
        const bool backsight = e.kind == kKindBacksight || e.kind == kKindOldBacksight;
        list.SetItemText(row, 1, old ? u"×" : u"");
        list.SetItemText(row, 2, backsight ? u"後視点" : kTypeWords[std::clamp(e.type, 0, 3)]);
        list.SetItemText(row, 3, Number(e.pointNo).c_str());
        list.SetItemText(row, 4, PointName(e.pointNo).c_str());
        if (static_cast<int>(i) == *m_index)
            Select(list, row);
    }
    SetCursor(cursor);
    TSLINKProcessEnable(1);
    // The dialog opens on the tab of the caller's entry. If the index is out of range, as for a
    // new observation, or points to an empty entry, the current set's tab is used.
    const bool onEntry = *m_index >= 0 && *m_index < static_cast<int>(entries.size()) &&
                         entries[static_cast<size_t>(*m_index)].kind != kEntryEmpty;
    const int start =
        onEntry ? std::clamp(entries[static_cast<size_t>(*m_index)].faceStep, 0, 5) : m_work.currentSet;
    // ShowTab takes the highlight off m_shown first, so this needs a valid tab before the call.
    m_shown = start;
    m_tab.SetCurSel(start);
    ShowTab(start);
    if (static_cast<int>(entries.size()) >= kMaxObservations)
        GetDlgItem(IDC_SEARCH_NEW)->EnableWindow(FALSE);
    return TRUE;
}

// The old highlight goes before the new one is set, so showing the same tab again leaves it
// highlighted.
void ObsSearchDialog::ShowTab(int faceStep) {
    m_tab.HighlightItem(m_shown, FALSE);
    m_shown = faceStep;
    m_tab.HighlightItem(faceStep, TRUE);
    for (int f = 0; f < 6; ++f)
        m_lists[static_cast<size_t>(f)].ShowWindow(f == faceStep ? SW_SHOW : SW_HIDE);
}

void ObsSearchDialog::OnTab(NMHDR*, LRESULT* result) {
    *result = 0;
    // GetCurSel gives −1 when no tab is selected, which becomes the first tab.
    ShowTab(std::clamp(m_tab.GetCurSel(), 0, 5));
}

void ObsSearchDialog::OnColumn(UINT id, NMHDR* header, LRESULT* result) {
    *result = 0;
    // Undoes the spacing of two: an offset of 6 is list 3.
    const size_t f = static_cast<size_t>((id - IDC_OBS_LIST0) / 2);
    if (f < m_lists.size())
        formkit::SortListByColumn(m_lists[f], reinterpret_cast<NMLISTVIEW*>(header)->iSubItem,
                                  &m_directions[f]);
}

void ObsSearchDialog::OnDoubleTap(UINT, NMHDR*, LRESULT* result) {
    *result = 0;
    if (SelectedRow(m_lists[static_cast<size_t>(m_shown)]) >= 0)
        OnOK();
}

// A row selected on a hidden tab does not count; the choice has to be on the tab in view.
void ObsSearchDialog::OnOK() {
    const CListCtrl& list = m_lists[static_cast<size_t>(m_shown)];
    const int seq = SeqOf(list, SelectedRow(list));
    if (seq < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    *m_index = seq;
    EndDialog(1);
}

// A new observation is accepted only on a tab that already has at least one row; on an empty one
// the user gets a message and the dialog stays open.
void ObsSearchDialog::OnNew() {
    if (m_lists[static_cast<size_t>(m_shown)].GetItemCount() == 0) {
        TMessageBox(u"指示された対回は観測されていません。", u"確認", MB_ICONHAND);
        return;
    }
    if (static_cast<int>(m_work.ctx.entries.size()) >= kMaxObservations)
        return;
    *m_index = static_cast<int>(m_work.ctx.entries.size());
    // Integer division brings the tab down to the first of its pair: tabs 0 and 1 give set 0, 2
    // and 3 give 2, 4 and 5 give 4. The caller's work record is changed here, besides the index.
    m_work.currentSet = m_shown / 2 * 2;
    EndDialog(1);
}

} // namespace olza::planeobs
