/*
 * Lists the stored observations and returns the chosen slot through the caller's pointer.
 * OnInitDialog fills one row per slot; OK, a double tap or the new-entry button writes *m_slot and
 * ends with 1. The caller loads the slot only on that result, so *m_slot is left unchanged until a
 * choice is final.
 */
#include "programs/coordgrab/search_dialog.h"

#include "programs/coordgrab/coordgrab_resource.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::coordgrab {

namespace {

const char16_t* ModeText(int mode) {
    switch (mode) {
    case records::kGrabModeXYZ:
        return u"XYZ";
    case records::kGrabModeXY:
        return u"XY";
    case records::kGrabModeZ:
        return u"Z";
    default:
        return u"???";
    }
}

} // namespace

BEGIN_MESSAGE_MAP(SearchDialog, GrabScreen)
ON_BN_CLICKED(IDC_GRAB_SEARCH_NEW, OnNew)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_GRAB_SEARCH_LIST, OnColumn)
ON_NOTIFY(NM_CLICK, IDC_GRAB_SEARCH_LIST, OnTapRow)
ON_NOTIFY(NM_DBLCLK, IDC_GRAB_SEARCH_LIST, OnDoubleTap)
END_MESSAGE_MAP()

SearchDialog::SearchDialog(const GrabWork& work, int* slot)
    : GrabScreen(IDD_GRAB_SEARCH), m_work(work), m_slot(slot) {}

BOOL SearchDialog::OnInitDialog() {
    GrabScreen::OnInitDialog();
    // Over the whole work area, as the screen it opens from.
    ShowWindow(SW_SHOWNORMAL);
    formkit::ReportsHeld held;
    m_list.SubclassDlgItem(IDC_GRAB_SEARCH_LIST, this);
    const struct {
        const char16_t* title;
        int format, width;
    } columns[] = {{u"Seq", LVCFMT_LEFT, 45},
                   {u"No", LVCFMT_RIGHT, 50},
                   {u"名称", LVCFMT_LEFT, 130},
                   {u"登録", LVCFMT_CENTER, 50}};
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, columns[c].title, columns[c].format, formkit::ColumnWidth(columns[c].width));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    SetText(IDC_GRAB_POSITION, format(u"%3d/%3d", *m_slot + 1, m_work.count()));
    m_list.DeleteAllItems();
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < m_work.count(); ++i) {
        const GrabSlot s = m_work.slot(i);
        const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%3d", i + 1).c_str());
        // Sorting by a column changes row numbers, so the slot index travels with the row as its
        // item data.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        m_list.SetItemText(row, 1, format(u"%5d", s.pointNo).c_str());
        m_list.SetItemText(row, 2, ListName(s.pointNo).c_str());
        m_list.SetItemText(row, 3, ModeText(s.recordMode));
    }
    m_list.SetRedraw(TRUE);
    // Rows are still in slot order here, so the slot index serves as the row number. A slot not
    // yet stored equals the row count and selects nothing.
    if (*m_slot >= 0 && *m_slot < m_list.GetItemCount()) {
        m_list.SetItemState(*m_slot, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(*m_slot, FALSE);
    }
    // With the table full at 900 observations, slots 0 to 899 are taken and a new entry would have
    // no slot.
    if (m_work.count() > records::kGrabMaxObservations - 1)
        Enable(IDC_GRAB_SEARCH_NEW, false);
    return TRUE;
}

// A selected row is required, but the selection mark decides which row is taken when there is one.
// With nothing selected the dialog stays open.
void SearchDialog::OnOK() {
    int row = formkit::ListSelectedRow(m_list);
    if (row >= 0 && m_list.GetSelectionMark() >= 0)
        row = m_list.GetSelectionMark();
    if (row < 0) {
        Box(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_slot = formkit::ListSeqOfRow(m_list, row);
    EndDialog(1);
}

// The stored slots run from 0 to count - 1, so the count is the first free one: with 12 stored,
// slot 12 is returned.
void SearchDialog::OnNew() {
    *m_slot = m_work.count();
    EndDialog(1);
}

void SearchDialog::OnColumn(NMHDR* header, LRESULT* result) {
    *result = 0;
    formkit::SortListByColumn(m_list, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem, &m_sortState);
}

// A single tap only updates the position text; the caller's slot stays as it was until the choice
// is confirmed.
void SearchDialog::OnTapRow(NMHDR*, LRESULT* result) {
    *result = 0;
    const int mark = m_list.GetSelectionMark();
    if (mark >= 0)
        SetText(IDC_GRAB_POSITION,
                format(u"%3d/%3d", formkit::ListSeqOfRow(m_list, mark) + 1, m_work.count()));
}

void SearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = formkit::ListSelectedRow(m_list);
    // A double tap with no row selected must not close the dialog.
    if (row < 0)
        return;
    *m_slot = formkit::ListSeqOfRow(m_list, row);
    EndDialog(1);
}

} // namespace olza::coordgrab
