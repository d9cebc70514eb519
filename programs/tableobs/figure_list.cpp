/*
 * Lists the stored figures and links the list with the map. Each row carries its figure's id as
 * row data, and selecting, centring, changing, deleting and picking all work through that id, not
 * through the row's position. Selecting a row marks the figure on the map and fills the
 * information window, which takes the place of the list when the figure is viewed. Commands that
 * GenkyoList does not handle go on to DataList.
 */
#include "programs/tableobs/figure_list.h"

#include "programs/tableobs/figure_change.h"
#include "programs/tableobs/list_rows.h"
#include "programs/tableobs/tableobs_resource.h"

#include "common/cad_contract.h"
#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <algorithm>
#include <vector>

namespace olza::tableobs {
namespace {

constexpr ListColumn kFigureColumns[] = {
    {u"No", 0, 6},   {u"属性", 1, 7},    {u"備考", 0, 24},
    {u"点数", 1, 7}, {u"更新日", 0, 10}, {u"更新時刻", 0, 10},
};
constexpr int kFigureMask = 256;

// The members of a figure, however many it has.
std::vector<int32_t> Members(int32_t figure) {
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    // MapdbGen_GetLst depends on this call having just read the same figure, and needs room for
    // the count it returned. A figure that cannot be read looks the same to Centre as one without
    // members.
    if (MapdbGen_Get(figure, &count, &head, &time) != 0 || count <= 0)
        return {};
    std::vector<int32_t> ids(static_cast<size_t>(count));
    if (MapdbGen_GetLst(ids.data()) != 0)
        return {};
    return ids;
}

} // namespace

GenkyoInfo::GenkyoInfo(GenkyoList* list) : ListInfo(IDD_TABLE_FIGURE_INFO, list) {}

BOOL GenkyoInfo::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_TABLE_FIGURE_INFO_TEXT, u"");
    return TRUE;
}

BEGIN_MESSAGE_MAP(GenkyoList, DataList)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TABLE_LIST, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_TABLE_LIST, OnDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TABLE_LIST, OnColumnClick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

GenkyoList::GenkyoList(CWnd* main) : DataList(IDD_TABLE_FIGURE_LIST, main, kFigureMask) {}

GenkyoList::~GenkyoList() = default;

BOOL GenkyoList::OnInitDialog() {
    DataList::OnInitDialog();
    m_info = std::make_unique<GenkyoInfo>(this);
    m_info->Create(IDD_TABLE_FIGURE_INFO, this);
    return TRUE;
}

void GenkyoList::AddColumns() {
    AddListColumns(m_list, kFigureColumns);
}

// Walks the store with its own cursor: MapdbGen_Top sets the start and each MapdbGen_Red gives the
// next figure until it returns nonzero. When there is no start, the list stays empty.
void GenkyoList::FillRows() {
    int32_t id = 0, count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    if (MapdbGen_Top() != 0)
        return;
    for (int row = 0; MapdbGen_Red(&id, &count, &head, &time) == 0; ++row)
        AppendRow(FigureRowTexts(row, head, count, time), id);
}

int GenkyoList::StoreCount() {
    int32_t count = 0;
    MapdbGen_GetCnt(&count);
    return count;
}

void GenkyoList::HideInfo() {
    // There is no information window until OnInitDialog has made it.
    if (m_info)
        m_info->ShowWindow(SW_HIDE);
}

int32_t GenkyoList::FigureOf(int row) const {
    return static_cast<int32_t>(RowData(m_list, row));
}

BOOL GenkyoList::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        Picked();
        return TRUE;
    case IDC_TABLE_LIST_VIEW:
        Centre();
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

void GenkyoList::ShowInfo() {
    // Shown before the list is hidden, so that one of the two windows is on screen throughout.
    m_info->ShowWindow(SW_SHOW);
    ShowWindow(SW_HIDE);
}

void GenkyoList::OnItemChanged(NMHDR* notify, LRESULT* result) {
    *result = 0;
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(notify);
    // Both selecting and deselecting pass, other state changes do not. Moving to another row can
    // report twice, so the selected row is read afresh each time and the last report decides.
    if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) == 0)
        return;
    const int row = formkit::ListSelectedRow(m_list);
    // The old mark goes first, so with no row selected the map shows none, and otherwise just the
    // new figure.
    MapWin_ClrSelId();
    if (row < 0) {
        m_info->SetDlgItemText(IDC_TABLE_FIGURE_INFO_TEXT, u"");
        return;
    }
    const std::u16string text =
        formkit::ListItemText(m_list, row, 1) + u":" + formkit::ListItemText(m_list, row, 2);
    m_info->SetDlgItemText(IDC_TABLE_FIGURE_INFO_TEXT, text.c_str());
    const int32_t id = FigureOf(row);
    MapWin_SetSelId(1, &id);
}

void GenkyoList::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (formkit::ListSelectedRow(m_list) < 0)
        return;
    Centre();
    ShowInfo();
}

// Pans to the middle of the box around the figure's points, not to their average: x values 0, 2
// and 10 give 5, not 4. Points that cannot be read are skipped, and without a readable one the map
// stays where it is.
void GenkyoList::Centre() {
    const int row = formkit::ListSelectedRow(m_list);
    if (row < 0)
        return;
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t member : Members(FigureOf(row))) {
        MapPntRec p{};
        if (MapdbPnt_Get(member, &p) != 0)
            continue;
        // The first readable point sets all four limits; otherwise the starting zeros would count
        // as a point and stretch the box to the origin.
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minY = any ? std::min(minY, p.y) : p.y;
        maxY = any ? std::max(maxY, p.y) : p.y;
        any = true;
    }
    if (any)
        MapWin_Pan((minX + maxX) / 2, (minY + maxY) / 2);
}

void GenkyoList::OnColumnClick(NMHDR* notify, LRESULT* result) {
    formkit::ListColumnClick(m_list, reinterpret_cast<const NMLISTVIEW*>(notify), result,
                             [this](int column) { formkit::SortColumnToggle(m_list, column, &m_sortMask); });
}

void GenkyoList::Change() {
    const int row = formkit::ListSelectedRow(m_list);
    if (row < 0)
        return;
    const int32_t id = FigureOf(row);
    GenkyoChg change(id, this);
    // Switched off just for the modal dialog and on again before the result is looked at, so a
    // cancelled change restores it too.
    TSLINKKeybdEnable(0);
    const int result = RunModal(change);
    TSLINKKeybdEnable(1);
    if (result != IDOK)
        return;
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    // The figure is read again because the dialog may have changed its attribute and its member
    // count.
    if (MapdbGen_Get(id, &count, &head, &time) != 0)
        return;
    // The row keeps its place and its "No".
    FigureRow texts = FigureRowTexts(row, head, count, time);
    // FigureRowTexts is given the present row, which after sorting need not be the one the figure
    // was numbered from.
    texts[0] = formkit::ListItemText(m_list, row, 0);
    SetRow(row, texts);
}

void GenkyoList::Delete() {
    const int row = formkit::ListSelectedRow(m_list);
    if (row < 0)
        return;
    if (!Confirm(format(u"%sのデータを削除します。\nよろしいですか？",
                        formkit::ListItemText(m_list, row, 2).c_str())))
        return;
    // The store comes first: a refused deletion leaves the row in the list, still matching the
    // figure.
    if (MapdbGen_Del(FigureOf(row)) != 0) {
        WriteError();
        return;
    }
    RemoveRow(row);
    ShowCount();
}

void GenkyoList::Picked() {
    SoundBeep(1, 0);
    int32_t id = 0;
    if (MapWin_GetPicIdxId(0, &id) == 0) {
        LVFINDINFO find{};
        find.flags = LVFI_PARAM;
        find.lParam = id;
        // Searches by the id in the row data, which works in whatever order the list is sorted; -1
        // starts the search at the first row.
        const int row = static_cast<int>(
            ::SendMessage(m_list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        formkit::ListShowRow(m_list, row);
    }
    // Focus goes to the list if it is showing, and otherwise to the information window that stands
    // in for it.
    if (IsWindowVisible())
        ::SetFocus(m_list);
    else
        m_info->SetFocus();
}

void GenkyoList::OnDestroy() {
    // The handle is checked as well, since the object can exist without a window.
    if (m_info && m_info->GetSafeHwnd() != nullptr)
        m_info->DestroyWindow();
    DataList::OnDestroy();
}

} // namespace olza::tableobs
