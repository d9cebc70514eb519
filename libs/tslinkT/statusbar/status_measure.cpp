// Instrument reports become values, lines and events; the distance measurement runs here.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/inst_info.h"
#include "libs/tslinkT/core/measure.h"
#include "libs/tslinkT/core/report_hold.h"
#include "libs/tslinkT/core/ts_arith.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"
#include "libs/tslinkT/statusbar/value_math.h"
#include "libs/tslinkT/statusbar/video_requests.h"

#include "outside/beeper/beeper.h"

#include "platform/kernel/sync.h"
#include "platform/user/beep.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr UINT_PTR kDistanceTimer = 1001;

bool has(double v) {
    return v != kNoDistance;
}

// Widens byte by byte, meant for the plain ASCII that snprintf makes here; the unsigned cast keeps
// bytes above 127 from being sign-extended.
std::u16string widen(const char* s) {
    std::u16string out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    return out;
}

} // namespace

void TsStatusBar::ShowLines() {
    if (!m_core)
        return;
    const TsMeasure& v = M();
    const bool level = m_level_open;
    const std::u16string dashes = u"  -----  ";
    int vdisp = v.va;
    // With angles in arc-seconds, 1620000 is 450 degrees, so 100 degrees (360000) is shown as 350
    // (1260000). A negative va is passed on unchanged.
    if (v.va >= 0 && cnf::Int(cnf::kVerticalZero) != 0)
        vdisp = Normalise(1620000LL - v.va);
    auto dist = [](double d) { return DistanceText(d, 8) + u"m"; };
    switch (m_display_mode) {
    case 1:
        SetLine(1010, u"HA:" + (level ? dashes : AngleText(v.ha)));
        SetLine(1011, u"VD:" + dist(v.vd));
        SetLine(1012, u"HD:" + dist(v.hd));
        break;
    case 2: {
        std::u16string grade(7, u' ');
        if (has(v.grade)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%7.2f", v.grade.get());
            grade = widen(buf);
        }
        SetLine(1010, u"HL:" + (level ? dashes : AngleText(v.ha_left)));
        SetLine(1011, u"V%:" + grade + u" %");
        SetLine(1012, u"HD:" + dist(v.hd));
        break;
    }
    default:
        SetLine(1010, u"HA:" + (level ? dashes : AngleText(v.ha)));
        SetLine(1011, u"VA:" + (level ? dashes : AngleText(vdisp)));
        SetLine(1012, u"SD:" + dist(v.slope));
        break;
    }
}

// The core's events pass through here before they reach the host. For a final distance
// StopDistance runs first, so the host gets the stopped event ahead of the result; for a
// horizontal angle the lines are redrawn before the host hears of it.
void TsStatusBar::SendEvent(int code, int datum) {
    if (code == kEvDistanceFinal) {
        // A final result ends the measurement first.
        if (m_dist.n >= 2 && m_dist.beep)
            PlayWave(888, false);
        StopDistance();
    }
    if (code == kEvHorizontalAngle)
        ShowLines();
    Emit(code, datum);
}

void TsStatusBar::HandleInstrumentReport(const TsReport& r) {
    // Comes before the connection and hold checks, so it sees the reports that those checks then
    // drop.
    MatchInstrumentReport(r);
    if (!m_connected || ReportsHeld())
        return;
    // Angles: the vertical one first, then the horizontal one with its events.
    if (r.state == 2 || r.state == 3) {
        // The first pair wins when both are present; with neither, the angles keep their last
        // values.
        const double* pair = r.first_pair ? r.first : r.second_pair ? r.second : nullptr;
        if (pair) {
            M().OnAngles(pair[0], pair[1], CnfSnapshot(), this);
            if (m_video)
                m_video->OnAngles(M().ha_rad, M().va_rad);
        }
    }
    // Distance.
    const int id_switch = cnf::Int(cnf::kTargetId);
    // The target ID matters only in standard tracking with the ID switch on; then id_state must be
    // 4 or 5. In every other case the shot passes.
    const bool id_ok =
        m_tracking_kind != 1 || id_switch <= 0 || r.tracking.id_state == 4 || r.tracking.id_state == 5;
    if (r.distance_taken && r.first_pair && r.distance_new && m_dist.accepting) {
        if (id_ok) {
            if (m_dist.reflector == 1 && m_dist.mode != 2)
                M().OnSecondDistance(r.deviation);
            ProcessDistance(r.slope_distance, r.deviation);
        } else {
            SetLine(1012, u"ﾀｰｹﾞｯﾄID違い");
        }
        // The live picture projects its reticle and the touched directions to what was measured.
        if (m_video)
            m_video->OnDistance(r.slope_distance);
    }
    // A result the instrument did not finish restarts the measurement.
    if (m_dist.accepting && ((r.distance_new && !r.distance_taken) || (r.distance_taken && !r.first_pair))) {
        // Clearing the flag keeps the next reports from queuing the restart again. Each insert
        // goes to the front, so 3 is put in first and 2 then lands ahead of it: stop, then start.
        m_dist.accepting = false;
        m_queue.InsertFront(3);
        m_queue.InsertFront(2);
    }
    // Battery.
    M().battery = BatteryLevel(r.charge, r.external_power != 0);
    m_inst_battery.SetState(static_cast<uint16_t>(M().battery.get()));
    // Tracking lock and loss.
    const int status = r.tracking.status;
    // Lock and Loss act on changes, not on levels: statuses 1, 3, 3, 2 give Lock at the first 3,
    // nothing at the second and Loss at the 2. The lost flag also counts as a loss, except in the
    // report that brings the lock.
    if (m_tracking_kind != 0) {
        if (status == 3 && m_prev_tracking_status != 3)
            Lock();
        else if ((status != 3 && m_prev_tracking_status == 3) || r.lost)
            Loss(r);
    }
    m_prev_tracking_status = status;
    // Tilt and the two sensor values.
    const bool tilt_valid = r.tilt_state <= 3 && (r.tilt_pair1 || r.tilt_pair2);
    // With neither pair present this points at tilt2, but tilt_valid is then false and tells
    // OnStatus so.
    const double* t = r.tilt_pair1 ? r.tilt1 : r.tilt2;
    M().OnStatus(tilt_valid, t[0], t[1], r.tilt_state, r.sensor[0], r.sensor[1]);
    const bool in_range = r.tilt_state < 2;
    SetCompensatorCheck(in_range ? 1 : 0);
    if (m_level_open) {
        FeedLevelScreen(in_range);
    } else if (m_tilt_watch) {
        // Only an unbroken run raises the alarm: the third out-of-range report in a row does, and
        // one in range starts the count again.
        if (in_range) {
            m_tilt_count = 0;
        } else if (++m_tilt_count > 2) {
            m_tilt_count = 0;
            m_tilt_alarm = true;
            PlayWave(890, true);
            SoundBeep(31, 0);
            Emit(kEvTiltAlarm);
            CloseScreens();
            // Posted, not sent, so the handler runs only after this report has been dealt with.
            PostMessage(m_hwnd, WM_INSTSCREEN, 0, 0);
        }
    }
}

void TsStatusBar::ProcessDistance(double d, double deviation) {
    // The non-prism range holds in every distance mode; only the deviation is left to the
    // instrument in tracking.
    const DistanceCheck check{m_dist.reflector == 1, m_dist.mode, deviation, d,
                              m_tracking_kind == 2 || m_tracking_kind == 3};
    // The verdicts that return leave the distance timer running and the measurement open, so a
    // later shot can still be accepted before the time runs out.
    switch (CheckDistance(check, CnfSnapshot())) {
    case DistanceVerdict::DeviationTooLarge:
        SetLine(1012, u"DV:" + DistanceText(deviation, 8) + u"m");
        return;
    case DistanceVerdict::OutOfRange:
        return;
    case DistanceVerdict::OutsideNarrowGrip:
        SetLine(1012, u"ﾅﾛｰｸﾞﾘｯﾌﾟ精度外");
        return;
    case DistanceVerdict::OutsideNarrowGripKept:
        SetLine(1012, u"ﾅﾛｰｸﾞﾘｯﾌﾟ精度外");
        break;
    case DistanceVerdict::Accepted:
        break;
    }
    KillTimer(m_hwnd, kDistanceTimer);
    if (m_dist.beep)
        PlayWave(888, true);
    // Stores the result and emits 22, 21 or 20 (the final one through SendEvent, which stops).
    M().OnDistance(d, m_dist.reflector, m_dist.mode, CnfSnapshot(), this);
    ShowLines();
    m_dist.last_kind = M().last_kind;
}

// Does nothing when the gate refuses or a measurement already runs. Otherwise it settles tracking,
// queues command 3, clears the old results and starts the time limit; the shots then arrive
// through HandleInstrumentReport.
void TsStatusBar::StartDistance(int n) {
    if (!Gate(118) || m_dist.measuring)
        return;
    m_dist.n = n;
    if (m_dist.mode == 0 && m_tracking_kind == 1) {
        if (cnf::Int(cnf::kAimMethod) > 0) {
            StopTracking();
            StartTracking(-1);
        }
        // The kind is tested again because the restart above may have changed it. Tracking stopped
        // here is taken up again by StopDistance through resume_tracking.
        if (m_tracking_kind == 1 && cnf::Int(cnf::kTrackingMethod) > 0) {
            StopTracking();
            m_dist.resume_tracking = true;
        }
    }
    m_dist.requested = true;
    // Until this is set again, HandleInstrumentReport ignores distances, so a late shot of an
    // earlier measurement is not taken for the new one.
    m_dist.accepting = false;
    m_queue.Append(3);
    TsMeasure& v = M();
    v.BeginMeasurement(n);
    // Clears the previous results, so a measurement that ends without a shot does not leave the
    // last target's distances on the lines.
    for (Relaxed<double>* f :
         {&v.slope_unrounded, &v.slope, &v.slope_for_target, &v.hd_unrounded, &v.hd, &v.vd_unrounded, &v.vd,
          &v.x_unrounded, &v.x, &v.y_unrounded, &v.y, &v.z_unrounded, &v.z, &v.second_unrounded, &v.second})
        *f = kNoDistance;
    v.last_kind = 0;
    m_dist.last_kind = 0;
    ShowLines();
    m_dist.measuring = true;
    M().measuring = 1;
    m_measure.SetState(1);
    // Two minutes with reflector_param 1, which SetReflector sets for non-prism, and 30 seconds
    // otherwise.
    SetTimer(m_hwnd, kDistanceTimer, Controller().reflector_param == 1 ? 120000 : 30000, nullptr);
}

void TsStatusBar::StopDistance() {
    if (!m_dist.measuring)
        return;
    KillTimer(m_hwnd, kDistanceTimer);
    m_dist.requested = false;
    m_dist.accepting = false;
    m_queue.Append(2);
    // The state is idle before the event goes out, so a host that answers it by starting a new
    // measurement is not turned away by the measuring check.
    m_dist.measuring = false;
    M().measuring = 0;
    m_measure.SetState(0);
    Emit(kEvDistanceStopped);
    if (m_dist.resume_tracking) {
        m_dist.resume_tracking = false;
        StartTracking(-1);
    }
}

// Returns 0 when item and value are in range and -1, with nothing changed, otherwise. A 0 does not
// prove a change: SetReflector may still refuse non-prism.
int TsStatusBar::SetMeasureMode(int item, int value) {
    if (item == 1 && value >= 0 && value <= 2) {
        SetDistanceMode(value);
        return 0;
    }
    if (item == 2 && (value == 0 || value == 1)) {
        SetReflector(value);
        return 0;
    }
    if (item == 4 && (value == 0 || value == 1)) {
        m_dist.beep = value;
        M().beep_on_distance = static_cast<uint16_t>(value);
        return 0;
    }
    return -1;
}

void TsStatusBar::SetDistanceMode(int v) {
    if (v == m_dist.mode)
        return;
    // Read before StopDistance clears it. The queue then gets 2 for the stop, 6 for the new mode
    // and, if a measurement was running, 3 to start again, in that order.
    const bool was = m_dist.measuring;
    StopDistance();
    TsController& c = Controller();
    if (v == 0) {
        c.distance_param = 3;
    } else if (v == 1) {
        PlayWave(893, false);
    } else {
        if (m_tracking_kind == 2 || m_tracking_kind == 3) {
            // Noted before StopTracking, since the message needs the kind that was active.
            const bool narrow = m_tracking_kind == 2;
            StopTracking();
            MessageBox(m_hwnd,
                       narrow ? u"ナローグリップをOFFにしました"
                              : u"ロングレンジ ナローグリップをOFFにしました",
                       u"", MB_OK | MB_ICONINFORMATION);
        }
        c.distance_param = 2;
    }
    m_queue.Append(6);
    m_dist.mode = v;
    M().distance_mode = static_cast<uint16_t>(v);
    Emit(kEvDistanceMode);
    if (was) {
        // Measured again in the new mode: the shots of a mean taken so far still count.
        const int taken = M().mean_taken;
        const double sum = M().mean_sum;
        StartDistance(m_dist.n);
        // Put back only after StartDistance, which begins a new measurement: with 2 of 5 shots
        // taken, the mean goes on from 2.
        M().mean_taken = taken;
        M().mean_sum = sum;
    }
}

void TsStatusBar::SetReflector(int v) {
    // Stops a running measurement even when the reflector stays the same, and unlike
    // SetDistanceMode does not start it again.
    StopDistance();
    if (v == m_dist.reflector)
        return;
    TsController& c = Controller();
    if (v == 1) {
        // Without capability bit 4 (mask 0x10) the reflector stays as it was, yet the event still
        // goes out, so the host can read back the unchanged state.
        if (!(m_cap1 & (1u << 4))) {
            Emit(kEvReflector);
            return;
        }
        StopTracking();
        c.reflector_param = 1;
        m_queue.Append(6);
        m_dist.reflector = 1;
    } else {
        // The laser is switched off on the way back to the prism, while m_dist.reflector still
        // says non-prism.
        if (m_laser)
            ToggleLaser(0);
        c.reflector_param = 2;
        m_queue.Append(6);
        m_dist.reflector = 0;
    }
    M().reflector = static_cast<uint16_t>(m_dist.reflector);
    m_reflector_button.SetState(static_cast<uint16_t>(m_dist.reflector));
    ShowLongRangeMark();
    ShowPrismConstant();
    Emit(kEvReflector);
}

// The measure button's cyan ground: long distances may be measured with the prism.
void TsStatusBar::ShowLongRangeMark() {
    const bool on = m_dist.reflector == 0 && cnf::Int(cnf::kLongRangePrism) != 0;
    if (on == m_measure.LongRangeMark())
        return;
    m_measure.SetLongRangeMark(on);
    // SetLongRangeMark only stores the flag, so the button has to be invalidated here to show it.
    InvalidateRect(GetDlgItem(m_hwnd, IDC_SB_MEASURE), nullptr, FALSE);
}

// The constant is held in metres and shown in whole millimetres: -0.03 becomes "-30mm".
void TsStatusBar::ShowPrismConstant() {
    const double c =
        m_dist.reflector == 1 ? cnf::Double(cnf::kNonPrismConstant) : cnf::Double(cnf::kPrismConstant);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0fmm", c * 1000.0);
    m_prism_constant.SetText(widen(buf));
}
