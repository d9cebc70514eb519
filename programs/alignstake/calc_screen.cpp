/*
 * Runs the calculator's window and holds what its alignment pages share: the switch of the
 * position mode and the text of a position. Opening the screen opens the route's alignment in the
 * Rsn_ library, and the pages' Compute methods depend on it until Closing shuts it. A click on the
 * mode button is taken by PositionPage, which flips its mode and has the page redraw itself
 * through ShowMode.
 */
#include "programs/alignstake/calc_screen.h"

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/alignstake_resource.h"

#include "programs/stake-common/stake_calc.h"

#include "outside/alignkit/alignkit.h"

#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/user/styles.h"

namespace olza::align {

const char16_t* AlignModeCaption(int mode) {
    return mode == kShowAddDistance ? u"追加距離" : u"ｽﾃｰｼｮﾝ";
}

// A station of 3 with a plus of 5.5 reads "  3+ 5.5000"; the fixed widths keep entries aligned in
// a list.
std::u16string AlignPositionText(double addDist, int mode) {
    if (mode == kShowAddDistance)
        return format(u"%11.4f m", addDist);
    int32_t station = 0;
    double plus = 0;
    if (AlignStationPlus(addDist, &station, &plus) != 0)
        return u"";
    return format(u"%3ld+%7.4f", static_cast<long>(station), plus);
}

PositionPage::PositionPage(UINT id, CWnd* calculator)
    : StakeCalcPageBase(id, calculator), m_mode(AlignProgramOf().positionMode) {}

BOOL PositionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_ACALC_MODE) {
        // The feet page refuses until it has feet to show. The click counts as handled either way.
        if (ModeSwitches()) {
            // Flips this page's copy only; the program's positionMode is not written back.
            m_mode = m_mode == kShowAddDistance ? kShowStation : kShowAddDistance;
            ShowMode();
        }
        return TRUE;
    }
    return StakeCalcPageBase::OnCommand(wParam, lParam);
}

AlignCalcScreen::AlignCalcScreen(CWnd* parent) : StakeCalcDialog(parent) {}

BOOL AlignCalcScreen::OnInitDialog() {
    TSLINKProcessEnable(0);
    BeginWaitCursor();
    StakeCalcDialog::OnInitDialog();
    Rsn_OpnRsn(AlignRouteOf().header.alignmentId);
    TSLINKProcessEnable(1);
    EndWaitCursor();
    return FALSE; // the focus is on the page's first field
}

void AlignCalcScreen::AddOwnPages() {
    AddPage(std::make_unique<CentrePage>(this), IDD_ALIGN_CALC_CENTRE, u"中心点");
    AddPage(std::make_unique<WidthPage>(this), IDD_ALIGN_CALC_WIDTH, u"幅杭点");
    AddPage(std::make_unique<FeetPage>(this), IDD_ALIGN_CALC_FEET, u"逆幅杭点");
}

int AlignCalcScreen::LoadPage() const {
    return AlignScreenPage();
}

void AlignCalcScreen::SavePage(int page) const {
    AlignSaveScreenPage(page);
}

// lastPoint changes only after the coordinates are stored, so a failed registration leaves the
// earlier number in place.
int AlignCalcScreen::Register(int number, double x, double y) {
    const int record = stake::StakeCalcFindRecord(GetSafeHwnd(), number);
    if (record < 0 || stake::StakeCalcPutXY(GetSafeHwnd(), record, x, y) != 0)
        return -1;
    AlignProgramOf().lastPoint = number;
    return 0;
}

void AlignCalcScreen::Closing() {
    Rsn_ClsRsn();
}

} // namespace olza::align
