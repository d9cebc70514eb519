/*
 * Sorts the flat stake array of the loaded route into three list controls and turns a chosen row
 * back into the route's current selection. OnInitDialog fills the lists, finds the row that
 * matches route.current and opens its tab; from then on m_current names the visible list, the one
 * OnOK reads. Each row carries its entry's listIndex as item data, which is the way back from a
 * row to route.list. The caller gets the choice through route.current, written just before the
 * dialog ends with IDOK.
 */
#include "programs/alignstake/list_screen.h"

#include "programs/alignstake/align_route.h"
#include "programs/alignstake/alignstake_resource.h"

#include "programs/stake-common/stake_points.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"

namespace olza::align {

namespace {

// Indexed by group number. The order has to agree with the tabs and with the group constants,
// since one index serves m_lists, the tab control and route.current.group.
constexpr int kListIds[3] = {IDC_ALIST_CENTRE, IDC_ALIST_LEFT, IDC_ALIST_RIGHT};

// The list a stake is shown in: main, middle and unknown negative kinds with the centre.
int ListOf(int kind) {
    // A kind beyond the left width also falls to the right-hand list, so the result is a valid
    // index into m_lists for whatever kind comes in.
    return kind <= records::kRouteMiddlePoint ? kCentreGroup
           : kind == records::kRouteLeftWidth ? kLeftGroup
                                              : kRightGroup;
}

} // namespace

BEGIN_MESSAGE_MAP(ListScreen, TDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_ALIST_TAB, OnTabChange)
ON_NOTIFY(NM_DBLCLK, IDC_ALIST_CENTRE, OnDoubleTap)
ON_NOTIFY(NM_DBLCLK, IDC_ALIST_LEFT, OnDoubleTap)
ON_NOTIFY(NM_DBLCLK, IDC_ALIST_RIGHT, OnDoubleTap)
END_MESSAGE_MAP()

ListScreen::ListScreen(CWnd* parent) : TDialog(IDD_ALIGN_LIST, parent) {}

BOOL ListScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    formkit::ReportsHeld held;
    m_tab.SubclassDlgItem(IDC_ALIST_TAB, this);
    const char16_t* const tabs[3] = {u"　中心点　", u"　左幅杭　", u"　右幅杭　"};
    for (int i = 0; i < 3; ++i)
        m_tab.InsertItem(i, tabs[i]);
    for (int i = 0; i < 3; ++i) {
        CListCtrl& list = m_lists[i];
        // The control has to be attached before the columns are made: GetStringWidth below
        // measures with this list's own font.
        list.SubclassDlgItem(static_cast<UINT>(kListIds[i]), this);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        const char16_t* const headers[4] = {u"状況", i == 0 ? u"追加距離" : u"幅", u"No", u"名称"};
        const char16_t* const widths[4] = {u"９９９", u"９９９９９９９", u"９９９９",
                                           u"９９９９９９９９９９"};
        for (int c = 0; c < 4; ++c)
            // The width of the sample text plus the column's own margins.
            list.InsertColumn(c, headers[c], c == 3 ? LVCFMT_LEFT : LVCFMT_CENTER,
                              list.GetStringWidth(widths[c]) + 12);
    }
    const AlignRoute& route = AlignRouteOf();
    int selectedRow = -1;
    for (const RouteStakeEntry& e : route.list) {
        const int l = ListOf(e.record.kind);
        CListCtrl& list = m_lists[l];
        const int row = list.InsertItem(list.GetItemCount(), e.record.done != 0 ? u" 済 " : u"");
        // A row number counts within one list, so it can't index route.list. With a centre, a left
        // and another centre stake, the last is row 1 of its list but entry 2 of the route.
        list.SetItemData(row, static_cast<DWORD_PTR>(e.listIndex));
        // Padded to a fixed width: 40 becomes "    40.0000" in the centre list, and 5 becomes "
        // 5.0000" in a width list.
        list.SetItemText(row, 1, format(u"%*.4f", l == kCentreGroup ? 11 : 8, e.record.value).c_str());
        if (e.record.pointNo > 0) {
            list.SetItemText(row, 2, format(u"%5ld", static_cast<long>(e.record.pointNo)).c_str());
            list.SetItemText(row, 3, stake::StakePointNameText(e.record.pointNo).c_str());
        }
        // Station, side and index must agree together, as an index within a group repeats from
        // station to station.
        if (e.station == route.current.station && l == route.current.group &&
            e.groupIndex == route.current.index)
            selectedRow = row;
    }
    // A group outside 0 to 2 falls back to the first tab. When a row was matched above, its list
    // is the one chosen here, so selectedRow belongs to m_lists[m_current].
    m_current = route.current.group >= 0 && route.current.group < 3 ? route.current.group : 0;
    m_tab.SetCurSel(m_current);
    ShowTab(m_current);
    if (selectedRow >= 0)
        formkit::ListShowRow(m_lists[m_current].GetSafeHwnd(), selectedRow);
    ShowWindow(SW_SHOWMAXIMIZED);
    // FALSE keeps the dialog manager from moving the focus to its default control.
    return FALSE;
}

void ListScreen::ShowTab(int tab) {
    // The old tab loses its highlight before m_current is overwritten; afterwards its number would
    // be gone.
    m_tab.HighlightItem(m_current, FALSE);
    m_current = tab;
    for (int i = 0; i < 3; ++i)
        m_lists[i].ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
    m_tab.HighlightItem(tab, TRUE);
}

void ListScreen::OnTabChange(NMHDR*, LRESULT* result) {
    const int sel = m_tab.GetCurSel();
    if (sel >= 0 && sel < 3)
        ShowTab(sel);
    *result = 0;
}

void ListScreen::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

void ListScreen::OnOK() {
    CListCtrl& list = m_lists[m_current];
    const int row = formkit::ListSelectedRow(list.GetSafeHwnd());
    if (row < 0)
        return;
    AlignRoute& route = AlignRouteOf();
    const size_t index = static_cast<size_t>(list.GetItemData(row));
    // An index outside the route leaves the dialog open and the selection as it was.
    if (index >= route.list.size())
        return;
    const RouteStakeEntry& e = route.list[index];
    const int kind = e.record.kind;
    // The width kinds sit one above their group: kind 2 gives group 1 and kind 3 gives group 2.
    route.current =
        AlignSelection{e.station, kind <= records::kRouteMiddlePoint ? kCentreGroup : kind - 1, e.groupIndex};
    EndDialog(IDOK);
}

} // namespace olza::align
