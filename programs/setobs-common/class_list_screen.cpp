/*
 * Offers two lists of class names and hands the chosen codes back through the caller's pointers.
 * Fill enters the names in array order, which makes the row index equal to the code; Picked relies
 * on this when it returns a row as a code. The lists must therefore stay unsorted. The pointers
 * are read once in OnInitDialog and written in OnOK, so both integers have to outlive the dialog.
 */
#include "programs/setobs-common/class_list_screen.h"

#include "programs/setobs-common/class_names.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/list_cells.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

#include <string>

namespace olza::setobs {

namespace {

constexpr int kNoWidth = 30;
constexpr int kNameWidth = 80;
constexpr int kSpurSignNameWidth = 90;

} // namespace

ClassListScreen::ClassListScreen(int* sign, int* material)
    : TDialog(Ctx().control() ? IDD_CLASS_LIST : IDD_SPUR_CLASS_LIST), m_sign(sign), m_material(material),
      m_signList(Ctx().control() ? IDC_CL_SIGN : IDC_SCL_SIGN),
      m_materialList(Ctx().control() ? IDC_CL_MATERIAL : IDC_SCL_MATERIAL) {}

BOOL ClassListScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    formkit::ReportsHeld held;
    const int program = Ctx().programNo;
    Fill(m_signList, SignClassNames(program), Ctx().control() ? kNameWidth : kSpurSignNameWidth, *m_sign);
    Fill(m_materialList, MaterialClassNames(program), kNameWidth, *m_material);
    return TRUE;
}

void ClassListScreen::Fill(int listId, std::span<const char16_t* const> names, int nameWidth, int code) {
    HWND list = ::GetDlgItem(GetSafeHwnd(), listId);
    // The first column of a list view is always left-aligned. An empty one of width 0 takes that
    // place so that the number in column 1 can be right-aligned.
    AddListColumn(list, 0, u"", LVCFMT_LEFT, 0);
    AddListColumn(list, 1, u"No", LVCFMT_RIGHT, kNoWidth);
    AddListColumn(list, 2, u"区分名称", LVCFMT_LEFT, nameWidth);
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<LPWSTR>(u"");
        item.lParam = i;
        const int row =
            static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        SetListCell(list, row, 1, format(u"%d", i));
        SetListCell(list, row, 2, names[static_cast<size_t>(i)]);
    }
    ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
    // A code beyond the list selects nothing.
    if (code >= 0 && code < static_cast<int>(names.size())) {
        // The code is used directly as the row: with 13 names, code 12 selects the last row and 13
        // would select none. The selection mark is set as well, since selecting by message does
        // not move it and Picked reads the mark.
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&state));
        ::SendMessage(list, LVM_SETSELECTIONMARK, 0, code);
    }
}

// The count is tested first because the selection mark can remain on a row that is no longer
// selected. The result 0 therefore means either row 0 or no selection.
int ClassListScreen::Picked(int listId) const {
    HWND list = ::GetDlgItem(GetSafeHwnd(), listId);
    if (::SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0)
        return 0;
    return static_cast<int>(::SendMessage(list, LVM_GETSELECTIONMARK, 0, 0));
}

void ClassListScreen::OnOK() {
    *m_sign = Picked(m_signList);
    *m_material = Picked(m_materialList);
    EndDialog(IDOK);
}

BOOL ClassListScreen::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    // A double click in either list confirms the whole dialog, so OnOK takes the code of the other
    // list too, as it stands.
    if (notify->code == NM_DBLCLK && (static_cast<int>(notify->idFrom) == m_signList ||
                                      static_cast<int>(notify->idFrom) == m_materialList)) {
        *pResult = 0;
        OnOK();
        return TRUE;
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

} // namespace olza::setobs
