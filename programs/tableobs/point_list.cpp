/*
 * Lists the map's points and keeps the list, the information window and the map window in step. A
 * selected row leads through its sequence number to a point id, which the map marking, panning,
 * changing and deleting work with. In the other direction, a pick on the map is matched to a row
 * by the point number's text. Changes go to the store first and reach the rows once the store has
 * accepted them.
 */
#include "programs/tableobs/point_list.h"

#include "programs/tableobs/list_rows.h"
#include "programs/tableobs/point_change.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/cad_contract.h"
#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "libs/geopane/geopane_window.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <vector>

namespace olza::tableobs {
namespace {

constexpr ListColumn kPointColumns[] = {
    {u"No", 0, 7},      {u"名称", 0, 13}, {u"Ｘ座標", 1, 13},   {u"Ｙ座標", 1, 13},
    {u"Ｚ座標", 1, 13}, {u"種別", 0, 10}, {u"座標変換", 0, 10},
};
// Only the name sorts as text; the codes of "種別" and "座標変換" read as numbers all give 0.
constexpr formkit::ColumnOrder kOrders[] = {
    formkit::ColumnOrder::Number, formkit::ColumnOrder::Named,  formkit::ColumnOrder::Number,
    formkit::ColumnOrder::Number, formkit::ColumnOrder::Number, formkit::ColumnOrder::Number,
    formkit::ColumnOrder::Number,
};
constexpr int kInfoLabels = 5;       // number, name, X, Y, Z
constexpr size_t kMaxDeletes = 5000; // rows one multiple delete takes

// The store's lookup counts from 1, so sequence 0 asks for point 1. The sequence number is used
// because a column sort moves rows on the screen without changing the store.
int RowNumber(HWND list, int row) {
    return formkit::ListSeqOfRow(list, row) + 1;
}

std::vector<int> SelectedRows(HWND list, size_t limit) {
    std::vector<int> rows;
    for (int r = -1; rows.size() < limit;) {
        // The search starts after the given row, so -1 includes row 0 and the rows come out in
        // ascending order, which DeleteMany relies on.
        r = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(r), LVNI_SELECTED));
        if (r < 0)
            break;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

ZahyoInfo::ZahyoInfo(ZahyoList* list) : ListInfo(IDD_TABLE_POINT_INFO, list) {}

BOOL ZahyoInfo::OnInitDialog() {
    TDialog::OnInitDialog();
    Clear();
    return TRUE;
}

void ZahyoInfo::Clear() {
    // The five label ids must follow IDC_TABLE_POINT_NUMBER in the order of the list's first five
    // columns, because OnItemChanged copies column i into label i.
    for (int i = 0; i < kInfoLabels; ++i)
        SetDlgItemText(IDC_TABLE_POINT_NUMBER + i, u"");
}

BEGIN_MESSAGE_MAP(ZahyoList, DataList)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TABLE_LIST, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_TABLE_LIST, OnDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TABLE_LIST, OnColumnClick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ZahyoList::ZahyoList(CWnd* main) : DataList(IDD_TABLE_POINT_LIST, main, 1) {}

ZahyoList::~ZahyoList() = default;

BOOL ZahyoList::OnInitDialog() {
    DataList::OnInitDialog();
    // The information window exists from here on. HideInfo and OnDestroy test for it, but ShowInfo
    // and OnItemChanged use it directly and need it to be there.
    m_info = std::make_unique<ZahyoInfo>(this);
    m_info->Create(IDD_TABLE_POINT_INFO, this);
    return TRUE;
}

void ZahyoList::AddColumns() {
    AddListColumns(m_list, kPointColumns);
}

void ZahyoList::FillRows() {
    int32_t id = 0;
    MapPntRec rec{};
    if (MapdbPnt_Top() != 0)
        return;
    // Every record read becomes a row. Leaving one out here would shift the sequence numbers that
    // RowNumber passes to the store.
    while (MapdbPnt_Red(&id, &rec) == 0)
        AppendRow(PointRowTexts(rec));
}

int ZahyoList::StoreCount() {
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    return count;
}

void ZahyoList::HideInfo() {
    if (m_info)
        m_info->ShowWindow(SW_HIDE);
}

BOOL ZahyoList::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        Picked();
        return TRUE;
    case IDC_TABLE_LIST_VIEW:
        ShowInfo();
        return TRUE;
    case IDC_TABLE_LIST_CHANGE:
        Change();
        return TRUE;
    case IDC_TABLE_LIST_DELETE:
        Delete();
        return TRUE;
    default:
        return DataList::OnCommand(wParam, lParam);
    }
}

void ZahyoList::ShowInfo() {
    m_info->ShowWindow(SW_SHOW);
    ShowWindow(SW_HIDE);
}

bool ZahyoList::SelectedPoint(int* row, int32_t* id) const {
    *row = formkit::ListSelectedRow(m_list);
    return *row >= 0 && MapdbPnt_GetId(RowNumber(m_list, *row), id) == 0;
}

void ZahyoList::OnItemChanged(NMHDR* notify, LRESULT* result) {
    *result = 0;
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(notify);
    // The notification also comes for other state changes. When a row only gains the focus, the
    // old and new states differ in LVIS_FOCUSED alone, the masked result is 0 and nothing needs
    // updating.
    if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) == 0)
        return;
    // The list is asked for its selection because the notified row may be the one that just lost
    // it. With several rows selected the first one is shown.
    const int row = formkit::ListSelectedRow(m_list);
    // Clearing before the test below also removes the mark when the last row is deselected.
    MapWin_ClrSelId();
    if (row < 0) {
        m_info->Clear();
        return;
    }
    for (int i = 0; i < kInfoLabels; ++i)
        m_info->SetDlgItemText(IDC_TABLE_POINT_NUMBER + i, formkit::ListItemText(m_list, row, i).c_str());
    int32_t id = 0;
    if (MapdbPnt_GetId(RowNumber(m_list, row), &id) == 0)
        MapWin_SetSelId(1, &id);
}

void ZahyoList::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    int row = -1;
    int32_t id = 0;
    MapPntRec point{};
    // A double tap beside the rows can arrive with nothing selected, and then neither the map nor
    // the windows change.
    if (!SelectedPoint(&row, &id) || MapdbPnt_Get(id, &point) != 0)
        return;
    MapWin_Pan(point.x, point.y);
    ShowInfo();
}

void ZahyoList::OnColumnClick(NMHDR* notify, LRESULT* result) {
    formkit::ListColumnClick(m_list, reinterpret_cast<const NMLISTVIEW*>(notify), result, [this](int column) {
        // A column beyond the table falls back to text order. Column 1 sorts by name and column 2
        // by value; m_sortMask carries the sort state from one click to the next.
        const formkit::ColumnOrder order = column >= 0 && column < static_cast<int>(std::size(kOrders))
                                               ? kOrders[column]
                                               : formkit::ColumnOrder::Named;
        formkit::SortColumnToggle(m_list, column, &m_sortMask, order);
    });
}

void ZahyoList::Change() {
    int row = -1;
    int32_t id = 0;
    MapPntRec point{};
    if (!SelectedPoint(&row, &id) || MapdbPnt_Get(id, &point) != 0)
        return;
    // The dialog gets the whole record and hands it back with its edits, so the fields it does not
    // show survive the write.
    ZahyoChg change(point, this);
    if (RunModal(change) != IDOK)
        return;
    // Only the name and coordinates change: origin, layer, mark and colour stay.
    if (MapdbPnt_Put(&id, change.point()) != 0) {
        WriteError();
        return;
    }
    SetRow(row, PointRowTexts(change.point()));
}

void ZahyoList::Delete() {
    const int selected = static_cast<int>(::SendMessage(m_list, LVM_GETSELECTEDCOUNT, 0, 0));
    // With no row or one row selected the code goes on below, where SelectedPoint ends the empty
    // case.
    if (selected >= 2) {
        DeleteMany(selected);
        return;
    }
    int row = -1;
    int32_t id = 0;
    if (!SelectedPoint(&row, &id))
        return;
    // The question shows at most the first ten characters of the name.
    const std::u16string name = formkit::ListItemText(m_list, row, 1).substr(0, 10);
    if (!Confirm(format(u"座標 [%5ld:%s]\nを削除します。\nよろしいですか？",
                        static_cast<long>(RowNumber(m_list, row)), name.c_str())))
        return;
    // The store comes first: if it refuses, the row stays and still stands for an existing point.
    if (MapdbPnt_Del(id) != 0) {
        WriteError();
        return;
    }
    RemoveRow(row);
    ShowCount();
}

void ZahyoList::DeleteMany(int count) {
    if (!Confirm(format(u"%d点の座標データを\n削除します。\nよろしいですか？", count)))
        return;
    bool refused = false;
    {
        // The hold lasts to the end of this block, so it is over before the list is repainted and
        // the error box can open.
        formkit::ReportsHeld held;
        // The rows are collected before the first deletion, since removing rows changes both the
        // selection and the row indexes.
        const std::vector<int> rows = SelectedRows(m_list, kMaxDeletes);
        ::SendMessage(m_list, WM_SETREDRAW, FALSE, 0);
        // Deleting from the bottom up keeps the remaining indexes valid. With rows 2, 5 and 9,
        // removing 9 leaves 2 and 5 in place, while removing 2 first would move 5 to 4.
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
            int32_t id = 0;
            if (MapdbPnt_GetId(RowNumber(m_list, *r), &id) != 0)
                continue; // gone from the map since the refill
            if (MapdbPnt_Del(id) != 0) {
                refused = true; // this row and the ones above it stay with their points
                break;
            }
            RemoveRow(*r);
        }
        ::SendMessage(m_list, WM_SETREDRAW, TRUE, 0);
        ShowCount();
    }
    ::InvalidateRect(m_list, nullptr, TRUE);
    // The box waits until drawing is on again, so the list behind it shows which rows are left.
    if (refused)
        WriteError();
}

void ZahyoList::Picked() {
    // The old mark goes even when the pick turns out to hold no point.
    MapWin_ClrSelId();
    int32_t count = 0;
    if (MapWin_GetPicCnt(&count) != 0 || count < 1)
        return;
    SoundBeep(1, 0);
    MapWin_SetSelPicId(0);
    LVITEM none{};
    // The mask names the selected bit while the state stays 0, and item -1 addresses every row, so
    // the message below deselects the whole list.
    none.stateMask = LVIS_SELECTED;
    ::SendMessage(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    int32_t id = 0;
    MapPntRec point{};
    if (MapWin_GetPicIdxId(0, &id) == 0 && MapdbPnt_Get(id, &point) == 0) {
        // The text must equal column 0 as PointRowTexts writes it, padding included: point 42 is "
        // 42". If several points share a number, the first such row on the screen is shown.
        const std::u16string number = format(u"%5ld", static_cast<long>(point.number));
        const int rows = static_cast<int>(::SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < rows; ++r)
            if (formkit::ListItemText(m_list, r, 0) == number) {
                formkit::ListShowRow(m_list, r);
                break;
            }
    }
    // ShowInfo hides the list while the information window is up, so the focus goes to whichever
    // of the two is in use.
    if (IsWindowVisible())
        ::SetFocus(m_list);
    else
        m_info->SetFocus();
}

void ZahyoList::OnDestroy() {
    // The information window goes before the base class handles the destruction; a missing handle
    // means there is nothing to destroy.
    if (m_info && m_info->GetSafeHwnd() != nullptr)
        m_info->DestroyWindow();
    DataList::OnDestroy();
}

} // namespace olza::tableobs
