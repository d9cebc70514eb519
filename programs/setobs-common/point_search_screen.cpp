/*
 * Lets the user pick an observation table entry from two lists, one per face, of which one is
 * visible at a time. OnInitDialog fills both lists from the table and opens the face of the entry
 * in hand; a tab change goes through OnNotify to ShowFace. The result leaves through the caller's
 * index, written by OnOK for a selected row or by New for a new entry, just before the dialog
 * ends.
 */
#include "programs/setobs-common/point_search_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/tab.h"

namespace olza::setobs {

// The pointer is kept, not the value, so the caller's variable must outlive the dialog. Leaving
// without OK or New does not change it.
PointSearchScreen::PointSearchScreen(int* index) : TDialog(IDD_POINT_SEARCH), m_index(index) {}

HWND PointSearchScreen::List(int face) const {
    return ::GetDlgItem(GetSafeHwnd(), face == 0 ? IDC_PS_FACE0 : IDC_PS_FACE1);
}

// The highlight of the old tab has to be cleared while m_face still holds the old face; after the
// assignment the same message addresses the new tab.
void PointSearchScreen::ShowFace(int face) {
    ::SendMessage(m_tabs.GetSafeHwnd(), TCM_HIGHLIGHTITEM, static_cast<WPARAM>(m_face), FALSE);
    m_face = face;
    ::SendMessage(m_tabs.GetSafeHwnd(), TCM_HIGHLIGHTITEM, static_cast<WPARAM>(m_face), TRUE);
    ::ShowWindow(List(0), face == 0 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(List(1), face == 1 ? SW_SHOW : SW_HIDE);
}

BOOL PointSearchScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    ::ShowWindow(List(0), SW_HIDE);
    ::ShowWindow(List(1), SW_HIDE);
    formkit::ReportsHeld held;
    const ObservationTable& t = Table();
    SetDlgItemText(IDC_PS_COUNT, format(u"%3d", t.count).c_str());
    // The control must be attached before tabs are inserted and before ShowFace sends messages to
    // its handle.
    m_tabs.SubclassDlgItem(IDC_PS_TABS, this);
    m_tabs.InsertItem(0, u"1r");
    if (Ctx().programNo == 351)
        m_tabs.InsertItem(1, u"1L");
    // Both lists get columns in every program, because the fill loop below sorts entries by
    // setIndex even where the second tab is absent.
    for (int face = 0; face < 2; ++face) {
        HWND list = List(face);
        AddListColumn(list, 0, u"Seq", LVCFMT_LEFT, 35);
        AddListColumn(list, 1, u"No  ", LVCFMT_RIGHT, 50);
        AddListColumn(list, 2, u"名称", LVCFMT_LEFT, 120);
        FullRowSelect(list);
    }
    // The entry in hand gives the tab and the number to select; a free entry gives face 0.
    int face = 0, number = 0;
    // The index may equal the entry count, the value New hands out, so the range is tested before
    // the table is read.
    if (*m_index >= 0 && *m_index < t.count && IsStoredKind(t.entries[static_cast<size_t>(*m_index)].kind)) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(*m_index)];
        face = e.setIndex == 1 && Ctx().programNo == 351 ? 1 : 0;
        number = e.point;
    }
    m_tabs.SetCurSel(face);
    // SetCurSel sends no TCN_SELCHANGE, so the matching list has to be shown explicitly.
    ShowFace(face);
    int rows[2] = {0, 0};
    int preselect = -1;
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        const int f = e.setIndex == 1 ? 1 : 0;
        HWND list = List(f);
        // The column shows a one-based number while the row is given the zero-based table index:
        // the third entry displays 3 and carries 2. If a point occurs twice on the face, the later
        // row ends up preselected.
        const int row = AddListRow(list, rows[f]++, format(u"%3d", k + 1), k);
        SetListCell(list, row, 1, format(u"%5d", e.point));
        SetListCell(list, row, 2, PointNameOf(e.point));
        if (f == face && e.point == number)
            preselect = row;
    }
    if (preselect >= 0)
        SelectListRow(List(face), preselect);
    // New can therefore hand out 249 as its highest index.
    GetDlgItem(IDC_PS_NEW)->EnableWindow(t.count <= 249);
    return TRUE;
}

void PointSearchScreen::OnOK() {
    HWND list = List(m_face);
    const int row = formkit::ListSelectedRow(list);
    // Without a selection the dialog stays open and the caller's index is left alone.
    if (row < 0) {
        ShowBox(u"データを選択してください。", u"確認", MB_ICONHAND);
        return;
    }
    *m_index = formkit::ListSeqOfRow(list, row);
    EndDialog(IDOK);
}

// Refuses while the visible list is empty. Otherwise it returns one past the last entry: with 12
// entries, 0 to 11, the index becomes 12. The entry itself is not created here.
void PointSearchScreen::New() {
    if (::SendMessage(List(m_face), LVM_GETITEMCOUNT, 0, 0) == 0) {
        ShowBox(u"指示された対回は観測されていません。", u"確認", MB_ICONHAND);
        return;
    }
    *m_index = Table().count;
    EndDialog(IDOK);
}

BOOL PointSearchScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PS_NEW) {
        New();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

BOOL PointSearchScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify->idFrom == IDC_PS_TABS && notify->code == TCN_SELCHANGE) {
        // GetCurSel gives -1 when no tab is selected; that is treated as face 0.
        ShowFace(std::max(0, m_tabs.GetCurSel()));
        *pResult = 0;
        return TRUE;
    }
    if (notify->idFrom == IDC_PS_FACE0 || notify->idFrom == IDC_PS_FACE1) {
        if (notify->code == NM_DBLCLK) {
            formkit::ListDblClkOk(GetSafeHwnd(), notify, pResult);
            return TRUE;
        }
        if (notify->code == LVN_COLUMNCLICK) {
            // One sort mask serves both lists, so its state carries over when the face changes.
            formkit::ListColumnClickWait(GetSafeHwnd(), reinterpret_cast<const NMLISTVIEW*>(lParam), pResult,
                                         &m_sortMask);
            return TRUE;
        }
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

} // namespace olza::setobs
