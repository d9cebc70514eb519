/*
 * Draws the station, the backsight and the check points in a window that is filled while the
 * surveyor works. OnInitDialog sets up the drawing and enters the fixed points, then a timer lets
 * FillStep add one record per tick until all are in. EnterPoint and RemovePoint also serve the
 * observation screen, which keeps the figure in step with its store.
 */
#include "programs/fixobs/figure_window.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::fixobs {

namespace {

constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kFillMs = 5;
constexpr int kStationKind = 10, kBacksightKind = 11, kPointKind = 2;
constexpr int kBacksightLine = 103, kRayLine = 101;

} // namespace

BEGIN_MESSAGE_MAP(FigureWindow, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

FigureWindow::FigureWindow() : TDialog(IDD_FIX_FIGURE) {}

BOOL FigureWindow::OnInitDialog() {
    TDialog::OnInitDialog();
    m_title.SubclassDlgItem(IDC_FIX_BUTTON0, this);
    m_title.m_state = formkit::ColorIndicator::kBlue;
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_FIX_FIGURE_AREA, 0, 0);
    KakWin_PntHanTtl(kStationKind, u"器械点");
    KakWin_PntHanTtl(kBacksightKind, u"後視点");
    KakWin_PntHanTtl(kPointKind, u"視準点");
    FixState& s = State();
    records::FixStationRecord st;
    FixReadStation(s, &st);
    m_station = st.stationPoint;
    std::u16string name;
    double x = 0, y = 0;
    FixPointNameXY(m_station, &name, &x, &y);
    KakWin_SelPntHan(kStationKind);
    KakWin_EntPnt(m_station, m_station, name.c_str(), x, y);
    FixPointNameXY(s.backsightPoint, &name, &x, &y);
    KakWin_SelPntHan(kBacksightKind);
    KakWin_EntPnt(s.backsightPoint, s.backsightPoint, name.c_str(), x, y);
    // The line names its ends by point number, so both points are entered before it.
    KakWin_SelLinHan(kBacksightLine);
    KakWin_EntLin(m_station, s.backsightPoint);
    m_entered = 0;
    SetTimer(kFillTimer, kFillMs, nullptr);
    return TRUE;
}

void FigureWindow::OnTimer(UINT_PTR id) {
    if (id == kFillTimer)
        FillStep();
}

void FigureWindow::FillStep() {
    // Keeps a tick from entering the step again if a call inside it lets further timer messages
    // through.
    if (m_busy)
        return;
    m_busy = true;
    FixState& s = State();
    // The count is read afresh on each tick, so records added during filling are included. With 3
    // records, three ticks enter them and the fourth draws the figure and ends the timer.
    if (m_entered < FixPointCount(s)) {
        records::FixPointRecord r;
        if (FixReadPoint(s, m_entered, &r) == 0)
            EnterPoint(r);
        // Advances after a failed read too, so one unreadable record is left out instead of
        // holding up the filling.
        ++m_entered;
    } else {
        KakWin_Drw(0);
        KakWin_DrwFlg(1);
        KillTimer(kFillTimer);
    }
    m_busy = false;
}

void FigureWindow::EnterPoint(const records::FixPointRecord& r) {
    std::u16string name;
    FixPointName(r.pointNo, &name);
    KakWin_SelPntHan(kPointKind);
    KakWin_EntPnt(r.pointNo, r.pointNo, name.c_str(), r.reference.x, r.reference.y);
    KakWin_SelLinHan(kRayLine);
    KakWin_EntLin(m_station, r.pointNo);
}

void FigureWindow::RemovePoint(int pointNo) {
    KakWin_DelEntPnt(pointNo, pointNo, 0, 0);
    KakWin_Drw(1);
}

void FigureWindow::Show(bool on) {
    ShowWindow(on ? SW_SHOWNORMAL : SW_HIDE);
    KakWin_Dsp(on ? 1 : 0);
    // Over the observation screen's own controls.
    if (on)
        BringWindowToTop();
}

void FigureWindow::OnCancel() {
    // Hides the window instead of ending it, so the filled figure can be shown again.
    Show(false);
}

void FigureWindow::OnDestroy() {
    KakWin_Del();
    KillTimer(kFillTimer);
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
