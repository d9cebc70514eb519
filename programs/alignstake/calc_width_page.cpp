// Page 142 of the calculator: the width stake left or right of a station.

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/calc_screen.h"

#include "outside/alignkit/alignkit.h"

#include "platform/core/format.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/styles.h"

namespace olza::align {

WidthPage::WidthPage(CWnd* calculator) : PositionPage(IDD_ALIGN_CALC_WIDTH, calculator) {}

BOOL WidthPage::OnInitDialog() {
    PositionPage::OnInitDialog();
    // One entry per station in both lists, in station order.
    RouteStakeRecord r;
    // Ends at the first station without a record. An entry's index in either list is therefore its
    // station number, which Compute relies on; sorting a list or skipping a station here would
    // make it pick the wrong one.
    for (int station = 0; AlignStationRecord(station, &r) == 0; ++station) {
        SendDlgItemMessage(IDC_ACALC_ADD_LIST, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(format(u"%11.4f", r.value).c_str()));
        SendDlgItemMessage(IDC_ACALC_STATION_LIST, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(AlignPositionText(r.value, kShowStation).c_str()));
    }
    // Setting a selection by message raises no CBN_SELCHANGE, so OnCommand would not carry it over
    // and both lists are set by hand.
    SendDlgItemMessage(IDC_ACALC_ADD_LIST, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(IDC_ACALC_STATION_LIST, CB_SETCURSEL, 0, 0);
    CheckRadioButton(IDC_ACALC_LEFT, IDC_ACALC_RIGHT, IDC_ACALC_LEFT);
    // The range starts above zero: the side comes from the radio buttons, not from the sign of the
    // width.
    LinkEdit(m_width, IDC_ACALC_WIDTH, 1.0e9, 0.0001, 999.9999, 4, 3);
    ShowMode();
    return TRUE;
}

// Both lists stay filled and selected, and only one is visible. Switching the mode thus keeps the
// chosen station.
void WidthPage::ShowMode() {
    const bool byAdd = m_mode == kShowAddDistance;
    SetDlgItemText(IDC_ACALC_MODE, AlignModeCaption(m_mode));
    GetDlgItem(IDC_ACALC_ADD_LIST)->ShowWindow(byAdd ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_ACALC_STATION_LIST)->ShowWindow(byAdd ? SW_HIDE : SW_SHOW);
}

void WidthPage::FocusFirst() {
    GetDlgItem(m_mode == kShowAddDistance ? IDC_ACALC_ADD_LIST : IDC_ACALC_STATION_LIST)->SetFocus();
}

BOOL WidthPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == IDC_ACALC_ADD_LIST || id == IDC_ACALC_STATION_LIST)) {
        const LRESULT sel = SendDlgItemMessage(id, CB_GETCURSEL, 0, 0);
        // Copies the selection to the other list by index, which works because both hold the same
        // stations in the same order. The message sends no change notice back, so the two lists
        // cannot set each other off in a loop.
        SendDlgItemMessage(id == IDC_ACALC_ADD_LIST ? IDC_ACALC_STATION_LIST : IDC_ACALC_ADD_LIST,
                           CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
        return TRUE;
    }
    return PositionPage::OnCommand(wParam, lParam);
}

// Takes the station from the distance list even when the station list is the visible one, since
// OnCommand keeps their selections equal. A blank width gives -1 without a message.
int WidthPage::Compute() {
    if (m_width.IsNull())
        return -1;
    RouteStakeRecord r;
    if (AlignStationRecord(static_cast<int>(SendDlgItemMessage(IDC_ACALC_ADD_LIST, CB_GETCURSEL, 0, 0)),
                           &r) != 0)
        return -1;
    // The side goes to the library as a number: 1 for left, 0 for right.
    const int32_t left = IsDlgButtonChecked(IDC_ACALC_LEFT) == BST_CHECKED ? 1 : 0;
    double x = 0, y = 0;
    uint8_t work[36] = {};
    // r.value is the added distance of the chosen station, so the stake is set off from that place
    // on the alignment.
    if (Rsn_GetHab(r.value, left, 1, m_width.GetVal(), &x, &y, work) != 0)
        return Fail(u"幅杭点が計算できません。", nullptr);
    SetResult(x, y);
    return 0;
}

} // namespace olza::align
