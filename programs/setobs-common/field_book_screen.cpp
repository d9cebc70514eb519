/*
 * Runs the field-book walk inside a modal dialog, one step per timer tick, so the window keeps
 * painting and can be cancelled between steps. OnInitDialog creates the walk and the hold on the
 * field book, OnTimer calls Step, and Step shows what the walk returned and passes computed points
 * to the report callback. Finishing, cancelling and destroying the window each stop the timer and
 * release the hold.
 */
#include "programs/setobs-common/field_book_screen.h"

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_resource.h"

#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(FieldBookScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

FieldBookScreen::FieldBookScreen(Report report, FieldBookStore store)
    : TDialog(Ctx().control() ? IDD_BOOK_CALC : IDD_SPUR_BOOK_CALC), m_report(std::move(report)),
      m_store(store) {}

int FieldBookScreen::Id(int ctrl, int spur) const {
    return Ctx().control() ? ctrl : spur;
}

BOOL FieldBookScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    m_walk.emplace(Ctx().settings.verticalZeroMode, m_store);
    m_busy = false;
    m_bookHeld.emplace();
    // Started last, so the walk and the hold exist before the first tick can arrive.
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
}

void FieldBookScreen::OnCancel() {
    KillTimer(kTickTimer);
    m_bookHeld.reset();
    EndDialog(IDCANCEL);
}

// Covers a window that goes away without OnCancel or a finished walk; after either of those,
// killing the timer and resetting the hold again does no harm.
void FieldBookScreen::OnDestroy() {
    KillTimer(kTickTimer);
    m_bookHeld.reset();
    TDialog::OnDestroy();
}

void FieldBookScreen::ClearPoint() {
    for (int id : {Id(IDC_BC_POINT_NO, IDC_SBC_POINT_NO), Id(IDC_BC_POINT_NAME, IDC_SBC_POINT_NAME),
                   Id(IDC_BC_ANGLE, IDC_SBC_ANGLE), Id(IDC_BC_DISTANCE, IDC_SBC_DISTANCE)})
        SetDlgItemText(id, u"");
}

void FieldBookScreen::OnTimer(UINT_PTR id) {
    // The busy flag drops a tick that arrives while a step is still running, for instance if the
    // report callback pumps messages; otherwise the walk would advance inside its own step.
    if (id != kTickTimer || m_busy || !m_walk)
        return;
    m_busy = true;
    Step();
    m_busy = false;
}

void FieldBookScreen::Step() {
    const int stationNo = Id(IDC_BC_STATION_NO, IDC_SBC_STATION_NO);
    const int stationName = Id(IDC_BC_STATION_NAME, IDC_SBC_STATION_NAME);
    switch (m_walk->Next()) {
    case FieldBookWalk::Step::StationLoaded:
    case FieldBookWalk::Step::StationPassed: {
        SetWindowText(u"データロード中...");
        SetDlgItemText(stationNo, u"");
        SetDlgItemText(stationName, u"");
        ClearPoint();
        const int point = m_walk->station().stationPoint;
        // A passed station leaves loaded() false, so its fields stay blank and the number read
        // above goes unused.
        if (m_walk->loaded()) {
            SetDlgItemText(stationNo, format(u"%5d", point).c_str());
            SetDlgItemText(stationName, PointNameOf(point).c_str());
        }
        break;
    }
    case FieldBookWalk::Step::Point: {
        SetWindowText(u"野帳計算中...");
        ClearPoint();
        const int point = m_walk->pointNo();
        SetDlgItemText(Id(IDC_BC_POINT_NO, IDC_SBC_POINT_NO), format(u"%5d", point).c_str());
        SetDlgItemText(Id(IDC_BC_POINT_NAME, IDC_SBC_POINT_NAME), PointNameOf(point).c_str());
        const FieldBookRow& row = m_walk->row();
        // A point that could not be reduced or stored shows its number alone.
        if (row.code == kBookStored) {
            WCHAR text[64] = {};
            // Works on a copy, so the row given to the report below keeps its angle in ddd.mmss.
            double angle = row.angle;
            Calc_dmsrad(&angle);
            Calc_angpr(angle, 9, 0, 1, text);
            SetDlgItemText(Id(IDC_BC_ANGLE, IDC_SBC_ANGLE), text);
            Calc_fmpr(row.distance, 3, 3, 1, text);
            SetDlgItemText(Id(IDC_BC_DISTANCE, IDC_SBC_DISTANCE), text);
        }
        if (m_report)
            m_report(row, FieldBookText(row.code));
        break;
    }
    case FieldBookWalk::Step::Passed:
        SetWindowText(u"野帳計算中...");
        break;
    case FieldBookWalk::Step::Finished:
        break;
    }
    // Tested after the display, so the last point is still shown and reported before the dialog
    // closes. With no stations at all, the first tick ends here with 1.
    if (m_walk->done()) {
        KillTimer(kTickTimer);
        m_bookHeld.reset();
        EndDialog(1);
    }
}

int RunFieldBookSilently() {
    FieldBookScreen screen;
    const INT_PTR result = screen.DoModal();
    // Only a completed walk ends with 1; cancelling gives IDCANCEL and a dialog that could not be
    // created gives -1, and both count as failure.
    return result == 1 && !screen.notWritten() ? 0 : 1;
}

} // namespace olza::setobs
