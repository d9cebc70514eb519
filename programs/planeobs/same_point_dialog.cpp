/*
 * Lists candidate points in a dialog and passes the chosen row back through the caller's pointer.
 * The candidates are held by reference and the selection by pointer, so both must outlive the
 * dialog. The pointer is also read at the start, to preselect a row.
 */
#include "programs/planeobs/same_point_dialog.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::planeobs {

BEGIN_MESSAGE_MAP(SamePointDialog, TDialog)
ON_NOTIFY(NM_DBLCLK, IDC_SAME_POINT_LIST, OnDoubleTap)
END_MESSAGE_MAP()

SamePointDialog::SamePointDialog(const std::vector<Candidate>& candidates, int* selected)
    : TDialog(IDD_SAME_POINT), m_candidates(candidates), m_selected(selected) {}

BOOL SamePointDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    SoundBeep(54, 0);
    m_list.SubclassDlgItem(IDC_SAME_POINT_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"方法", LVCFMT_LEFT, formkit::ColumnWidth(55));
    m_list.InsertColumn(1, u"No", LVCFMT_RIGHT, formkit::ColumnWidth(60));
    m_list.InsertColumn(2, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(150));
    static const char16_t* const kKinds[5] = {u"多角点", u"境界点", u"突出点", u"現況点", u"後視点"};
    // Rows are inserted in candidate order and not sorted afterwards, so a row number is also the
    // candidate's index. OnOK depends on this.
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        const Candidate& c = m_candidates[i];
        // A type outside the table takes the nearest label: 7 is shown as the fifth.
        int row = m_list.InsertItem(static_cast<int>(i), kKinds[std::clamp(c.type, 0, 4)]);
        m_list.SetItemText(row, 1, format(u"%5d", c.pointNo).c_str());
        m_list.SetItemText(row, 2, PointName(c.pointNo).c_str());
    }
    // An index outside the list, such as −1, leaves no row selected, and OnOK then asks for a
    // choice.
    if (*m_selected >= 0 && *m_selected < static_cast<int>(m_candidates.size())) {
        m_list.SetItemState(*m_selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(*m_selected, FALSE);
    }
    return TRUE;
}

// The caller's index is written only once a row is selected, so it keeps its old value otherwise.
void SamePointDialog::OnOK() {
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    *m_selected = row;
    EndDialog(IDOK);
}

void SamePointDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    OnOK();
}

} // namespace olza::planeobs
