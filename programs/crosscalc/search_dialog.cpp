/*
 * Fills a list with one row per stored calculation and turns the user's choice back into an entry
 * index. The index is a reference to the caller's variable: it preselects a row at the start and
 * is overwritten by Pick on taps and on OK. Sorting moves rows, so a row's position does not
 * identify its entry; Pick reads the Seq text instead, which was written as index plus one.
 */
#include "programs/crosscalc/search_dialog.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/recalc_view.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/cursor.h"
#include "platform/user/styles.h"

#include <string>

namespace olza::crosscalc {

namespace {

struct Column {
    const char16_t* title;
    int format;
    int width;
};
// The order fixes the column numbers used when filling rows and picking, Seq being 0. The loop
// that inserts the columns counts to 4 by hand.
constexpr Column kColumns[] = {
    {u"Seq", LVCFMT_LEFT, 35},
    {u"交点No", LVCFMT_RIGHT, 60},
    {u"交点名称", LVCFMT_LEFT, 100},
    {u"計算方法", LVCFMT_LEFT, 80},
};

} // namespace

BEGIN_MESSAGE_MAP(CalcSearchDialog, TDialog)
ON_NOTIFY(NM_CLICK, IDC_SEARCH_LIST, OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_SEARCH_LIST, OnListDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_SEARCH_LIST, OnColumnClick)
ON_BN_CLICKED(IDC_SEARCH_NEW, OnNew)
END_MESSAGE_MAP()

CalcSearchDialog::CalcSearchDialog(int& index, const EntryList& entries)
    : TDialog(IDD_SEARCH), m_index(index), m_entries(entries) {}

BOOL CalcSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowLong(m_hWnd, GWL_EXSTYLE, GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    // Undone by the call with 1 at the end, as the wait cursor is by restoring the previous one;
    // an early return in between would skip both.
    TSLINKProcessEnable(0);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The control has to be attached before columns and rows can go in through m_list.
    m_list.SubclassDlgItem(IDC_SEARCH_LIST, this);
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, kColumns[c].title, kColumns[c].format,
                            formkit::ColumnWidth(kColumns[c].width));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    WriteCounter();
    const int n = m_entries.GetEntryCount();
    m_list.SetRedraw(FALSE);
    for (int k = 0; k < n; ++k) {
        // The entry index also goes in as item data, which stays with its row when the list is
        // sorted.
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, k, u"", 0, 0, 0, k);
        m_list.SetItemText(k, 0, format(u"%3d", k + 1).c_str());
        CalcRecord record;
        m_entries.ReadEntry(k, &record);
        int32_t number = 0;
        std::u16string name;
        ShownResult(record, &number, &name);
        // Number 0 shows as a blank cell. The formatted string is a temporary that lives until the
        // call ends, so its pointer holds that long.
        m_list.SetItemText(k, 1, number != 0 ? format(u"%5d", number).c_str() : u"");
        m_list.SetItemText(k, 2, name.c_str());
        m_list.SetItemText(k, 3, MethodName(record.method()));
    }
    m_list.SetRedraw(TRUE);
    // An index outside the list, such as -1, selects no row.
    if (m_index >= 0 && m_index < n)
        m_list.SetItemState(m_index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // At the entry limit a new calculation cannot be chosen from here.
    if (n >= kMaxEntries)
        GetDlgItem(IDC_SEARCH_NEW)->EnableWindow(FALSE);
    SetCursor(previous);
    TSLINKProcessEnable(1);
    return TRUE;
}

void CalcSearchDialog::WriteCounter() {
    // An index of -1 among 12 entries shows as [  0/ 12].
    SetDlgItemText(IDC_SEARCH_COUNT, format(u"[%3d/%3d]", m_index + 1, m_entries.GetEntryCount()).c_str());
}

bool CalcSearchDialog::Pick() {
    // The selection mark is kept apart from the selection itself, so a mark alone does not prove
    // that a row is selected.
    if (m_list.GetSelectedCount() == 0)
        return false;
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return false;
    std::u16string seq = m_list.GetItemText(row, 0).GetString();
    if (seq.size() > 4)
        seq.resize(4);
    // _wtoi skips the padding of the Seq text: "  7" becomes 7, which is index 6.
    m_index = _wtoi(seq.c_str()) - 1;
    WriteCounter();
    return true;
}

void CalcSearchDialog::OnListClick(NMHDR*, LRESULT* result) {
    *result = 0;
    Pick();
}

void CalcSearchDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // A double tap that hits no selected row leaves the dialog open.
    if (Pick())
        EndDialog(IDOK);
}

void CalcSearchDialog::OnOK() {
    if (Pick()) {
        EndDialog(IDOK);
        return;
    }
    // Reached without a pick; the dialog stays open after the message so that a row can still be
    // chosen.
    TMessageBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
}

void CalcSearchDialog::OnColumnClick(NMHDR* notify, LRESULT* result) {
    // The sort state is passed by address so that it carries over from one header tap to the next.
    formkit::ListColumnClickWait(m_hWnd, reinterpret_cast<NMLISTVIEW*>(notify), result, &m_sort);
}

void CalcSearchDialog::OnNew() {
    EndDialog(kSearchNew);
}

} // namespace olza::crosscalc
