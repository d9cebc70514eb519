/*
 * Lets the surveyor pick a check point and a face, or ask for a new point, and passes the choice
 * back through the two pointers given to the constructor. The variables behind them belong to the
 * caller and must outlive the dialog; they change only when a choice is made. Both tabs share one
 * list, so changing the tab moves the highlight and leaves the rows alone.
 */
#include "programs/fixobs/search_dialog.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <algorithm>

namespace olza::fixobs {

BEGIN_MESSAGE_MAP(SearchDialog, TDialog)
ON_BN_CLICKED(IDC_FIX_SEARCH_NEW, OnNew)
ON_NOTIFY(TCN_SELCHANGE, IDC_FIX_SEARCH_TAB, OnTab)
ON_NOTIFY(NM_DBLCLK, IDC_FIX_SEARCH_LIST, OnDoubleTap)
END_MESSAGE_MAP()

SearchDialog::SearchDialog(CWnd* parent, int* index, int* face)
    : TDialog(IDD_FIX_SEARCH, parent), m_index(index), m_face(face) {}

BOOL SearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the whole work area, as the screen it opens from.
    ShowWindow(SW_SHOWNORMAL);
    FixState& s = State();
    const formkit::ReportsHeld held;
    m_tab.SubclassDlgItem(IDC_FIX_SEARCH_TAB, this);
    m_tab.InsertItem(0, u"正側");
    if (s.cond.faceCount == 2)
        m_tab.InsertItem(1, u"反側");
    // The incoming face may have no tab here: face 1 with a single tab is clamped to 0.
    const int tab = std::clamp(*m_face, 0, m_tab.GetItemCount() - 1);
    m_tab.SetCurSel(tab);
    m_tab.FitToRow();
    Highlight(tab);
    m_list.SubclassDlgItem(IDC_FIX_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"Seq", LVCFMT_LEFT, formkit::ColumnWidth(35));
    m_list.InsertColumn(1, u"No  ", LVCFMT_RIGHT, formkit::ColumnWidth(50));
    m_list.InsertColumn(2, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(120));
    const int count = FixPointCount(s);
    // Each index entry gets a row, with none left out, so the row number is the point index that
    // OnOK gives back.
    for (int i = 0; i < count; ++i) {
        FixIndexEntry e;
        FixGetIndexEntry(s, i, &e);
        std::u16string name;
        FixPointName(e.pointNo, &name);
        FixTrimRight(&name);
        const int row = m_list.InsertItem(i, format(u"%3d", i + 1).c_str());
        m_list.SetItemText(row, 1, format(u"%5d", e.pointNo).c_str());
        m_list.SetItemText(row, 2, name.c_str());
    }
    // An index equal to the count stands for a new point and has no row, so nothing is selected
    // then.
    if (*m_index >= 0 && *m_index < count) {
        m_list.SetItemState(*m_index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(*m_index, FALSE);
    }
    SetDlgItemText(IDC_FIX_POSITION, format(u"登録点数：%3d", count).c_str());
    // With the work record full, a new point would get an index past the last one allowed.
    if (count > records::kFixMaxPoints - 1)
        GetDlgItem(IDC_FIX_SEARCH_NEW)->EnableWindow(FALSE);
    return TRUE;
}

// m_shown remembers the highlighted tab so that its highlight can be taken off first; it must
// change only here.
void SearchDialog::Highlight(int tab) {
    m_tab.HighlightItem(m_shown, FALSE);
    m_shown = tab;
    m_tab.HighlightItem(tab, TRUE);
}

void SearchDialog::OnTab(NMHDR*, LRESULT* result) {
    *result = 0;
    // No current tab is reported as -1, which is taken as the first tab.
    Highlight(std::max(m_tab.GetCurSel(), 0));
}

void SearchDialog::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

void SearchDialog::OnOK() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    *m_index = row;
    *m_face = std::max(m_tab.GetCurSel(), 0);
    EndDialog(1);
}

// Gives back the index one past the last point, on face 0. The result is 1 as with OnOK, so the
// caller tells a new point by its index equalling the point count.
void SearchDialog::OnNew() {
    *m_index = FixPointCount(State());
    *m_face = 0;
    EndDialog(1);
}

} // namespace olza::fixobs
