/*
 * Draws the stored sides as lines between their boundary points, in a KakWin figure created when
 * the dialog opens and deleted when it is destroyed. Opening only prepares the figure and starts a
 * timer; the first tick does the drawing. Points are entered before the line that joins them, and
 * those without coordinates are collected and reported once the figure is drawn.
 */
#include "programs/boundobs/figure_dialog.h"

#include "programs/boundobs/boundobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/message_box.h"
#include "libs/formkit/point_lookup.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <set>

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
    // A timer repeats until it is killed, and the message box in Draw runs its own message loop,
    // which would deliver further ticks and draw again.
    KillTimer(kDrawTimer);
    Draw();
}

void SideFigureDialog::Draw() {
    // A set, so that a point shared by several sides is counted once in the message.
    std::set<int> missing;
    {
        // Held for this block only, so it is released before the message box opens.
        formkit::ReportsHeld held;
        KakWin_SelPntHan(kBoundaryKind);
        KakWin_SelLinHan(kSideLine);
        // A point without coordinates is left out with its sides: at 0, 0 it would look surveyed
        // and pull the figure's extent out to the origin.
        const auto enter = [&missing](int no) {
            double x = 0, y = 0;
            if (formkit::PointXY(no, &x, &y) != 0) {
                missing.insert(no);
                return false;
            }
            std::u16string name;
            BoundWork::PointName(no, &name);
            KakWin_EntPnt(no, no, name.c_str(), x, y);
            return true;
        };
        for (int i = 0; i < m_work.count(); ++i) {
            const SideEntry& e = m_work.entry(i);
            // Both points are entered before the test; inside the condition, a missing A would
            // skip B, and B would not appear in the figure.
            const bool a = enter(e.pointA);
            const bool b = enter(e.pointB);
            if (a && b)
                KakWin_EntLin(e.pointA, e.pointB);
        }
        KakWin_Drw(0);
    }
    if (!missing.empty())
        ::TMessageBox(
            GetSafeHwnd(),
            format(u"座標のない点（%d点）は\n確認図に表示していません。", int(missing.size())).c_str(),
            u"確認", MB_OK | MB_ICONINFORMATION);
    SetFocus();
}

void SideFigureDialog::OnDestroy() {
    // The timer is still running if the screen closes before its first tick.
    KillTimer(kDrawTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::boundobs
