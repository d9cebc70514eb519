/*
 * Lists the observations whose table indexes the caller passes in and hands back the index of the
 * chosen one. Row i of the list stands for m_matches[i], and OnOK relies on that to translate the
 * selected row. The OK button and a double-click both end in OnOK, which writes the caller's int
 * only for a valid selection, so that int must outlive the dialog. The TSLINK text set on opening
 * is cleared on destruction.
 */
#include "programs/setobs-common/same_points_screen.h"

#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

#include <string>
#include <utility>

namespace olza::setobs {

BEGIN_MESSAGE_MAP(SamePointsScreen, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

SamePointsScreen::SamePointsScreen(std::vector<int> matches, int initialRow, int* chosen)
    : TDialog(IDD_SAME_POINTS), m_matches(std::move(matches)), m_initialRow(initialRow), m_chosen(chosen) {}

BOOL SamePointsScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    SoundBeep(54, 0);
    TSLINKSetFace2String(u"正確認:同一点有");
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_SP_LIST);
    AddListColumn(list, 0, u"種類", LVCFMT_LEFT, 55);
    AddListColumn(list, 1, u"No", LVCFMT_RIGHT, 60);
    AddListColumn(list, 2, u"名称", LVCFMT_LEFT, 150);
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const ObservationTable& table = Table();
    for (int i = 0; i < static_cast<int>(m_matches.size()); ++i) {
        // Each match must be a valid index into the table's entries, and the table must not change
        // while the dialog is open, or the returned index would mean another observation.
        const ObservationEntry& e = table.entries[static_cast<size_t>(m_matches[static_cast<size_t>(i)])];
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        const std::u16string kind = e.kind == 1 ? u"後視点" : u"視準点";
        // pszText is not const in LVITEM, but inserting only reads it. The list copies the text,
        // so the string need only live until the message returns.
        item.pszText = const_cast<LPWSTR>(kind.c_str());
        // The row the list reports is used for the other two cells. Since OnOK maps rows to
        // matches by position, the list has to keep insertion order.
        const int row =
            static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        SetListCell(list, row, 1, format(u"%5d", e.point));
        std::u16string name;
        PointName(e.point, &name);
        SetListCell(list, row, 2, name);
    }
    // An initial row outside the list, such as -1, leaves nothing selected, and OnOK then asks for
    // a choice.
    if (m_initialRow >= 0 && m_initialRow < static_cast<int>(m_matches.size())) {
        SelectListRow(list, m_initialRow);
    }
    return TRUE;
}

void SamePointsScreen::OnOK() {
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_SP_LIST);
    // Starting from -1 searches from the first row; the result is -1 when no row is selected.
    const int row =
        static_cast<int>(::SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0 || row >= static_cast<int>(m_matches.size())) {
        TMessageBox(u"データを選択してください。", u"確認", MB_ICONSTOP);
        return;
    }
    *m_chosen = m_matches[static_cast<size_t>(row)];
    EndDialog(IDOK);
}

// Only a double-click on this list is handled here; everything else goes to the base class. OnOK
// still checks the selection, so a double-click without a selected row brings up its message and
// the dialog stays open.
BOOL SamePointsScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify->code == NM_DBLCLK && notify->idFrom == IDC_SP_LIST) {
        *pResult = 0;
        OnOK();
        return TRUE;
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

// Clears the text however the dialog was closed, by a choice or by cancelling.
void SamePointsScreen::OnDestroy() {
    TSLINKClrFace2String();
    TDialog::OnDestroy();
}

} // namespace olza::setobs
