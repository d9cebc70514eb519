#include "programs/boundobs/figure_dialog.h"

#include "programs/boundobs/boundobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/point_lookup.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::boundobs {

namespace {

constexpr UINT_PTR kDrawTimer = 1;
constexpr UINT kDrawMs = 60;
constexpr int kBoundaryKind = 2, kSideLine = 101;

} // namespace

BEGIN_MESSAGE_MAP(SideFigureDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SideFigureDialog::SideFigureDialog(const BoundWork& work) : TDialog(IDD_BOUND_FIGURE), m_work(work) {}

BOOL SideFigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_BOUND_FIGURE_AREA, 0, 0);
    KakWin_Dsp(1);
    KakWin_PntHanTtl(kBoundaryKind, u"境界点");
    SetTimer(kDrawTimer, kDrawMs, nullptr);
    return TRUE;
}

void SideFigureDialog::OnTimer(UINT_PTR id) {
    if (id != kDrawTimer)
        return;
    KillTimer(kDrawTimer);
    Draw();
}

void SideFigureDialog::Draw() {
    formkit::ReportsHeld held;
    KakWin_SelPntHan(kBoundaryKind);
    KakWin_SelLinHan(kSideLine);
    for (int i = 0; i < m_work.count(); ++i) {
        const SideEntry& e = m_work.entry(i);
        std::u16string a, b;
        BoundWork::PointName(e.pointA, &a);
        BoundWork::PointName(e.pointB, &b);
        // Points without coordinates are drawn at 0, 0.
        double xa = 0, ya = 0, xb = 0, yb = 0;
        formkit::PointXY(e.pointA, &xa, &ya);
        formkit::PointXY(e.pointB, &xb, &yb);
        KakWin_EntPnt(e.pointA, e.pointA, a.c_str(), xa, ya);
        KakWin_EntPnt(e.pointB, e.pointB, b.c_str(), xb, yb);
        KakWin_EntLin(e.pointA, e.pointB);
    }
    KakWin_Drw(0);
    SetFocus();
}

void SideFigureDialog::OnDestroy() {
    KillTimer(kDrawTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::boundobs
