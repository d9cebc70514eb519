/*
 * Lists the stored sides and returns the chosen one through an index that the caller owns. The
 * rows are filled once on opening, and sorting then moves them, so a row's place does not tell
 * which side it shows. The tap, double tap and OK handlers therefore all ask SelectedSide, which
 * reads the Seq text. A single tap already writes the index, so the caller must check the dialog's
 * result before using it.
 */
#include "programs/boundobs/search_dialog.h"

#include "programs/boundobs/boundobs_resource.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/styles.h"

#include <cstdlib>
#include <string>

namespace olza::boundobs {

namespace {

// A method value outside the four known ones gives an empty cell.
const char16_t* MethodText(int method) {
    switch (method) {
    case records::kSideTwoSides:
        return u"２辺夾角";
    case records::kSideDirect:
        return u"直接観測";
    case records::kSideEccentric:
        return u"相互偏心";
    case records::kSideTape:
        return u"テープ　";
    default:
        return u"";
    }
}

} // namespace

BEGIN_MESSAGE_MAP(SideSearchDialog, TDialog)
ON_NOTIFY(NM_CLICK, IDC_BOUND_SEARCH_LIST, OnTapRow)
ON_NOTIFY(NM_DBLCLK, IDC_BOUND_SEARCH_LIST, OnDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_BOUND_SEARCH_LIST, OnColumn)
END_MESSAGE_MAP()

SideSearchDialog::SideSearchDialog(const BoundWork& work, int* index)
    : TDialog(IDD_BOUND_SEARCH), m_work(work), m_index(index) {}

BOOL SideSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowLong(m_hWnd, GWL_EXSTYLE, GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOW);
    formkit::ReportsHeld held;
    m_list.SubclassDlgItem(IDC_BOUND_SEARCH_LIST, this);
    const struct {
        const char16_t* title;
        int format, width;
    } columns[] = {{u"Seq", LVCFMT_LEFT, 35},       {u"Ａ点No", LVCFMT_RIGHT, 60},
                   {u"Ａ点名称", LVCFMT_LEFT, 100}, {u"Ｂ点No", LVCFMT_RIGHT, 60},
                   {u"Ｂ点名称", LVCFMT_LEFT, 100}, {u"観測方法", LVCFMT_LEFT, 70}};
    for (int c = 0; c < 6; ++c)
        m_list.InsertColumn(c, columns[c].title, columns[c].format, formkit::ColumnWidth(columns[c].width));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    ShowPosition(*m_index);
    // Redrawing is off during the fill, so the list is not repainted for each row and cell.
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < m_work.count(); ++i) {
        const SideEntry& e = m_work.entry(i);
        std::u16string a, b;
        BoundWork::PointName(e.pointA, &a);
        BoundWork::PointName(e.pointB, &b);
        // Seq counts from 1 and is the key that SelectedSide turns back into an index, so the two
        // must change together.
        const int row = m_list.InsertItem(i, format(u"%3d", i + 1).c_str());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        m_list.SetItemText(row, 1, format(u"%5d", e.pointA).c_str());
        m_list.SetItemText(row, 2, a.c_str());
        m_list.SetItemText(row, 3, format(u"%5d", e.pointB).c_str());
        m_list.SetItemText(row, 4, b.c_str());
        m_list.SetItemText(row, 5, MethodText(e.method));
    }
    m_list.SetRedraw(TRUE);
    // The index may lie outside the table: 5 with 5 stored sides is the place of a new one. No row
    // is selected then.
    if (*m_index >= 0 && *m_index < m_work.count())
        m_list.SetItemState(*m_index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

// Takes an index from 0 and shows it from 1: side 2 of 12 reads as 3/12, padded with blanks.
void SideSearchDialog::ShowPosition(int side) {
    SetDlgItemText(IDC_BOUND_SEARCH_POSITION, format(u"%3d/%3d", side + 1, m_work.count()).c_str());
}

int SideSearchDialog::SelectedSide() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0)
        return -1;
    // The side is the row's Seq number, whatever order the list is sorted in.
    const std::u16string seq = formkit::ListItemText(m_list.GetSafeHwnd(), row, 0).substr(0, 4);
    // atoi skips the leading blanks, so the text for 7 gives index 6. Text without a number gives
    // 0 and thus -1, which the callers treat as no selection.
    return std::atoi(std::string(seq.begin(), seq.end()).c_str()) - 1;
}

void SideSearchDialog::OnTapRow(NMHDR*, LRESULT* result) {
    *result = 0;
    // Without a selected row, the index and the position display stay as they are.
    const int side = SelectedSide();
    if (side < 0)
        return;
    *m_index = side;
    ShowPosition(side);
}

void SideSearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    const int side = SelectedSide();
    if (side < 0)
        return;
    *m_index = side;
    // IDOK is 1, the result that the menu tests for.
    EndDialog(IDOK);
}

// Keeps the dialog open until a row is selected, so a result of IDOK comes with an index taken
// from the list.
void SideSearchDialog::OnOK() {
    const int side = SelectedSide();
    if (side < 0) {
        TMessageBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_index = side;
    EndDialog(IDOK);
}

void SideSearchDialog::OnColumn(NMHDR* header, LRESULT* result) {
    *result = 0;
    // The notification header is the first member of NMLISTVIEW, which makes the cast valid for
    // LVN_COLUMNCLICK; iSubItem is the tapped column. The sort state is a member so that it lasts
    // from one tap to the next.
    formkit::SortListByColumn(m_list.GetSafeHwnd(), reinterpret_cast<NMLISTVIEW*>(header)->iSubItem,
                              &m_sortState);
}

} // namespace olza::boundobs
