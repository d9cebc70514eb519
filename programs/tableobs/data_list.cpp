/*
 * Gives the data lists their common behaviour; a derived list supplies its columns, rows and
 * count. Show and Close bracket the time a list is up, holding the instrument commands between
 * them, with m_up making sure they are taken and given back once. Refill rebuilds the rows from
 * the store and arms the map picks, which activation of the list or of its information window arms
 * again.
 */
#include "programs/tableobs/data_list.h"

#include "programs/tableobs/tableobs_resource.h"

#include "common/cad_contract.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/write_error_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace olza::tableobs {

// Each column is sized by a sample text: width 6 gives "OOOOOO".
void AddListColumns(HWND list, std::span<const ListColumn> columns) {
    for (size_t i = 0; i < columns.size(); ++i)
        formkit::AddListColumn(list, static_cast<int>(i), columns[i].align,
                               std::u16string(columns[i].width, u'O'), columns[i].title);
}

BEGIN_MESSAGE_MAP(DataList, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

DataList::DataList(UINT templateId, CWnd* main, int pickMask)
    : TDialog(templateId, main), m_main(main), m_pickMask(pickMask) {}

BOOL DataList::OnInitDialog() {
    TDialog::OnInitDialog();
    // Must be set before AddColumns, which derived lists use to add to m_list.
    m_list = ::GetDlgItem(m_hWnd, IDC_TABLE_LIST);
    ::SendMessage(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    AddColumns();
    return TRUE;
}

void DataList::Refill() {
    {
        // Lives to the end of the inner block, so it covers the filling, the label and the picks
        // but not the repaint request after it.
        formkit::ReportsHeld held;
        m_rows = 0;
        // Numbering restarts, so rows appended without data of their own again carry 0, 1, 2 in
        // the order they were added.
        m_nextData = 0;
        ::SendMessage(m_list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(m_list, LVM_DELETEALLITEMS, 0, 0);
        // Runs with redrawing off, so the list is not painted for each row; the InvalidateRect at
        // the end then paints it once.
        FillRows();
        ::SendMessage(m_list, WM_SETREDRAW, TRUE, 0);
        ShowCount();
        RegisterPicks();
    }
    ::InvalidateRect(m_list, nullptr, TRUE);
}

void DataList::Show() {
    // A second Show on a list already up must not hold the commands again, since Close gives them
    // back once.
    if (!m_up)
        TSLINKCommandEnable(0);
    m_up = true;
    ShowWindow(SW_SHOWMAXIMIZED);
}

void DataList::Close() {
    // A list that takes no picks leaves the map's event window and selection to others.
    if (m_pickMask != 0) {
        MapWin_EvtWnd(nullptr);
        MapWin_ClrSelId();
    }
    HideInfo();
    ShowWindow(SW_HIDE);
    if (m_up)
        TSLINKCommandEnable(1);
    m_up = false;
}

void DataList::RegisterPicks() {
    if (m_pickMask == 0)
        return;
    MapWin_EvtWnd(this);
    MapWin_SetPicEvt(kCadPick, 0, 1, m_pickMask);
}

void DataList::ShowCount() {
    // Counts the store's records and not the rows, so the two can differ if reading stopped early.
    SetDlgItemText(IDC_TABLE_LIST_COUNT, format(u"%d", StoreCount()).c_str());
}

// Gives 0 if the row cannot be read, which looks the same as a row whose data is 0.
LPARAM RowData(HWND list, int row) {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

void DataList::AppendRow(std::span<const std::u16string> cells) {
    // Numbers are not reused after a removal: with rows 0, 1, 2 and row 1 removed, the next row
    // gets 3.
    AppendRow(cells, m_nextData++);
}

// Needs at least one cell, because cells[0] is the text of the new item. The row goes in at the
// current count, that is, at the end, and the cells are written at the index the control returns.
// A refused insert adds nothing to m_rows.
void DataList::AppendRow(std::span<const std::u16string> cells, LPARAM data) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(::SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<LPWSTR>(cells[0].c_str());
    item.lParam = data;
    const int row =
        static_cast<int>(::SendMessage(m_list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
        return;
    ++m_rows;
    SetRow(row, cells.subspan(0));
}

// Cell i goes to column i; columns beyond the given cells keep their text.
void DataList::SetRow(int row, std::span<const std::u16string> cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        LVITEM item{};
        item.iSubItem = static_cast<int>(i);
        item.pszText = const_cast<LPWSTR>(cells[i].c_str());
        ::SendMessage(m_list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
}

void DataList::RemoveRow(int row) {
    // m_rows drops only if the control really deleted the row.
    if (::SendMessage(m_list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0) != 0)
        --m_rows;
}

int DataList::Box(const std::u16string& text, const char16_t* caption, UINT flags) {
    // Keeps the main window from taking input while the box is open; it must be enabled again
    // before returning, or the program would stay locked.
    m_main->EnableWindow(FALSE);
    const int answer = TMessageBox(text.c_str(), caption, flags);
    m_main->EnableWindow(TRUE);
    return answer;
}

bool DataList::Confirm(const std::u16string& text) {
    return Box(text, u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void DataList::WriteError() {
    m_main->EnableWindow(FALSE);
    formkit::WriteErrorBox(m_hWnd);
    m_main->EnableWindow(TRUE);
}

int DataList::RunModal(TDialog& dialog) {
    m_main->EnableWindow(FALSE);
    const int result = static_cast<int>(dialog.DoModal());
    m_main->EnableWindow(TRUE);
    return result;
}

void DataList::OnActivate(UINT state, CWnd*, BOOL) {
    // The visibility test keeps a hidden list from taking the picks away from the window in use.
    if (state != WA_INACTIVE && IsWindowVisible())
        RegisterPicks();
}

void DataList::OnDestroy() {
    if (m_pickMask != 0)
        MapWin_ClrSelId();
    // Ended with the list up: the main program's status bar gets its commands back.
    if (m_up)
        TSLINKCommandEnable(1);
    m_up = false;
    TDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(ListInfo, TDialog)
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

ListInfo::ListInfo(UINT templateId, DataList* list) : TDialog(templateId, list), m_owner(list) {}

void ListInfo::OnCancel() {
    // Shown before this window hides, so the list is there to become active. ShowWindow is enough
    // here: the list is still up and holding the instrument commands.
    m_owner->ShowWindow(SW_SHOWMAXIMIZED);
    ShowWindow(SW_HIDE);
}

void ListInfo::OnActivate(UINT state, CWnd*, BOOL) {
    // Armed through the owner, so picks go to the list and not to this window.
    if (state != WA_INACTIVE && IsWindowVisible())
        m_owner->RegisterPicks();
}

} // namespace olza::tableobs
