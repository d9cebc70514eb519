/*
 * Observes a point from the instrument point, shows its angles, slope distance and coordinates,
 * and registers it. Instrument events and typed fields both end in m_ha, m_va, m_sd, m_hd and
 * m_vd; Compute turns these into X, Y and Z, and Register stores what Compute left. m_record tells
 * the distance events whether to just show a distance (0) or to complete a recording with fresh
 * angles (1). The dialog never closes itself: a successful OK or a cancel posts to the notify
 * window.
 */
#include "programs/stake-common/stake_coord_obs_dialog.h"

#include "programs/stake-common/stake_coord_store.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_work.h"

#include "libs/cogokit/cogokit.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/window.h"
#include "programs/stake-common/stake_constants.h"

#include <cmath>

namespace olza::stake {

namespace {

constexpr UINT kRecordStep = 6024;
constexpr int kNoAngle = 999999999;
constexpr double kNoDistance = 999999999.0;

// Two markers stand for no distance: the members' initial value and 1e-37. Zero is not one of
// them, so callers that reject it test for it separately.
bool Missing(double v) {
    return v == kNoDistance || v == 1e-37;
}

// Calc_dmssec converts in place to arc-seconds. The cast drops the fraction instead of rounding,
// so 59.9 becomes 59.
int Truncated(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(dms);
}

} // namespace

BEGIN_MESSAGE_MAP(ZaKanskDialog, TDialog)
ON_MESSAGE(kEvent, OnInstrumentEvent)
ON_MESSAGE(kRecordStep, OnRecordStep)
END_MESSAGE_MAP()

ZaKanskDialog::ZaKanskDialog(HWND notify, const StakeObserveFrom& from)
    : TDialog(IDD_STAKE_COORD_OBS), m_notify(notify), m_from(from) {}

BOOL ZaKanskDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_no, IDC_COORD_NO, m_name, IDC_COORD_NAME);
    StakePresetNextPoint(m_no);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_haField, IDC_COORD_HA, kEmpty, 4, rounding, 4);
    LinkEdit(m_vaField, IDC_COORD_VA, kEmpty, 4, rounding, 4);
    LinkEdit(m_sdField, IDC_COORD_SD, kEmpty, 0.0, 9999.999, 3, 4);
    StakeShowZ(GetSafeHwnd(), StakeIs3D());
    RefreshReflector();
    Show();
    Compute();
    m_no.SetFocusPnonm();
    return FALSE;
}

void ZaKanskDialog::TakeAngles() {
    m_ha = TSLINKGetAngleData(1);
    m_va = TSLINKGetAngleData(3);
}

void ZaKanskDialog::TakeDistances() {
    m_sd = TSLINKGetDistData(4);
    m_hd = TSLINKGetDistData(5);
    m_vd = TSLINKGetDistData(6);
}

void ZaKanskDialog::RefreshReflector() {
    m_reflectorMm = static_cast<int>(TSLINKGetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21) * 1000);
}

// A missing slope distance is shown as an empty field, so the IsNull tests in OnRecordStep and
// Register see it as not given.
void ZaKanskDialog::Show() {
    m_haField.SetSec(m_ha < 0 ? kNoAngle : m_ha);
    m_vaField.SetSec(m_va < 0 ? kNoAngle : m_va);
    m_sdField.SetVal(Missing(m_sd) ? kEmpty : m_sd);
}

void ZaKanskDialog::Compute() {
    // Cleared first, so that leaving early for a missing angle or distance also stops Register
    // from storing the coordinates of an earlier measurement.
    m_hasXY = false;
    const bool noAngle = m_ha < 0 || m_ha == kNoAngle || m_va < 0 || m_va == kNoAngle;
    if (noAngle || Missing(m_sd) || Missing(m_hd)) {
        for (int id : {IDC_COORD_X, IDC_COORD_Y, IDC_COORD_Z})
            SetDlgItemText(id, u"");
        return;
    }
    // Angles are in arc-seconds, and 1296000 is a full circle: a backsight azimuth of 1200000 plus
    // 200000 gives 1400000, which wraps to 104000 before rounding. The library call below takes
    // the angle in sixteenths of a second.
    const int azimuth = TSLINKRoundAngle((m_from.backsightAzimuth + m_ha) % 1296000, TSLINKGetCnfMode(11));
    NCogoPoint from{m_from.x, m_from.y, m_from.z, 1};
    NCogoAngDist obs{azimuth * 16, 0, 0.0, m_hd, 0.0};
    NCogoPoint at{};
    const bool ok = NCogoAngDistToCoord(&from, &obs, &at) == 0;
    m_x = StakeRoundCoordNow(at.X);
    m_y = StakeRoundCoordNow(at.Y);
    // The height difference is rounded by itself before the instrument point's Z is added, and the
    // sum is rounded again as a coordinate.
    m_z = StakeRoundCoordNow(ok && !Missing(m_vd) ? StakeRoundHeight(m_vd) + m_from.z : 0.0);
    m_hasXY = ok;
    SetDlgItemText(IDC_COORD_X, StakeCoordText(m_x).c_str());
    SetDlgItemText(IDC_COORD_Y, StakeCoordText(m_y).c_str());
    SetDlgItemText(IDC_COORD_Z, StakeCoordText(m_z).c_str());
}

BOOL ZaKanskDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && (id == IDC_COORD_HA || id == IDC_COORD_VA || id == IDC_COORD_SD)) {
        TDialog::OnCommand(wParam, lParam);
        // Until all three fields are filled, the measurement members keep their earlier values and
        // Compute works from those.
        if (!m_haField.IsNull() && !m_vaField.IsNull() && !m_sdField.IsNull()) {
            // Typed values: the distances follow the angle without rounding.
            m_ha = Truncated(m_haField.GetVal());
            m_va = Truncated(m_vaField.GetVal());
            m_sd = m_sdField.GetVal();
            // The vertical angle counts from the zenith. At 90 degrees (324000 seconds) the
            // horizontal distance equals the slope and the height difference is 0; at 60 degrees
            // (216000) a slope of 10 gives about 8.660 and 5.000.
            m_hd = m_sd * std::sin(m_va * kPi / 648000);
            m_vd = m_sd * std::cos(m_va * kPi / 648000);
        }
        Compute();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

// Events that bring new values leave the switch with break and so refresh the fields and
// coordinates; the others return from within it.
LRESULT ZaKanskDialog::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 40:
        m_record = 0;
        TSLINKStartDist();
        return 0;
    case 41:
        // Posted, so this event has been dealt with before OnRecordStep stops or starts the
        // distance measurement.
        PostMessage(kRecordStep, 0, 0);
        return 0;
    case 20:
    case 21:
    case 22:
        // Completes a recording begun in OnRecordStep. A usable distance already held is kept,
        // while the angles are always read anew. Resetting m_record lets later distance events go
        // back to display only.
        if (m_record == 1) {
            if (Missing(m_sd) || m_sd == 0.0)
                TakeDistances();
            TakeAngles();
            TSLINKStopDist();
            TSLINKPlaySound(1);
            m_record = 0;
        } else {
            TakeDistances();
            TSLINKPlaySound(0);
        }
        break;
    case 42:
        // Takes angles alone: the distances stay as they were, and Compute combines them with the
        // new direction.
        TSLINKStopDist();
        m_record = 0;
        TakeAngles();
        TSLINKPlaySound(1);
        break;
    case 24:
    case 50:
        RefreshReflector();
        return 0;
    default:
        return 0;
    }
    RefreshReflector();
    Show();
    Compute();
    return 0;
}

// With a distance already in the field, the recording is completed at once with the current
// angles. An empty or zero distance starts a measurement instead, and the next distance event
// completes the recording.
LRESULT ZaKanskDialog::OnRecordStep(WPARAM, LPARAM) {
    if (!m_sdField.IsNull() && m_sdField.GetVal() != 0.0) {
        m_record = 0;
        TSLINKStopDist();
        TSLINKPlaySound(1);
        TakeAngles();
        Show();
        Compute();
    } else {
        m_record = 1;
        TSLINKStartDist();
    }
    return 0;
}

void ZaKanskDialog::OnOK() {
    // Measuring stops even if Register then refuses; in that case nothing is posted and the dialog
    // stays open for correction.
    TSLINKStopDist();
    if (Register() == 0) {
        TSLINKPlaySound(1);
        ::PostMessage(m_notify, WM_USER + 1, 2, IDD_STAKE_COORD_OBS);
    }
}

int ZaKanskDialog::Register() {
    // The pair is only read here: its name goes in with the coordinates, after the checks.
    if (!StakePairGiven(m_no))
        return -1;
    const struct {
        TEdit* field;
        const char16_t* text;
    } required[] = {{&m_haField, u"水平角を入力してください。"},
                    {&m_vaField, u"鉛直角を入力してください。"},
                    {&m_sdField, u"斜距離を入力してください。"}};
    for (const auto& r : required)
        if (r.field->IsNull()) {
            TMessageBox(r.text, u"入力エラー", MB_ICONHAND);
            r.field->SetFocus();
            return -1;
        }
    // Tested before StakePutPoint, so a full observation list leaves the coordinate list
    // untouched.
    if (StakeObservationCount() >= records::kStakeMaxObservations) {
        TMessageBox(u"最大座標観測点数が登録されています。\nこれ以上登録できません。", u"制限エラー",
                    MB_ICONHAND);
        return -1;
    }
    // The coordinates come from what the fields hold now.
    if (!m_hasXY) {
        TMessageBox(u"斜距離を入力してください。", u"入力エラー", MB_ICONHAND);
        m_sdField.SetFocus();
        return -1;
    }
    // The coordinates before the observation record: kept stored coordinates (the store's
    // overwrite question answered いいえ) leave no record of a registration that did not happen.
    const double* z = StakeIs3D() ? &m_z : nullptr;
    if (StakePutPoint(GetSafeHwnd(), m_no, m_x, m_y, z) != 0)
        return -1;
    RefreshReflector();
    StakeRecord r;
    r.pointNo = m_no.GetPno();
    r.done = 0;
    r.targetHeight = m_from.targetHeight;
    r.reflectorMm = m_reflectorMm;
    // The record takes the angles as the fields hold them, not the arc-seconds in m_ha and m_va.
    r.horizontal = m_haField.GetVal();
    r.vertical = m_vaField.GetVal();
    r.slope = m_sdField.IsNull() ? 0.0 : m_sdField.GetVal();
    if (StakeAddObservation(&r) != 0) {
        StakeShowWriteError(GetSafeHwnd());
        return -1;
    }
    // Reached only when both the coordinates and the observation are stored, so a failed
    // registration keeps its number for another try.
    StakeStepNextFrom(m_no, m_name);
    return 0;
}

void ZaKanskDialog::OnCancel() {
    TSLINKStopDist();
    ::PostMessage(m_notify, WM_USER + 1, 2, IDD_STAKE_COORD_OBS);
}

} // namespace olza::stake
