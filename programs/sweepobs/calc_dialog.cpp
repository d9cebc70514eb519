/*
 * Recalculates the coordinates of one work record's points, showing each on the dialog as it goes.
 * OnInitDialog first loads the station and checks the vertical-zero setting; a refusal by either
 * ends the dialog before a timer exists. Otherwise a short timer drives CalcNextPoint, which
 * handles the record at m_next, stores a measured point and moves on, and ends with 1 once the
 * index reaches the point count. m_busy keeps ticks from overlapping, and m_ended stops further
 * work once one of these steps has ended the dialog.
 */
#include "programs/sweepobs/calc_dialog.h"

#include "programs/sweepobs/face_geometry.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "libs/formkit/vertical_zero.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <array>

namespace olza::sweepobs {

namespace {

constexpr UINT_PTR kCalcTimer = 1;
constexpr UINT kCalcMs = 5;
constexpr const char16_t* kNoCoord = u"*************";

} // namespace

// Each decimal digit fills its own line of the message. Code 12 has units 2 and tens 1, so it
// reports both the missing station Z and the missing backsight; code 10 leaves the first line
// empty.
std::u16string StationMessage(int code) {
    const int units = code % 10;
    const char16_t* station = units == 1   ? u"器械点座標が存在しません。"
                              : units == 2 ? u"器械点にＺ座標が存在しません。"
                                           : u"";
    const char16_t* backsight = code / 10 % 10 != 0 ? u"後視点座標が存在しません。" : u"";
    return format(u"%s\n%s", station, backsight);
}

BEGIN_MESSAGE_MAP(CalcDialog, FaceScreen)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CalcDialog::CalcDialog(FaceWork& work)
    : FaceScreen(IDD_FACE_CALC), m_work(work), m_digits(GetIntJkn(u"ZhyKeta")) {}

BOOL CalcDialog::OnInitDialog() {
    FaceScreen::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    SetWindowText(m_work.part().title.c_str());
    const std::u16string part = format(u"%3d：%-12s", m_work.part().number, m_work.part().name.c_str());
    SetText(IDC_FACE_CALC_PART, part);
    const int code = LoadStationForCalc(m_work);
    // OK gives up this record only, with kNotDone; Cancel returns 2, which stops the host's batch.
    if (code != 0) {
        m_ended = true;
        EndDialog(Box(StationMessage(code).c_str(), part.c_str(), MB_OKCANCEL | MB_ICONHAND) == IDOK
                      ? kNotDone
                      : 2);
        return TRUE;
    }
    if (const std::u16string refusal = VerticalZeroRefusal(); !refusal.empty()) {
        m_ended = true;
        Box(refusal.c_str(), part.c_str(), MB_OK | MB_ICONHAND);
        EndDialog(kNotDone);
        return TRUE;
    }
    m_next = 0;
    m_busy = false;
    SetTimer(kCalcTimer, kCalcMs, nullptr);
    return TRUE;
}

// Goes through all the points before the first one is stored, so a mismatch found at a late point
// cannot leave the earlier ones already rewritten. Records that cannot be read or were not
// measured have no say.
std::u16string CalcDialog::VerticalZeroRefusal() const {
    const int setting = Instrument().cnfMode(10);
    for (int i = 0; i < m_work.pointCount(); ++i) {
        FacePointRecord r;
        if (!m_work.GetPointRecord(i, &r) || r.status != records::kFacePointMeasured)
            continue;
        if (std::u16string refusal = formkit::VerticalZeroRefusal(r.verticalZero, setting); !refusal.empty())
            return refusal;
    }
    return {};
}

void CalcDialog::CalcNextPoint() {
    if (m_busy || m_ended)
        return;
    // Should storing open a box, its message loop can deliver further timer ticks; without the
    // flag they would process the same m_next again. The paths that end the dialog leave it set.
    m_busy = true;
    if (m_next >= m_work.pointCount()) {
        m_ended = true;
        EndDialog(1);
        return;
    }
    FacePointRecord r;
    if (m_work.GetPointRecord(m_next, &r)) {
        const std::u16string name = ListName(r.pointNo);
        if (r.pointNo < 1) {
            SetText(IDC_FACE_CALC_NO, u"*****");
            SetText(IDC_FACE_CALC_NAME, u"");
            SetText(IDC_FACE_CALC_X, kNoCoord);
            SetText(IDC_FACE_CALC_Y, kNoCoord);
            SetText(IDC_FACE_CALC_Z, kNoCoord);
        } else {
            SetText(IDC_FACE_CALC_NO, format(u"%5d", r.pointNo));
            SetText(IDC_FACE_CALC_NAME, name);
            if (r.status == records::kFacePointMeasured) {
                const Xyz p = ObsToXyz(m_work, r.horizontalAngle, r.verticalAngle, r.slopeDistance);
                SetText(IDC_FACE_CALC_X, format(u"%13.*f", m_digits, p.x));
                SetText(IDC_FACE_CALC_Y, format(u"%13.*f", m_digits, p.y));
                SetText(IDC_FACE_CALC_Z, format(u"%13.*f", m_digits, p.z));
                // A declined overwrite keeps that point and goes on; a failure ends the run.
                if (!pointstore::store_run_goes_on(
                        GetSafeHwnd(),
                        pointstore::put_point(r.pointNo, name.c_str(), {std::array{p.x, p.y}, p.z}))) {
                    m_ended = true;
                    EndDialog(2);
                    return;
                }
            } else {
                SetText(IDC_FACE_CALC_X, kNoCoord);
                SetText(IDC_FACE_CALC_Y, kNoCoord);
                SetText(IDC_FACE_CALC_Z, kNoCoord);
            }
        }
    }
    // Reached also for unreadable, unnumbered and unmeasured records, which store nothing; without
    // this step the timer would meet the same record for ever.
    ++m_next;
    m_busy = false;
}

void CalcDialog::OnTimer(UINT_PTR id) {
    if (id == kCalcTimer)
        CalcNextPoint();
}

void CalcDialog::OnDestroy() {
    KillTimer(kCalcTimer);
    TDialog::OnDestroy();
}

} // namespace olza::sweepobs
