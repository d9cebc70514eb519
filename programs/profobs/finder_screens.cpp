/*
 * Two modal pickers that leave their answer in a member for the caller to read after IDOK. The
 * distance search turns either an added distance or a station with plus into one target distance
 * and hands it to ProfFindNearest; if that finds nothing, the dialog stays open for another try.
 * The observation search lists the rows of ProfObservationRows, where list row n stands for
 * position n + 1, and also offers the position after the last row for a new observation. Both work
 * on the current run in Context().
 */
#include "programs/profobs/finder_screens.h"

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/stations.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/reports_held.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

namespace olza::profobs {

BEGIN_MESSAGE_MAP(DistanceFindDialog, TDialog)
ON_BN_CLICKED(IDC_PROF_FIND_BY_ADDED, OnForm)
ON_BN_CLICKED(IDC_PROF_FIND_BY_STATION, OnForm)
END_MESSAGE_MAP()

DistanceFindDialog::DistanceFindDialog(bool stationForm)
    : TDialog(IDD_PROF_DIST_FIND), m_stationForm(stationForm) {}

BOOL DistanceFindDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_added, IDC_PROF_ADDED, records::kProfNoValue, -99999.9999, 999999.9999, 4, 6);
    // 999999999 is the empty value of this integer field, as kProfNoValue is for the two distance
    // fields; it lies outside the allowed range, so no valid entry can be mistaken for it.
    LinkEdit(m_station, IDC_PROF_STATION, 999999999, -999, 9999, 4);
    LinkEdit(m_plus, IDC_PROF_PLUS, records::kProfNoValue, 0, 999.9999, 4, 3);
    CheckRadioButton(IDC_PROF_FIND_BY_ADDED, IDC_PROF_FIND_BY_STATION,
                     m_stationForm ? IDC_PROF_FIND_BY_STATION : IDC_PROF_FIND_BY_ADDED);
    ShowWindow(SW_SHOWNORMAL);
    OnForm();
    // FALSE because OnForm has already set the focus; TRUE would let the dialog manager move it to
    // the first control.
    return FALSE;
}

// Runs at the start and on each change of the radio buttons. The fields are enabled before the
// focus moves, since a disabled window cannot take it.
void DistanceFindDialog::OnForm() {
    m_stationForm = IsDlgButtonChecked(IDC_PROF_FIND_BY_STATION) == BST_CHECKED;
    m_added.EnableWindow(!m_stationForm);
    m_station.EnableWindow(m_stationForm);
    m_plus.EnableWindow(m_stationForm);
    GotoDlgCtrl(m_stationForm ? static_cast<CWnd*>(&m_station) : &m_added);
}

void DistanceFindDialog::OnOK() {
    ProfObsContext& c = Context();
    double target = 0;
    if (!m_stationForm) {
        if (m_added.IsNull()) {
            TMessageBox(u"追加距離を入力してください。", u"入力エラー", MB_ICONHAND);
            GotoDlgCtrl(&m_added);
            return;
        }
        target = m_added.GetVal();
    } else {
        if (m_station.IsNull()) {
            TMessageBox(u"ステーションを入力してください。", u"入力エラー", MB_ICONHAND);
            GotoDlgCtrl(&m_station);
            return;
        }
        // The station is required, but an empty plus counts as 0, the station itself.
        target = ProfJoinStation(c.pitches, m_station.GetVal(), m_plus.IsNull() ? 0.0 : m_plus.GetVal());
    }
    // The inner block ends busy before a message box can open. m_found is filled only for result
    // 0, the one case that goes on to close the dialog.
    int result = 0;
    {
        formkit::ReportsHeld busy;
        result = ProfFindNearest(c, target, &m_found);
    }
    if (result == 1) {
        TMessageBox(u"観測点が登録されていません。", u"エラー", MB_ICONHAND);
        return;
    }
    if (result == 2) {
        TMessageBox(u"検索できませんでした。", u"エラー", MB_ICONHAND);
        return;
    }
    TDialog::OnOK();
}

BEGIN_MESSAGE_MAP(ObservationFindDialog, TDialog)
ON_NOTIFY(NM_CLICK, IDC_PROF_PICK_LIST, OnTapRow)
ON_NOTIFY(NM_DBLCLK, IDC_PROF_PICK_LIST, OnDoubleTap)
ON_BN_CLICKED(IDC_PROF_FIND_NEW, OnNew)
END_MESSAGE_MAP()

ObservationFindDialog::ObservationFindDialog(int position)
    : TDialog(IDD_PROF_OBS_FIND), m_position(position) {}

BOOL ObservationFindDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    formkit::ReportsHeld busy;
    ProfObsContext& c = Context();
    m_list.SubclassDlgItem(IDC_PROF_PICK_LIST, this);
    m_list.InsertColumn(0, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(70));
    m_list.InsertColumn(1, u"追加距離", LVCFMT_RIGHT, formkit::ColumnWidth(76));
    m_list.InsertColumn(2, u"方法", LVCFMT_CENTER, formkit::ColumnWidth(44));
    m_list.InsertColumn(3, u"種別", LVCFMT_CENTER, formkit::ColumnWidth(54));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const std::vector<ProfObsRow> rows = ProfObservationRows(c);
    // Rows for insertion slots have empty texts but are still added; leaving one out would shift
    // every later row away from its position.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        m_list.InsertItem(row, rows[i].name.c_str());
        m_list.SetItemText(row, 1, rows[i].added.c_str());
        m_list.SetItemText(row, 2, rows[i].method.c_str());
        m_list.SetItemText(row, 3, rows[i].type.c_str());
    }
    // A position past the last row is that of a new observation and has no row to select.
    if (m_position >= 1 && m_position <= m_list.GetItemCount()) {
        m_list.SetItemState(m_position - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(m_position - 1, FALSE);
    }
    // records also holds index 0, which is not listed, so its size is the next new position. The
    // last one allowed is 200: with 200 records the button works, with 201 it is disabled.
    GetDlgItem(IDC_PROF_FIND_NEW)->EnableWindow(static_cast<int>(c.records.size()) < 201);
    WriteCounter();
    return TRUE;
}

// Without a selection the counter shows the new position: with 3 rows, row is 3 and the text reads
// 4 of 3. With the first row selected it reads 1 of 3.
void ObservationFindDialog::WriteCounter() {
    const int count = m_list.GetItemCount();
    const int row = m_list.GetSelectedCount() == 0 ? count : m_list.GetNextItem(-1, LVNI_SELECTED);
    SetDlgItemText(IDC_PROF_FIND_COUNT, format(u"観測[%3d/%3d]", row + 1, count).c_str());
}

void ObservationFindDialog::OnTapRow(NMHDR*, LRESULT* result) {
    *result = 0;
    WriteCounter();
}

// A double tap that leaves no row selected is ignored here, as OnOK would answer it with the
// selection error.
void ObservationFindDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    WriteCounter();
    if (m_list.GetSelectedCount() > 0)
        OnOK();
}

// Ends the dialog directly, because OnOK insists on a selected row. With records 0 to 3 the rows
// are positions 1 to 3, and the new position is 4.
void ObservationFindDialog::OnNew() {
    m_position = static_cast<int>(Context().records.size());
    EndDialog(IDOK);
}

void ObservationFindDialog::OnOK() {
    if (m_list.GetSelectedCount() == 0) {
        TMessageBox(u"観測点を選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    m_position = m_list.GetNextItem(-1, LVNI_SELECTED) + 1;
    EndDialog(IDOK);
}

} // namespace olza::profobs
