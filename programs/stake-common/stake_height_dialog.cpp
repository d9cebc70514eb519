/*
 * Works out a point's height by trigonometry from a station height, two instrument-side heights, a
 * vertical angle and a slope distance, then writes it as that point's Z. Values arrive by typing,
 * which recomputes when a field loses focus, or by instrument events, which fill distance and
 * angle. Both paths end in Compute, whose m_result decides whether storing is possible. Storing
 * and cancelling both stop the distance measurement first and, unless storing fails, post a
 * message to the owner window.
 */
#include "programs/stake-common/stake_height_dialog.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/window.h"
#include "programs/stake-common/stake_constants.h"

#include <cmath>

namespace olza::stake {

namespace {

// Marks "no result". It is assigned and compared as the same constant, so the exact == tests hold,
// and a true height of 0.000 still counts as a result.
constexpr double kNoHeight = 1e-37;

} // namespace

BEGIN_MESSAGE_MAP(StakeHeightDialog, TDialog)
ON_MESSAGE(kEvent, OnInstrumentEvent)
END_MESSAGE_MAP()

StakeHeightDialog::StakeHeightDialog(HWND notify) : TDialog(IDD_STAKE_HEIGHT), m_notify(notify) {}

BOOL StakeHeightDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const int number = StakeCurrentPointNo();
    CString title;
    GetWindowText(title);
    SetWindowText(format(u"%s(%5ld:%s)", title.GetString(), static_cast<long>(number),
                         StakePointNameText(number).c_str())
                      .c_str());
    double ix = 0, iy = 0, iz = 0, bx = 0, by = 0, bz = 0;
    // Reads only the station cache, so the height shown is the one from the last
    // StakeRefreshStation.
    StakeGetStation(&ix, &iy, &iz, &bx, &by, &bz);
    LinkEdit(m_stationZ, IDC_HEIGHT_STATION_Z, iz, -9999.999, 9999.999, 3, 4);
    LinkEdit(m_ih, IDC_HEIGHT_IH, kEmpty, 0.0, 9.999, 3, 1);
    LinkEdit(m_th, IDC_HEIGHT_TH, kEmpty, -9.999, 99.999, 3, 2);
    LinkEdit(m_va, IDC_HEIGHT_VA, kEmpty, 4, 0, 4);
    LinkEdit(m_sd, IDC_HEIGHT_SD, kEmpty, 0.0, 9999.999, 3, 4);
    Compute();
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    return TRUE;
}

void StakeHeightDialog::Compute() {
    m_result = kNoHeight;
    if (!m_stationZ.IsNull() && !m_ih.IsNull() && !m_th.IsNull() && !m_va.IsNull() && !m_sd.IsNull()) {
        const int zenith = TSLINKXchgV0Dir(m_va.GetSec());
        // The angle is in arc-seconds and 648000 of them make 180 degrees, so 324000 gives a
        // cosine of 0 and the slope distance adds no height.
        const double c = StakeRoundSlope(std::cos(zenith * kPi / 648000));
        const double h = StakeRoundDist(m_sd.GetVal()) * c;
        // Each term is rounded before the sum, so the result agrees with the rounded parts. With a
        // level sight, station 10.000, instrument height 1.500 and target height 1.300 give
        // 10.200.
        m_result = StakeRoundHeight(h) + StakeRoundHeight(m_ih.GetVal()) +
                   StakeRoundHeight(m_stationZ.GetVal()) - StakeRoundHeight(m_th.GetVal());
    }
    SetDlgItemText(IDC_HEIGHT_RESULT, m_result == kNoHeight ? u"" : format(u"%.3f", m_result).c_str());
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_HEIGHT_STORE), m_result != kNoHeight);
}

void StakeHeightDialog::TakeVerticalAngle() {
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

BOOL StakeHeightDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && id >= IDC_HEIGHT_STATION_Z && id <= IDC_HEIGHT_SD) {
        // The base class handles the focus change first, so Compute runs on the fields as it
        // leaves them.
        TDialog::OnCommand(wParam, lParam);
        Compute();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_HEIGHT_STORE) {
        Store();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

LRESULT StakeHeightDialog::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 40:
        m_state = 40;
        TSLINKStartDist();
        break;
    case 41:
        // The state stays 41 after this event, which is how a later result knows it must stop the
        // measurement and take the angle.
        m_state = 41;
        TSLINKStopDist();
        if (m_sd.IsNull()) {
            TSLINKStartDist(); // the next result completes the observation
        } else {
            TakeVerticalAngle();
            Compute();
        }
        break;
    case 22:
        TSLINKPlaySound(0);
        m_sd.SetVal(TSLINKGetDistData(4));
        // In state 40 results keep replacing the distance while the angle field stays as it was;
        // event 41 or 42 brings the angle in.
        if (m_state == 41) {
            TSLINKStopDist();
            TakeVerticalAngle();
        }
        Compute();
        break;
    case 42:
        TSLINKStopDist();
        TakeVerticalAngle();
        Compute();
        break;
    default:
        break;
    }
    return 0;
}

void StakeHeightDialog::Store() {
    TSLINKStopDist();
    if (m_result == kNoHeight)
        return;
    const int number = StakeCurrentPointNo();
    const int record = number > 0 ? JZaSearchNo(number) : -1;
    if (record < 0) {
        TMessageBox(u"座標が登録されていません。", u"エラー", MB_ICONHAND);
        return;
    }
    const int written = JZaPutZ(record, m_result);
    // Dropped even when the write fails, so the next lookup reads what the store really holds.
    StakeForgetPoints();
    if (written != 0) {
        StakeShowWriteError(GetSafeHwnd());
        return;
    }
    TSLINKPlaySound(1);
    Report();
}

void StakeHeightDialog::OnCancel() {
    TSLINKStopDist();
    Report();
}

// Posted rather than sent, so the handler that called this can return before the owner reacts and
// closes the screen.
void StakeHeightDialog::Report() {
    ::PostMessage(m_notify, WM_USER + 1, 2, IDD_STAKE_HEIGHT);
}

} // namespace olza::stake
