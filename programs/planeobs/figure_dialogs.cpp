/*
 * Runs the two dialogs that draw observed geometry through the figure window, one for the current
 * station and one for the stored stations. Each sets its figure up in OnInitDialog, fills it from
 * a timer afterwards and deletes it in OnDestroy. The first takes one observation entry per tick
 * and also accepts single additions and removals, while the second enters its stations in one
 * tick. What a record adds to the figure is decided in figure_fill.
 */
#include "programs/planeobs/figure_dialogs.h"

#include "programs/planeobs/figure_fill.h"
#include "programs/planeobs/views_resource.h"

#include "libs/tslink/tslink.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"

namespace olza::planeobs {

namespace {

constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kConfirmFillMs = 5;
constexpr UINT kOverallStartMs = 60;

void CreateFigure(CWnd& screen) {
    KakWin_Crt();
    KakWin_Lnk(screen.GetSafeHwnd(), IDC_FIGURE_AREA, 0, KAKWIN_OWN_BUTTONS);
    SetFigureTitles();
}

} // namespace

BEGIN_MESSAGE_MAP(ConfirmFigureDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_FIGURE_CLOSE, OnClose)
END_MESSAGE_MAP()

ConfirmFigureDialog::ConfirmFigureDialog(WorkRecord& work) : TDialog(IDD_CONFIRM_FIGURE), m_work(work) {}

BOOL ConfirmFigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    CreateFigure(*this);
    const int station = m_work.stationPoint;
    KakWin_SelPntHan(kStationClass);
    KakWin_EntPnt(station, station, PointName(station).c_str(), m_work.ctx.stationX, m_work.ctx.stationY);
    m_next = 0;
    SetTimer(kFillTimer, kConfirmFillMs, nullptr);
    return TRUE;
}

void ConfirmFigureDialog::OnTimer(UINT_PTR id) {
    if (id != kFillTimer || m_busy)
        return;
    // Set so that a tick arriving during the work below is dropped and no entry is handled twice.
    m_busy = true;
    const StationContext& ctx = m_work.ctx;
    if (m_next < ctx.entries.size()) {
        ObservationRecord r;
        if (ctx.entries[m_next].faceStep == 0 && m_work.ReadObservation(static_cast<int>(m_next), &r))
            EnterObservation(ctx, m_work.stationPoint, r);
        // The index moves on even when the entry is skipped or can't be read, so one failed read
        // doesn't hold up the fill.
        ++m_next;
    } else {
        KillTimer(kFillTimer);
        KakWin_Drw(0);
        KakWin_DrwFlg(1);
    }
    m_busy = false;
}

void ConfirmFigureDialog::Show(bool on) {
    ShowWindow(on ? SW_SHOW : SW_HIDE);
    KakWin_Dsp(on ? 1 : 0);
    if (on)
        BringWindowToTop();
}

void ConfirmFigureDialog::AddObservation(int kind, int faceAndType, int pointNo,
                                         const ObservationRecord& record) {
    // The arguments override the record's own fields on a copy, leaving the caller's record as it
    // was. With faceAndType 0x0102 the copy gets face step 1 and point type 2, and
    // EnterObservation then adds nothing.
    ObservationRecord r = record;
    r.kind = kind;
    r.faceStep = static_cast<uint8_t>((faceAndType >> 8) & 0xFF);
    r.pointType = static_cast<uint8_t>(faceAndType & 0xFF);
    r.pointNo = pointNo;
    EnterObservation(m_work.ctx, m_work.stationPoint, r);
}

void ConfirmFigureDialog::RemovePoint(int pointNo) {
    KakWin_DelEntPnt(pointNo, pointNo);
    KakWin_Drw(1);
}

void ConfirmFigureDialog::OnClose() {
    Show(false);
}

void ConfirmFigureDialog::OnDestroy() {
    KillTimer(kFillTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(OverallFigureDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

OverallFigureDialog::OverallFigureDialog(const WorkRecord& work)
    : TDialog(IDD_OVERALL_FIGURE), m_work(work) {}

BOOL OverallFigureDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    CreateFigure(*this);
    KakWin_Dsp(1);
    SetTimer(kFillTimer, kOverallStartMs, nullptr);
    return TRUE;
}

void OverallFigureDialog::OnTimer(UINT_PTR id) {
    if (id != kFillTimer)
        return;
    KillTimer(kFillTimer);
    TSLINKProcessEnable(0);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Stored order matters, since a station missing from the coordinate list can be placed from a
    // target that an earlier station entered.
    for (int i = 0; i < m_work.stationCount; ++i)
        EnterStoredStation(m_work, i);
    KakWin_Drw(0);
    SetCursor(previous);
    TSLINKProcessEnable(1);
    SetFocus();
}

void OverallFigureDialog::OnDestroy() {
    KillTimer(kFillTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::planeobs
