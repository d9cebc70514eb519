/*
 * Walks the check points one per timer tick and either recomputes their coordinates from the
 * measured angles and distance or puts the coordinates already recorded into the coordinate list.
 * OnInitDialog runs PreCheck first, and the timer starts only when that returns 0. OnTimer then
 * drives Step, with m_next, m_busy and m_ended carrying the state from tick to tick. Recalculation
 * depends on the station that PreCheck leaves in the shared CheckGeometry. A failed write ends the
 * run through Stop, and points handled before it keep their new values.
 */
#include "programs/coordcheck/calc_dialog.h"

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"

#include "libs/formkit/vertical_zero.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/unstored_box.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <array>

namespace olza::coordcheck {

namespace {

constexpr UINT_PTR kCalcTimer = 1;
// One point per tick lets the message loop run between points, so the labels can redraw. The
// interval sets a floor on the run time: 900 points take at least 4.5 seconds.
constexpr UINT kCalcMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(CalcDialog, CheckScreen)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CalcDialog::CalcDialog(Mode mode, CWnd* parent) : CheckScreen(IDD_CHECK_CALC, parent), m_mode(mode) {}

BOOL CalcDialog::OnInitDialog() {
    CheckScreen::OnInitDialog();
    SetWindowText(m_mode == kRegister ? u"座標データ更新中..." : u"点検点再計算中...");
    // Setting m_ended before EndDialog makes a later call of Step return at once. No timer exists
    // yet on this path.
    if (const int end = PreCheck(); end != 0) {
        m_ended = true;
        EndDialog(end);
        return TRUE;
    }
    ShowWindow(SW_SHOW);
    m_next = 0;
    m_busy = false;
    SetTimer(kCalcTimer, kCalcMs, nullptr);
    return TRUE;
}

// Registering needs only a confirmation, because Step then uses the recorded coordinates and no
// station. Declining it returns IDOK, which ends the screen with the same result as a finished
// run.
int CalcDialog::PreCheck() {
    const CheckWork& w = CheckWork::Get();
    if (m_mode == kRegister)
        return Box(u"計測結果座標を座標データ領域に登録します。\nよろしいですか？", u"確認",
                   MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK
                   ? 0
                   : IDOK;
    const CheckSetupRecord& s = w.setup();
    // X and Y are tested before Z, so a station lacking both is reported once, for X and Y. The
    // backsight needs no Z because it only gives a direction.
    const char16_t* station = PointXYMissing(s.stationNo) != 0 ? u"器械点座標が存在しません。"
                              : PointZMissing(s.stationNo) != 0 ? u"器械点にＺ座標が存在しません。"
                                                                : u"";
    const char16_t* backsight = PointXYMissing(s.backsightNo) != 0 ? u"後視点座標が存在しません。" : u"";
    const std::u16string title = format(u"%3d：%-12s", w.header().number, w.header().name.c_str());
    if (station[0] != 0 || backsight[0] != 0) {
        const std::u16string text = format(u"%s\n%s", station, backsight);
        return Box(text.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONHAND) == IDOK ? kNotDone : IDCANCEL;
    }
    // Angles read under another vertical-zero setting would give other coordinates.
    const int setting = VerticalZeroSetting();
    for (int i = 0; i < w.count(); ++i) {
        const CheckPointRecord& r = w.point(i);
        if (r.state != records::kCheckMeasured)
            continue;
        // One measured point with a refused setting stops the whole run before anything is
        // recalculated, so the record never mixes old and new results for this reason.
        if (const std::u16string refusal = formkit::VerticalZeroRefusal(r.verticalZero, setting);
            !refusal.empty()) {
            Box(refusal.c_str(), title.c_str(), MB_OK | MB_ICONHAND);
            return kNotDone;
        }
    }
    // The station is computed after all checks have passed, so a refused run leaves the shared
    // station untouched. Step relies on it for ComputeCoords.
    CheckGeometry::Get().ComputeStation(s);
    return 0;
}

void CalcDialog::Step() {
    // A message box opened while a point is being stored runs its own message loop, and the timer
    // goes on firing in it. Without m_busy such a tick would handle the same point again.
    if (m_busy || m_ended)
        return;
    m_busy = true;
    CheckWork& w = CheckWork::Get();
    if (m_next >= w.count()) {
        m_ended = true;
        EndDialog(IDOK);
        return;
    }
    CheckPointRecord r = w.point(m_next);
    std::u16string name;
    GetPointName(r.pointNo, &name);
    SetText(IDC_CHECK_CALC_NO, format(u"%5ld", long{r.pointNo}));
    SetText(IDC_CHECK_CALC_NAME, name);
    // Points without a measurement keep the asterisks and are passed over without being calculated
    // or stored.
    std::u16string tx = u"*************", ty = tx, tz = tx;
    if (r.state == records::kCheckMeasured) {
        if (m_mode != kRegister) {
            CheckGeometry::Get().ComputeCoords(r.horizontalAngle, r.verticalAngle, r.slopeDistance,
                                               r.targetHeight, &r.x, &r.y, &r.z);
            if (w.SavePoint(m_next, r) != 0) { // its box shown; the record stays as stored
                Stop();
                return;
            }
        } else if (!pointstore::store_run_goes_on(
                       GetSafeHwnd(),
                       pointstore::put_point(r.pointNo, name.c_str(), {std::array{r.x, r.y}, r.z}))) {
            // A declined overwrite keeps that point and goes on; a failure ends the run.
            Stop();
            return;
        }
        tx = format(u"%.3f", r.x);
        ty = format(u"%.3f", r.y);
        tz = format(u"%.3f", r.z);
    }
    SetText(IDC_CHECK_CALC_X, tx);
    SetText(IDC_CHECK_CALC_Y, ty);
    SetText(IDC_CHECK_CALC_Z, tz);
    // The index moves on only after the point has been dealt with; both failure paths return
    // before this.
    ++m_next;
    m_busy = false;
}

void CalcDialog::Stop() {
    m_ended = true;
    EndDialog(IDCANCEL);
}

void CalcDialog::OnTimer(UINT_PTR id) {
    if (id == kCalcTimer)
        Step();
}

void CalcDialog::OnDestroy() {
    KillTimer(kCalcTimer);
    CheckScreen::OnDestroy();
}

} // namespace olza::coordcheck
