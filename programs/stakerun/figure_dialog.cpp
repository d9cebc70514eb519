#include "programs/stakerun/figure_dialog.h"

#include "programs/stakerun/stake_overlay.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"
#include "platform/user/styles.h"
#include "programs/stakerun/stakerun_constants.h"

namespace olza::stakerun {

using namespace olza::stake;

namespace {

void EnterPoint(int id, int number) {
    char16_t name[260] = {};
    double x = 0, y = 0;
    StakePointNameXY(number, name, &x, &y);
    KakWin_EntPnt(id, number, name, x, y);
}

} // namespace

void StakeFigureDraw() {
    KakWin_Dsp(0);
    KakWin_PntHanTtl(10, u"器械点");
    KakWin_PntHanTtl(11, u"後視点");
    KakWin_PntHanTtl(2, u"測設点");
    KakWin_PntHanTtl(8, u"測設完了点");
    const StakeState& s = StakeStateOf();
    KakWin_SelPntHan(10);
    EnterPoint(0, s.setup.instrumentPoint);
    KakWin_SelPntHan(11);
    EnterPoint(-1, s.setup.backsightPoint);
    KakWin_SelLinHan(101);
    KakWin_EntLin(0, -1);
    for (const StakeRecord& r : s.list) {
        if (StakeHasXY(r.pointNo) != 0)
            continue;
        KakWin_SelPntHan(r.done != 0 ? 8 : 2);
        EnterPoint(r.pointNo, r.pointNo);
        KakWin_SelLinHan(101);
        KakWin_EntLin(0, r.pointNo);
    }
    KakWin_Drw(0);
    KakWin_Dsp(1);
}

void StakeFigureDirection() {
    if (TSLINKGetStatus(0) == 0)
        return;
    const int ha = TSLINKGetAngleData(1);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (ha < 0 || KakWin_GetPntCrd(0, &x0, &y0) != 0 || KakWin_GetPntCrd(-1, &x1, &y1) != 0)
        return;
    double distance = 0, bearing = 0;
    Calc_larecsub(x0, y0, x1, y1, &distance, &bearing);
    // The azimuth the telescope points at: the backsight's bearing plus the horizontal angle.
    double sight = ha * kPi / 648000.0 + bearing;
    Calc_radnorm(&sight);
    const int seconds = static_cast<int>(sight * 648000.0 / kPi);
    KakWin_Pan(x0, y0);
    KakWin_SetAng(seconds / 3600);
    KakWin_Drw(1);
}

BEGIN_MESSAGE_MAP(FigureDialog, TDialog)
ON_BN_CLICKED(IDC_FIG_VIDEO, OnVideo)
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureDialog::FigureDialog(CWnd* owner) : TDialog(IDD_STAKE_FIGURE, owner), m_owner(owner) {}

BOOL FigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Placed over the work area first: the figure takes its size from the client area.
    ShowWindow(SW_SHOWNORMAL);
    {
        formkit::ReportsHeld held;
        KakWin_Crt();
        RECT area{};
        GetClientRect(&area);
        const bool camera = StakeHasCamera();
        if (camera) {
            RECT hidden{};
            GetDlgItem(IDC_FIG_AREA)->GetWindowRect(&hidden);
            ScreenToClient(&hidden);
            area.bottom = hidden.bottom;
        }
        GetDlgItem(IDC_FIG_VIDEO)->ShowWindow(camera ? SW_SHOW : SW_HIDE);
        KakWin_LnkRct(GetSafeHwnd(), area.left, area.top, area.right, area.bottom, IDC_FIG_PICK);
        StakeFigureDraw();
    }
    return TRUE;
}

BOOL FigureDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_FIG_PICK && HIWORD(wParam) == 0 && lParam > 0 && lParam <= 99999) {
        const int index = StakeFindByNumber(static_cast<int>(lParam));
        if (index >= 0) {
            StakeSetCurrent(index);
            m_owner->PostMessage(WM_USER + 1, 80, 0);
        }
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_FIG_PICK)
        return TRUE; // the station, the backsight: nothing
    return TDialog::OnCommand(wParam, lParam);
}

void FigureDialog::OnVideo() {
    m_owner->PostMessage(WM_USER + 1, 81, 0);
}

void FigureDialog::OnCancel() {
    TDialog::ShowWindow(SW_HIDE);
}

void FigureDialog::OnDestroy() {
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::stakerun
