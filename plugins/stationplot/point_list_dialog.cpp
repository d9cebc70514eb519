/*
 * Lists the map's points in a modal dialog and leaves the chosen one's element id in the shared
 * state's listChoice. Rows hold only that id; the list asks for its texts when it needs them, and
 * OnCellText reads the point from the map each time. OK and a double tap both go through OnOK, the
 * one place that stores the choice, so cancelling keeps the earlier one.
 */
#include "plugins/stationplot/point_list_dialog.h"

#include "plugins/stationplot/plugin_state.h"
#include "plugins/stationplot/stationplot_resource.h"

#include "libs/geopane/geopane.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/styles.h"

namespace olza::stationplot {

BEGIN_MESSAGE_MAP(PointListDialog, TDialog)
ON_NOTIFY(LVN_GETDISPINFO, IDC_SP_FROM_LIST, OnCellText)
ON_NOTIFY(NM_DBLCLK, IDC_SP_FROM_LIST, OnDoubleTap)
END_MESSAGE_MAP()

PointListDialog::PointListDialog(CWnd* owner) : TDialog(IDD_SP_POINT_LIST, owner) {}

BOOL PointListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    CWaitCursor wait;
    m_list.SubclassDlgItem(IDC_SP_FROM_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    struct Column {
        const char16_t* title;
        int format;
        const char16_t* widthOf;
    };
    // The third field is a sample text: its width in the list's font becomes the column's width.
    constexpr Column kColumns[] = {{u"No", LVCFMT_LEFT, u"OOOOOOO"},
                                   {u"名称", LVCFMT_LEFT, u"OOOOOOOOOOOOO"},
                                   {u"Ｘ座標", LVCFMT_RIGHT, u"OOOOOOOOOOOOO"},
                                   {u"Ｙ座標", LVCFMT_RIGHT, u"OOOOOOOOOOOOO"},
                                   {u"Ｚ座標", LVCFMT_RIGHT, u"OOOOOOOOOOOOO"}};
    int c = 0;
    for (const Column& column : kColumns)
        m_list.InsertColumn(c++, column.title, column.format, m_list.GetStringWidth(column.widthOf));
    // Redrawing stays off while the rows go in, and must be switched on again after the loop.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    int row = 0, chosenRow = -1;
    if (MapdbPnt_Top() == 0) {
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = row;
            item.pszText = LPSTR_TEXTCALLBACK;
            item.lParam = id;
            m_list.InsertItem(&item);
            // InsertItem covers column 0 only; without this loop columns 1 to 4 would stay blank.
            for (int column = 1; column < c; ++column)
                m_list.SetItemText(row, column, LPSTR_TEXTCALLBACK);
            // If the earlier choice is not among the points, chosenRow stays -1 and no row is
            // selected.
            if (id == plugin().listChoice)
                chosenRow = row;
            ++row;
        }
    }
    m_list.SetRedraw(TRUE);
    if (chosenRow >= 0) {
        m_list.SetItemState(chosenRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(chosenRow, FALSE);
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void PointListDialog::OnCellText(NMHDR* notify, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(notify);
    *result = 0;
    if ((info->item.mask & LVIF_TEXT) == 0)
        return;
    MapPntRec p{};
    // The list reads the text after this handler returns, so it must live in a member; a local
    // string would be gone by then. If the point cannot be read, the cell is empty.
    m_cell.clear();
    if (MapdbPnt_Get(static_cast<int32_t>(info->item.lParam), &p) == 0) {
        switch (info->item.iSubItem) {
        case 0:
            m_cell = format(u"%5ld", static_cast<long>(p.number));
            break;
        case 1:
            m_cell = p.name;
            break;
        case 2:
            m_cell = format(u"%.4f", p.x);
            break;
        case 3:
            m_cell = format(u"%.4f", p.y);
            break;
        case 4:
            // An unknown height leaves the cell blank, so it is not mistaken for 0.0000.
            if (p.zKnown != 0)
                m_cell = format(u"%.4f", p.z);
            break;
        default:
            break;
        }
    }
    info->item.pszText = m_cell.data();
}

void PointListDialog::OnOK() {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected, OK does nothing and the dialog stays open.
    if (row < 0)
        return;
    plugin().listChoice = static_cast<MapElementId>(m_list.GetItemData(row));
    TDialog::OnOK();
}

void PointListDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    OnOK();
}

} // namespace olza::stationplot
