/*
 * Shows the map window's layer switches as check boxes and writes the changed switches back.
 * OnInitDialog copies the table into the boxes, OnCommand lets the "all" box set every layer box,
 * and OnOK moves the boxes into a newly read table, stores it and redraws the map. Between opening
 * and OK the boxes alone hold the choices, so leaving without OK changes nothing on the map.
 */
#include "programs/tableobs/settings_dialogs.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/geopane/geopane_window.h"
#include "platform/core/constants.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

#include <array>

namespace olza::tableobs {
namespace {

constexpr int kShown = 18;        // layers 1-16, background, memo
constexpr int kTableEntries = 32; // room for the map window's whole table

} // namespace

LayerDisplayDialog::LayerDisplayDialog(CWnd* parent) : TDialog(IDD_TABLE_LAYER_DISPLAY, parent) {}

BOOL LayerDisplayDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    std::array<int32_t, kTableEntries> table{};
    MapWin_GetLay(table.data());
    bool all = true;
    // The box ids must run without a gap from IDC_TABLE_LAYER_FIRST in table order.
    for (int i = 0; i < kShown; ++i) {
        CheckDlgButton(IDC_TABLE_LAYER_FIRST + i,
                       table[static_cast<size_t>(i)] != 0 ? BST_CHECKED : BST_UNCHECKED);
        all = all && table[static_cast<size_t>(i)] != 0;
    }
    CheckDlgButton(IDC_TABLE_LAYER_ALL, all ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL LayerDisplayDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_TABLE_LAYER_ALL) {
        const UINT state = IsDlgButtonChecked(IDC_TABLE_LAYER_ALL);
        for (int i = 0; i < kShown; ++i)
            CheckDlgButton(IDC_TABLE_LAYER_FIRST + i, state);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void LayerDisplayDialog::OnOK() {
    std::array<int32_t, kTableEntries> table{};
    // Reading the table again keeps entries 18 to 31, which have no box here, as the map window
    // has them.
    MapWin_GetLay(table.data());
    for (int i = 0; i < kShown; ++i)
        table[static_cast<size_t>(i)] = IsDlgButtonChecked(IDC_TABLE_LAYER_FIRST + i) == BST_CHECKED ? 1 : 0;
    MapWin_SetLay(table.data());
    MapWin_Drw();
    EndDialog(IDOK);
}

} // namespace olza::tableobs
