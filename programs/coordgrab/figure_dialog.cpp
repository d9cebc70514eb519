/*
 * Puts the station, the backsight and the sighted points into the KakWin drawing. OnInitDialog
 * sets the drawing up and starts a timer; each tick enters one observation through FillStep, and
 * the tick that finds none left draws the whole and stops the timer. AddPoint and RemovePoint then
 * follow single changes. Places are reduced afresh from the work record by PlaceOf. The KakWin
 * calls that enter points and lines name no window, so they rely on the drawing and the selections
 * that OnInitDialog left in force.
 */
#include "programs/coordgrab/figure_dialog.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/grab_reduce.h"

#include "libs/pointstore/pointstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::coordgrab {

namespace {

constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kFillMs = 5;
constexpr int kStationKind = 10, kBacksightKind = 11, kPointKind = 2;
constexpr int kBacksightLine = 103, kRayLine = 101;

} // namespace

BEGIN_MESSAGE_MAP(FigureDialog, GrabScreen)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureDialog::FigureDialog(GrabWork& work) : GrabScreen(IDD_GRAB_FIGURE), m_work(work) {}

BOOL FigureDialog::OnInitDialog() {
    GrabScreen::OnInitDialog();
    m_caption.SubclassDlgItem(IDC_GRAB_BUTTON0, this);
    m_caption.m_state = formkit::ColorIndicator::kBlue;
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_GRAB_FIGURE_AREA, 0, 0);
    KakWin_PntHanTtl(kStationKind, u"器械点");
    KakWin_PntHanTtl(kBacksightKind, u"後視点");
    KakWin_PntHanTtl(kPointKind, u"視準点");
    int station = 0, backsight = 0;
    std::u16string stationName, backsightName;
    double sx = 0, sy = 0, bx = 0, by = 0, z = 0;
    const bool missing = m_work.StationPoint(&station, &stationName, &sx, &sy, &z) != 0 ||
                         m_work.BacksightPoint(&backsight, &backsightName, &bx, &by, &z) != 0;
    if (missing) {
        sx = sy = by = 0;
        bx = 10;
    }
    m_station = station;
    KakWin_SelPntHan(kStationKind);
    KakWin_EntPnt(station, station, stationName.c_str(), sx, sy);
    KakWin_SelPntHan(kBacksightKind);
    KakWin_EntPnt(backsight, backsight, backsightName.c_str(), bx, by);
    // These selections stay in force after the station and backsight are entered: FillStep and
    // AddPoint select nothing themselves and count on the point kind and the ray line.
    KakWin_SelPntHan(kPointKind);
    KakWin_SelLinHan(kBacksightLine);
    KakWin_EntLin(station, backsight);
    KakWin_SelLinHan(kRayLine);
    m_next = 0;
    m_busy = false;
    SetTimer(kFillTimer, kFillMs, nullptr);
    return TRUE;
}

// The reduction runs in every mode, but a Z-only observation did not set the point's XY, so the
// listed position replaces the reduced one. Without a listed XY there is nothing to draw.
bool FigureDialog::PlaceOf(const GrabObservation& obs, double* x, double* y) {
    const Reduced r = ReduceObservation(m_work, obs.horizontalAngle, obs.verticalAngle, obs.slopeDistance,
                                        obs.targetHeight);
    *x = r.x;
    *y = r.y;
    if (obs.recordMode != records::kGrabModeZ)
        return true;
    const int i = JZaSearchNo(obs.pointNo);
    return i >= 0 && JZaHasXY(i) == 0 && JZaGetXY(i, x, y) == 0;
}

// An observation that cannot be read or has no place is skipped, yet m_next still moves on;
// otherwise the fill would stay on it for good. count() is read anew at each step, so observations
// recorded during the fill are reached too. m_busy keeps a nested call from entering the same
// observation twice.
void FigureDialog::FillStep() {
    if (m_busy || m_filled)
        return;
    m_busy = true;
    if (m_next < m_work.count()) {
        GrabObservation obs;
        std::u16string name;
        double x = 0, y = 0;
        if (m_work.ReadObservation(m_next, &obs, &name) == 0 && PlaceOf(obs, &x, &y)) {
            KakWin_EntPnt(obs.pointNo, obs.pointNo, name.c_str(), x, y);
            KakWin_EntLin(m_station, obs.pointNo);
        }
        ++m_next;
    } else {
        KakWin_Drw(0);
        KakWin_DrwFlg(1);
        KillTimer(kFillTimer);
        m_filled = true;
    }
    m_busy = false;
}

void FigureDialog::OnTimer(UINT_PTR id) {
    if (id == kFillTimer)
        FillStep();
}

// The name comes from the point list, so the observation must have been written there first.
void FigureDialog::AddPoint(const GrabObservation& obs) {
    double x = 0, y = 0;
    if (!PlaceOf(obs, &x, &y))
        return;
    KakWin_EntPnt(obs.pointNo, obs.pointNo, ListName(obs.pointNo).c_str(), x, y);
    KakWin_EntLin(m_station, obs.pointNo);
}

void FigureDialog::RemovePoint(int pointNo) {
    KakWin_DelEntPnt(pointNo);
    KakWin_Drw(1);
}

void FigureDialog::Show(bool on) {
    ShowWindow(on ? SW_SHOWNORMAL : SW_HIDE);
    KakWin_Dsp(on ? 1 : 0);
    if (on) {
        // Points recorded since the fill may lie outside the last fit.
        if (m_filled)
            KakWin_Drw(0);
        BringWindowToTop();
    }
}

// Hides the window instead of ending the dialog, so the drawing and a fill still running are kept
// for the next Show.
void FigureDialog::OnCancel() {
    Show(false);
}

void FigureDialog::OnDestroy() {
    TDialog::OnDestroy();
    KakWin_Del();
    // The timer may still be running when the window is closed before the fill has ended.
    KillTimer(kFillTimer);
}

} // namespace olza::coordgrab
