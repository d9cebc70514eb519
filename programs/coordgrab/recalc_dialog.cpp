/*
 * Recalculates one work record without user input, one observation per timer tick, so the dialog
 * can repaint in between. OnInitDialog first checks station, backsight and vertical zero and
 * starts the timer only when they pass. Step then reads, reduces, shows and registers the
 * observation at m_next until the count is reached. The end code tells the batch whether to go on.
 */
#include "programs/coordgrab/recalc_dialog.h"

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/grab_reduce.h"

#include "libs/formkit/vertical_zero.h"
#include "libs/pointstore/unstored_box.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::coordgrab {

namespace {

constexpr UINT_PTR kCalcTimer = 1;
constexpr UINT kCalcMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(RecalcDialog, GrabScreen)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RecalcDialog::RecalcDialog(GrabWork& work) : GrabScreen(IDD_GRAB_RECALC), m_work(work) {}

BOOL RecalcDialog::OnInitDialog() {
    GrabScreen::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    SetWindowText(m_work.title().c_str());
    const std::u16string work = format(u"%3d：%-12s", m_work.workNo(), m_work.workName().c_str());
    SetText(IDC_GRAB_CALC_WORK, work);
    // The header's station and backsight into the state, then their coordinates.
    GrabHeader h;
    std::u16string name;
    m_work.ReadHeader(&h, &name);
    const StationBacksight sb = m_work.ResolveStationBacksight();
    const char16_t* station = sb.stationStatus == 1   ? u"器械点座標が存在しません。"
                              : sb.stationStatus == 2 ? u"器械点にＺ座標が存在しません。"
                                                      : u"";
    const char16_t* backsight = sb.backsightStatus == 1 ? u"後視点座標が存在しません。" : u"";
    // Both messages share one box. OK gives up only this record, while any other answer ends with
    // 2 and stops the batch.
    if (station[0] != 0 || backsight[0] != 0) {
        const std::u16string text = format(u"%s\n%s", station, backsight);
        EndDialog(Box(text.c_str(), work.c_str(), MB_OKCANCEL | MB_ICONHAND) == IDOK ? kNotDone : 2);
        m_ended = true;
        return TRUE;
    }
    // A non-empty refusal text means the record's vertical zero does not suit the current one, so
    // it is left before any point is written.
    if (const std::u16string refusal = formkit::VerticalZeroRefusal(h.verticalZero, Calls().verticalZero());
        !refusal.empty()) {
        Box(refusal.c_str(), work.c_str(), MB_OK | MB_ICONHAND);
        EndDialog(kNotDone);
        m_ended = true;
        return TRUE;
    }
    m_busy = false;
    m_next = 0;
    SetTimer(kCalcTimer, kCalcMs, nullptr);
    return TRUE;
}

void RecalcDialog::Step() {
    // A box or a list write may let further ticks in, and m_busy keeps them from handling the same
    // observation twice. It stays set once the dialog has ended.
    if (m_busy || m_ended)
        return;
    m_busy = true;
    if (m_next >= m_work.count()) {
        m_ended = true;
        EndDialog(1);
        return;
    }
    GrabObservation obs;
    std::u16string name;
    // An observation that cannot be read is passed over, and the run goes on with the next.
    if (m_work.ReadObservation(m_next, &obs, &name) == 0) {
        SetText(IDC_GRAB_CALC_NO, format(u"%5d", obs.pointNo));
        SetText(IDC_GRAB_CALC_NAME, name);
        const Reduced r = ReduceObservation(m_work, obs.horizontalAngle, obs.verticalAngle, obs.slopeDistance,
                                            obs.targetHeight);
        // Relies on the XYZ and XY modes being numbered no higher than kGrabModeXY, with Z above
        // it. It affects the display only; RegisterPoint gets the mode itself.
        const bool xy = obs.recordMode <= records::kGrabModeXY;
        SetText(IDC_GRAB_CALC_X, CoordText(r.x, xy));
        SetText(IDC_GRAB_CALC_Y, CoordText(r.y, xy));
        SetText(IDC_GRAB_CALC_Z,
                CoordText(r.z, m_work.measure3D() != 0 && obs.recordMode != records::kGrabModeXY));
        if (!pointstore::store_run_goes_on(
                GetSafeHwnd(), RegisterPoint(obs.pointNo, name, obs.recordMode, m_work.measure3D(), r))) {
            // Points registered on earlier ticks stay in the list.
            m_ended = true;
            EndDialog(2);
            return;
        }
    }
    ++m_next;
    m_busy = false;
}

void RecalcDialog::OnTimer(UINT_PTR id) {
    if (id == kCalcTimer)
        Step();
}

void RecalcDialog::OnDestroy() {
    KillTimer(kCalcTimer);
    TDialog::OnDestroy();
}

} // namespace olza::coordgrab
