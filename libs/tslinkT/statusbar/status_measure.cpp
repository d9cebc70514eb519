// Instrument reports become values, lines and events; the distance measurement runs here.

#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/value_math.h"

#include "outside/beeper/beeper.h"

#include "platform/kernel/sync.h"
#include "platform/user/beep.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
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

std::u16string widen(const char* s) {
    std::u16string out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    return out;
}

} // namespace

void TsStatusBar::ShowLines() {
    const TsValues& v = m_values;
    const bool level = m_level_open;
    const std::u16string dashes = u"  -----  ";
    int vdisp = v.va;
    if (v.va >= 0 && cnf::Int(cnf::kVerticalZero) != 0)
        vdisp = Normalise(1620000LL - v.va);
    auto dist = [](double d) { return DistanceText(d, 8) + u"m"; };
    switch (m_display_mode) {
    case 1:
        SetLine(1010, u"HA:" + (level ? dashes : AngleText(v.ha)));
        SetLine(1011, u"VD:" + dist(v.vertical));
        SetLine(1012, u"HD:" + dist(v.horizontal));
        break;
    case 2: {
        std::u16string grade(7, u' ');
        if (has(v.grade)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%7.2f", v.grade);
            grade = widen(buf);
        }
        SetLine(1010, u"HL:" + (level ? dashes : AngleText(v.hl)));
        SetLine(1011, u"V%:" + grade + u" %");
        SetLine(1012, u"HD:" + dist(v.horizontal));
        break;
    }
    default:
        SetLine(1010, u"HA:" + (level ? dashes : AngleText(v.ha)));
        SetLine(1011, u"VA:" + (level ? dashes : AngleText(vdisp)));
        SetLine(1012, u"SD:" + dist(v.slope_r));
        break;
    }
}

void TsStatusBar::RecomputeDerived() {
    TsValues& v = m_values;
    if (!has(v.slope_r) || v.va < 0) {
        v.horizontal = v.vertical = v.grade = v.x = v.y = v.z = kNoDistance;
        return;
    }
    const int va = v.va_at_distance >= 0 ? v.va_at_distance : v.va;
    const double z = ToRadians(va);
    v.horizontal = Round3(v.slope * std::sin(z));
    v.vertical = Round3(v.slope * std::cos(z));
    v.grade = v.horizontal != 0.0 ? std::round(v.vertical / v.horizontal * 10000.0) / 100.0 : kNoDistance;
    if (v.ha >= 0) {
        const double a = ToRadians(v.ha);
        v.x = Round3(v.slope * std::sin(z) * std::cos(a));
        v.y = Round3(v.slope * std::sin(z) * std::sin(a));
    }
    v.z = v.vertical;
}

void TsStatusBar::StoreVertical(int va) {
    m_values.va = RoundToStep(va, cnf::Int(cnf::kAngleStep));
    if (m_values.va_at_distance < 0)
        RecomputeDerived();
}

void TsStatusBar::StoreHorizontal(int ha) {
    const int step = cnf::Int(cnf::kAngleStep);
    m_values.ha = RoundToStep(ha, step);
    m_values.hl = RoundToStep(Normalise(kFullCircle - static_cast<long long>(m_values.ha)), step);
    RecomputeDerived();
    ShowLines();
    Emit(kEvHorizontalAngle);
    const int face = m_values.va > 647999 ? 1 : 0;
    if (face != m_values.face) {
        m_values.face = face;
        Emit(kEvFaceChanged);
    }
}

void TsStatusBar::HandleInstrumentReport(const TsReport& r) {
    MatchInstrumentReport(r);
    if (!m_connected || reports_on_hold)
        return;
    TsController& c = Controller();
    // Angles.
    if (r.state == 2 || r.state == 3) {
        const double* pair = r.first_pair ? r.first : r.second_pair ? r.second : nullptr;
        if (pair) {
            StoreVertical(ToArcsec(pair[1]));
            StoreHorizontal(ToArcsec(pair[0] + cnf::Double(cnf::kHAngleOffset)));
        }
    }
    // Distance.
    const int id_switch = cnf::Int(cnf::kTargetId);
    const bool id_ok =
        m_tracking_kind != 1 || id_switch <= 0 || r.tracking.id_state == 4 || r.tracking.id_state == 5;
    if (r.distance_taken && r.first_pair && r.distance_new && m_dist.accepting) {
        if (id_ok) {
            if (m_dist.reflector == 1 && m_dist.mode != 2)
                m_values.deviation = r.deviation;
            ProcessDistance(r.slope_distance);
        } else {
            SetLine(1012, u"ﾀｰｹﾞｯﾄID違い");
        }
    }
    // A result the instrument did not finish restarts the measurement.
    if (m_dist.accepting && ((r.distance_new && !r.distance_taken) || (r.distance_taken && !r.first_pair))) {
        m_dist.accepting = false;
        m_queue.InsertFront(3);
        m_queue.InsertFront(2);
    }
    // Battery.
    m_inst_battery.SetState(r.external_power ? TsBatteryGauge::kExternal
                                             : static_cast<uint16_t>(r.charge > 100 ? 10 : r.charge / 10));
    m_values.battery = m_inst_battery.State();
    // Tracking lock and loss.
    const int status = r.tracking.status;
    if (m_tracking_kind != 0) {
        if (status == 3 && m_prev_tracking_status != 3)
            Lock();
        else if ((status != 3 && m_prev_tracking_status == 3) || r.lost)
            Loss(r);
    }
    m_prev_tracking_status = status;
    // Tilt.
    TsValues& v = m_values;
    if (r.tilt_state > 3) {
        v.tilt_rad[0] = v.tilt_rad[1] = kNoDistance;
        v.tilt[0] = v.tilt[1] = kNoTilt;
    } else if (r.tilt_pair1 || r.tilt_pair2) {
        const double* t = r.tilt_pair1 ? r.tilt1 : r.tilt2;
        for (int i = 0; i < 2; ++i) {
            v.tilt_rad[i] = t[i];
            v.tilt[i] = static_cast<int>(std::lround(t[i] * 648000.0 / 3.14159265358979323846));
        }
    }
    v.compensator_in_range = r.tilt_state < 2;
    if (m_level_open) {
        if (LevelHooks().level_values)
            LevelHooks().level_values(c.compensator, v.tilt_rad[0], v.tilt_rad[1], v.compensator_in_range);
    } else if (m_tilt_watch) {
        if (v.compensator_in_range) {
            m_tilt_count = 0;
        } else if (++m_tilt_count > 2) {
            m_tilt_count = 0;
            m_tilt_alarm = true;
            PlayWave(890, true);
            SoundBeep(31, 0);
            Emit(kEvTiltAlarm);
            CloseWaitScreen(0);
            PostMessage(m_hwnd, WM_INSTSCREEN, 0, 0);
        }
    }
    v.sensor[0] = std::round(r.sensor[0]);
    v.sensor[1] = std::round(r.sensor[1] * 100.0) / 100.0;
}

void TsStatusBar::ProcessDistance(double d) {
    TsValues& v = m_values;
    if (m_dist.reflector == 1 && m_dist.mode != 2) {
        if (has(v.deviation) && v.deviation > cnf::Double(cnf::kDeviationLimit)) {
            SetLine(1012, u"DV:" + DistanceText(v.deviation, 8) + u"m");
            return;
        }
        if (d < cnf::Int(cnf::kShortest) || d > cnf::Int(cnf::kLongest))
            return;
    }
    if (m_tracking_kind == 2 || m_tracking_kind == 3) {
        const bool kind1 = cnf::Int(cnf::kAimMethod) == 1;
        const double lo = kind1 ? 20.0 : 250.0, hi = kind1 ? 700.0 : 2500.0;
        if (d < lo || d > hi) {
            SetLine(1012, u"ﾅﾛｰｸﾞﾘｯﾌﾟ精度外");
            if (!cnf::Int(cnf::kAcceptOutsideNarrow))
                return;
        }
    }
    KillTimer(m_hwnd, kDistanceTimer);
    const double constant =
        m_dist.reflector == 1 ? cnf::Double(cnf::kNonPrismConstant) : cnf::Double(cnf::kPrismConstant);
    v.raw_slope = d;
    v.slope = d * (1.0 + cnf::Double(cnf::kAtmosphericPpm) * 1e-6) - constant;
    v.slope_r = Round3(v.slope);
    v.va_at_distance = v.va;
    RecomputeDerived();
    ShowLines();
    if (m_dist.beep)
        PlayWave(888, true);
    if (m_dist.n == 0) {
        m_dist.last_kind = 3;
        Emit(kEvDistanceRepeat);
    } else if (m_dist.n == 1) {
        StopDistance();
        m_dist.last_kind = 1;
        Emit(kEvDistanceFinal);
    } else {
        m_dist.last_kind = 2;
        Emit(kEvDistanceShot);
        m_dist.sum += v.slope_r;
        if (++m_dist.shots >= m_dist.n) {
            v.slope = m_dist.sum / m_dist.n;
            v.slope_r = Round3(v.slope);
            RecomputeDerived();
            ShowLines();
            if (m_dist.beep)
                PlayWave(888, false);
            StopDistance();
            m_dist.shots = 0;
            m_dist.sum = 0.0;
            m_dist.last_kind = 1;
            Emit(kEvDistanceFinal);
        }
    }
}

void TsStatusBar::StartDistance(int n) {
    if (!Gate(118) || m_dist.measuring)
        return;
    m_dist.n = n;
    m_dist.shots = 0;
    m_dist.sum = 0.0;
    if (m_dist.mode == 0 && m_tracking_kind == 1) {
        if (cnf::Int(cnf::kAimMethod) > 0) {
            StopTracking();
            StartTracking(-1);
        }
        if (m_tracking_kind == 1 && cnf::Int(cnf::kTrackingMethod) > 0) {
            StopTracking();
            m_dist.resume_tracking = true;
        }
    }
    m_dist.requested = true;
    m_dist.accepting = false;
    m_queue.Append(3);
    TsValues& v = m_values;
    v.slope = v.slope_r = v.horizontal = v.vertical = v.x = v.y = v.z = v.deviation = kNoDistance;
    v.va_at_distance = kNoAngle;
    m_dist.last_kind = 0;
    ShowLines();
    m_dist.measuring = true;
    m_measure.SetState(1);
    SetTimer(m_hwnd, kDistanceTimer, Controller().reflector_param == 1 ? 120000 : 30000, nullptr);
}

void TsStatusBar::StopDistance() {
    if (!m_dist.measuring)
        return;
    KillTimer(m_hwnd, kDistanceTimer);
    m_dist.requested = false;
    m_dist.accepting = false;
    m_queue.Append(2);
    m_dist.measuring = false;
    m_measure.SetState(0);
    Emit(kEvDistanceStopped);
    if (m_dist.resume_tracking) {
        m_dist.resume_tracking = false;
        StartTracking(-1);
    }
}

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
        return 0;
    }
    return -1;
}

void TsStatusBar::SetDistanceMode(int v) {
    if (v == m_dist.mode)
        return;
    const bool was = m_dist.measuring;
    StopDistance();
    TsController& c = Controller();
    if (v == 0) {
        c.distance_param = 3;
    } else if (v == 1) {
        PlayWave(893, false);
    } else {
        if (m_tracking_kind == 2 || m_tracking_kind == 3) {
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
    Emit(kEvDistanceMode);
    if (was) {
        const int shots = m_dist.shots;
        const double sum = m_dist.sum;
        StartDistance(m_dist.n);
        m_dist.shots = shots;
        m_dist.sum = sum;
    }
}

void TsStatusBar::SetReflector(int v) {
    StopDistance();
    if (v == m_dist.reflector)
        return;
    TsController& c = Controller();
    if (v == 1) {
        if (!(m_cap1 & (1u << 4))) {
            Emit(kEvReflector);
            return;
        }
        StopTracking();
        c.reflector_param = 1;
        m_queue.Append(6);
        m_dist.reflector = 1;
    } else {
        if (m_laser)
            ToggleLaser(0);
        c.reflector_param = 2;
        m_queue.Append(6);
        m_dist.reflector = 0;
    }
    m_reflector_button.SetState(static_cast<uint16_t>(m_dist.reflector));
    m_measure.SetLongRangeMark(m_dist.reflector == 0 && cnf::Int(cnf::kLongRangePrism) != 0);
    ShowPrismConstant();
    Emit(kEvReflector);
}

void TsStatusBar::ShowPrismConstant() {
    const double c =
        m_dist.reflector == 1 ? cnf::Double(cnf::kNonPrismConstant) : cnf::Double(cnf::kPrismConstant);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0fmm", c * 1000.0);
    m_prism_constant.SetText(widen(buf));
}
