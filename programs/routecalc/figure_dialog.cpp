/*
 * Shows the route as a picture: the dialog creates a resultwin figure, ties it to its drawing area
 * and has DrawRouteFigure fill it from the route's main points. DrawRouteFigure works on whichever
 * figure is current, so the figure must exist before the call, and the dialog deletes it when its
 * window is destroyed.
 */
#include "programs/routecalc/figure_dialog.h"

#include "programs/routecalc/route_points.h"
#include "programs/routecalc/routecalc_resource.h"

#include "libs/tslink/tslink.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"

#include <string>

namespace olza::routecalc {

namespace {
constexpr int kMainPointKind = 2;
constexpr int kElementLineKind = 101;
} // namespace

void DrawRouteFigure(const RouteState& route) {
    KakWin_DrwClr();
    KakWin_Drw(1);
    const int count = route.MainPointCount();
    if (count == 0)
        return;
    KakWin_SelPntHan(kMainPointKind);
    KakWin_FigStt(1, kElementLineKind);
    bool havePrevious = false;
    double px = 0, py = 0;
    MainPoint previous{};
    for (int i = 0; i < count; ++i) {
        MainPoint mp{};
        if (route.ReadMainPoint(i, &mp) != 0) {
            // A gap breaks the chain: if point 1 of 0 to 3 cannot be read, the others are entered
            // but only the element from 2 to 3 is drawn.
            havePrevious = false;
            continue;
        }
        double x = 0, y = 0;
        if (PointXY(mp.pointNo, &x, &y) != 0) {
            // No place for it: drawn on its predecessor it would show a route that is not there.
            havePrevious = false;
            continue;
        }
        std::u16string name;
        PointName(mp.pointNo, &name);
        KakWin_EntPnt(mp.pointNo, mp.pointNo, name.c_str(), x, y);
        if (havePrevious) {
            // An element is kept in the record of the point where it begins, so kind, radii and
            // parameter come from the predecessor: kind 1 with startRadius 50 there draws an arc
            // of radius 50 ending at this point.
            switch (previous.kind) {
            case 0:
                KakWin_FigMdlLin(px, py, x, y);
                break;
            case 1:
                KakWin_FigMdlArc(px, py, x, y, previous.startRadius);
                break;
            case 2:
                KakWin_FigMdlClo(px, py, x, y, previous.startRadius, previous.paramA, previous.endRadius);
                break;
            default:
                break;
            }
        }
        havePrevious = true;
        px = x;
        py = y;
        previous = mp;
    }
    KakWin_FigEnd();
    KakWin_Drw(0);
}

BEGIN_MESSAGE_MAP(RouteFigureDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL RouteFigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    TSLINKProcessEnable(0);
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_FIGURE_AREA, 0, 0);
    KakWin_PntHanTtl(kMainPointKind, u"設置点");
    KakWin_Dsp(1);
    DrawRouteFigure(m_route);
    SetCursor(cursor);
    TSLINKProcessEnable(1);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RouteFigureDialog::OnDestroy() {
    // Done before the base handler, while the window that the figure is linked to still exists.
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::routecalc
