/*
 * Shows the accuracy figures once, on opening, and ends with the id of the button chosen.
 * OnInitDialog adapts the controls to the set count and to the pairs already re-observed, then
 * fills in the texts. OnCommand asks before a re-observe or restart button closes the dialog; the
 * deleting and re-observing are left to the caller.
 */
#include "programs/setobs-common/accuracy_check_screen.h"

#include "programs/setobs-common/accuracy_check.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

// Rows that compare two sets, with their labels; hidden when there is one set.
constexpr int kSetRows[] = {IDC_AC_SET1_DIFFERENCE,       IDC_AC_SET2_DIFFERENCE,
                            IDC_AC_SET1_DOUBLE,           IDC_AC_SET2_DOUBLE,
                            IDC_AC_SET1_DIFFERENCE_LABEL, IDC_AC_SET2_DIFFERENCE_LABEL,
                            IDC_AC_SET1_DOUBLE_LABEL,     IDC_AC_SET2_DOUBLE_LABEL};

// A null result tells OnCommand that the id is not one of the confirmed buttons.
const char16_t* Confirmation(int id) {
    switch (id) {
    case IDC_AC_REOBSERVE1:
        return u"１対回目の再測を開始します。\nよろしいですか？";
    case IDC_AC_REOBSERVE2:
        return u"２対回目の再測を開始します。\nよろしいですか？";
    case IDC_AC_RESTART:
        return u"現在の器械点から観測したデータを\nすべて削除し観測をやり直します。\nよろしいですか？";
    default:
        return nullptr;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(AccuracyCheckScreen, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

AccuracyCheckScreen::AccuracyCheckScreen(CWnd* parent) : TDialog(IDD_ACCURACY, parent) {}

BOOL AccuracyCheckScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    const Context& c = Ctx();
    const bool two = c.conditions.sets == 2;
    const ObservationTable& t = Table();
    if (CWnd* w = GetDlgItem(IDC_AC_REOBSERVE2))
        w->ShowWindow(two ? SW_SHOW : SW_HIDE);
    // A pair already re-observed cannot be chosen again.
    if (CWnd* w = GetDlgItem(IDC_AC_REOBSERVE1))
        w->EnableWindow(!t.pair1Reobserved);
    if (CWnd* w = GetDlgItem(IDC_AC_REOBSERVE2))
        w->EnableWindow(!t.pair2Reobserved);
    for (int id : kSetRows)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(two ? SW_SHOW : SW_HIDE);

    const AccuracyFigures figures = ComputeAccuracy();
    for (const auto& [id, text] : AccuracyTexts(figures, c.conditions))
        SetDlgItemText(id, text.c_str());
    TSLINKSetFace2String(u"正に精度結果表示");
    // The limits are already displayed at this point, and the dialog stays open after the message.
    if (!figures.computed)
        TMessageBox(u"精度検査を行えません。\n観測データを確認して下さい。", u"計算エラー", MB_ICONHAND);
    return TRUE;
}

BOOL AccuracyCheckScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (const char16_t* text = Confirmation(id)) {
            if (TMessageBox(text, u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
                EndDialog(id);
            // The click counts as handled even when the question is declined, so the dialog just
            // stays open.
            return TRUE;
        }
    }
    return TDialog::OnCommand(wParam, lParam);
}

void AccuracyCheckScreen::OnDestroy() {
    // Takes back the text OnInitDialog put on the instrument's second face, whichever way the
    // dialog closes.
    TSLINKClrFace2String();
    TDialog::OnDestroy();
}

} // namespace olza::setobs
