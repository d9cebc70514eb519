// The telescope: motorised turns and face changes, the joystick, target search and tracking,
// distance measurement, and the periodic report that carries all of it.

#include "sim/instrument/instrument.h"

#include "sim/instrument/wire.h"

#include <algorithm>
#include <cmath>

namespace tssim {

namespace {

// Added after the slower axis arrives, so a turn reports its result a little after the angles stop
// changing.
constexpr uint64_t k_settle_ms = 150;
constexpr uint64_t k_lock_ms = 300;
constexpr uint64_t k_edm_acquire_ms = 300;
// The tracker field and the two beams are compared with the angle between sight line and target,
// so they act as radii, not full widths.
constexpr double k_tracker_field = 0.5 * kPi / 180;
constexpr double k_prism_beam = 120 * kArcSecond;
constexpr double k_reflectorless_beam = 30 * kArcSecond;
constexpr double k_compensator_range = 180 * kArcSecond;

// An angle just short of a full turn can round up to 4000000; the remainder brings it back to 0.
uint32_t counts(double radians) {
    return static_cast<uint32_t>(std::llround(wrap_turn(radians) / k_count) % 4000000);
}

// Negative angles go out in two's complement: -5 counts is 0xFFFFFFFB.
uint32_t signed_counts(double radians) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::llround(radians / k_count)));
}

// Saturates at both ends instead of wrapping. A distance of 1.23456 m in units of 1e-5 is 123456.
uint32_t scaled(double value, double unit) {
    const double v = std::round(value / unit);
    return v <= 0 ? 0 : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

} // namespace

Sighting Instrument::sighting(const Target& t) const {
    return sight(m_eye, {t.x, t.y, t.z});
}

// Gives the readings for the face now in use, so the same prism yields different angles after a
// face change.
void Instrument::target_readings(const Target& t, double& ha, double& va) const {
    readings(sighting(t), m_zero, face2(), ha, va);
}

// Biases are kept per face and per target number, in arc seconds; a target without an entry has
// none.
double Instrument::ha_bias(int target) const {
    const auto& biases = m_ha_bias[face2() ? 1 : 0];
    const auto it = biases.find(target);
    return it == biases.end() ? 0.0 : it->second * kArcSecond;
}

// Computes the pointing from the motion's start values and the elapsed time, changing no state.
// With no motion it is the stored pointing, and times before the start count as the start.
void Instrument::pointing_at(uint64_t now, double& ha, double& va) const {
    ha = m_ha;
    va = m_va;
    const double t = now > m_motion.start ? static_cast<double>(now - m_motion.start) : 0.0;
    switch (m_motion.kind) {
    case Motion::None:
        return;
    case Motion::Turn:
    case Motion::Search: {
        const double speed = deg(m_world.turn_speed_deg_s) / 1000.0;
        // Each axis runs at full speed and stops on its own. At 90 degrees per second, a turn of
        // 90 by 45 degrees is half done horizontally and finished vertically after 0.5 s. An axis
        // with no travel is treated as arrived, which avoids dividing by zero.
        const double fh = m_motion.dha == 0 ? 1.0 : std::min(1.0, t * speed / std::fabs(m_motion.dha));
        const double fv = m_motion.dva == 0 ? 1.0 : std::min(1.0, t * speed / std::fabs(m_motion.dva));
        ha = wrap_turn(m_motion.ha0 + m_motion.dha * fh);
        va = m_motion.va0 + m_motion.dva * fv;
        return;
    }
    case Motion::Joystick:
        ha = wrap_turn(m_motion.ha0 + m_motion.rate_h * t);
        // The horizontal angle wraps, but the vertical one stops at either end of its range.
        va = std::clamp(m_motion.va0 + m_motion.rate_v * t, 0.0, kTwoPi - 1e-9);
        return;
    }
}

// Must run before code that reads m_ha and m_va during a motion. Repeated calls do not add up
// errors, because the motion keeps its own start angles.
void Instrument::update_pointing(uint64_t now) {
    if (m_motion.kind != Motion::None)
        pointing_at(now, m_ha, m_va);
}

// Starts from wherever the telescope is now, replacing any motion. The operation status is 'V'
// until finish_motion puts the given result in its place. The turn speed must be above zero, since
// the end time divides by it.
void Instrument::start_turn(uint64_t now, double ha, double va, uint8_t result) {
    update_pointing(now);
    m_motion = {};
    m_motion.kind = Motion::Turn;
    m_motion.start = now;
    m_motion.ha0 = m_ha;
    m_motion.va0 = m_va;
    // The horizontal axis takes the shorter way: from 350 to 10 degrees is +20. The vertical
    // difference is not wrapped, so a change from 80 to 280 travels +200.
    m_motion.dha = wrap_half(ha - m_ha);
    m_motion.dva = va - m_va;
    const double speed = deg(m_world.turn_speed_deg_s) / 1000.0;
    // The axis with the longer way sets the time: 90 degrees at 45 per second ends after 2000 +
    // 150 ms.
    m_motion.end = now +
                   static_cast<uint64_t>(std::max(std::fabs(m_motion.dha), std::fabs(m_motion.dva)) / speed) +
                   k_settle_ms;
    m_motion.result = result;
    m_op_status = 'V';
    if (m_track_status == 3)
        m_track_status = 2;
    m_locked = 0;
    m_lock_due = 0;
    wake_worker();
}

// Chooses the target at the start and then lets the motion play out. Among visible prisms within
// range and inside the window, the one closest to the present sight line wins. The lock itself is
// made in finish_motion.
void Instrument::start_search(uint64_t now) {
    update_pointing(now);
    const double v_lo = std::min(m_window[0], m_window[1]), v_hi = std::max(m_window[0], m_window[1]);
    const double h_from = wrap_turn(m_window[2]);
    // The window runs from the first direction upward to the second, across zero if need be: 350
    // to 10 degrees spans 20, and a prism at 5 lies 15 into it. Equal directions mean the full
    // circle.
    const double h_span = m_window[2] == m_window[3] ? kTwoPi : wrap_turn(m_window[3] - m_window[2]);
    const Vec3 los = line_of_sight(m_ha, m_va, m_zero);
    const Target* best = nullptr;
    double best_sep = 0;
    for (const Target& t : m_world.targets) {
        if (t.surface != Target::Prism || sighting(t).slope > m_world.prism_range_m ||
            m_hidden.count(t.number))
            continue;
        double ha = 0, va = 0;
        // The window is tested against first-face readings whatever the present face, while the
        // turn below uses the present one.
        readings(sighting(t), m_zero, false, ha, va);
        if (va < v_lo || va > v_hi || wrap_turn(ha - h_from) > h_span)
            continue;
        const Sighting s = sighting(t);
        const double sep = separation(los, direction(s.azimuth, s.zenith));
        if (!best || sep < best_sep) {
            best = &t;
            best_sep = sep;
        }
    }
    m_motion = {};
    m_motion.kind = Motion::Search;
    m_motion.start = now;
    m_motion.ha0 = m_ha;
    m_motion.va0 = m_va;
    if (best) {
        double ha = 0, va = 0;
        target_readings(*best, ha, va);
        m_motion.dha = wrap_half(ha - m_ha);
        m_motion.dva = va - m_va;
        const double speed = deg(m_world.turn_speed_deg_s) / 1000.0;
        m_motion.end =
            now + 1500 +
            static_cast<uint64_t>(std::max(std::fabs(m_motion.dha), std::fabs(m_motion.dva)) / speed);
        m_motion.found = best->number;
        m_motion.result = 0;
    } else {
        m_motion.end = now + 2500;
        m_motion.result = 'W';
    }
    m_op_status = 'V';
    m_track_status = 1;
    m_locked = 0;
    m_lock_due = 0;
    wake_worker();
}

// Evaluates the pointing at the planned end rather than at now, so a late call still lands on the
// same angles.
void Instrument::finish_motion(uint64_t now) {
    pointing_at(m_motion.end, m_ha, m_va);
    const Motion done = m_motion;
    // Must be cleared before track runs, which does nothing while a motion is set.
    m_motion = {};
    m_op_status = done.result;
    if (done.kind == Motion::Search) {
        // A search implies tracking; with kind 1 left in place, track would return without
        // following the prism.
        if (m_track_kind == 1)
            m_track_kind = 2;
        if (const Target* t = m_world.target(done.found)) {
            target_readings(*t, m_ha, m_va);
            m_locked = t->number;
            m_track_status = 3;
        } else {
            m_track_status = 2;
        }
    }
    // Checks a fresh lock at once and drops it if the prism is hidden or no longer the nearest.
    track(now);
}

// Keeps the angles reached so far. A search cut short falls back to status 0 if tracking is off,
// otherwise to 2.
void Instrument::stop_motion(uint64_t now) {
    if (m_motion.kind == Motion::None)
        return;
    update_pointing(now);
    if (m_motion.kind == Motion::Search)
        m_track_status = m_track_kind == 1 ? 0 : 2;
    m_motion = {};
    m_op_status = 'S';
}

// Finds the visible target with the smallest angle to the sight line, the limit included. It reads
// the stored pointing and ignores distance, so callers update the one and check the other.
const Target* Instrument::target_near_sight(double within, bool prisms_only) const {
    const Vec3 los = line_of_sight(m_ha, m_va, m_zero);
    const Target* best = nullptr;
    double best_sep = within;
    for (const Target& t : m_world.targets) {
        if ((prisms_only && t.surface != Target::Prism) || m_hidden.count(t.number))
            continue;
        const Sighting s = sighting(t);
        const double sep = separation(los, direction(s.azimuth, s.zenith));
        if (sep <= best_sep) {
            best = &t;
            best_sep = sep;
        }
    }
    return best;
}

// A visible locked prism is used without testing the beam; otherwise the nearest target inside the
// beam is taken. One beyond range counts as none.
const Target* Instrument::target_in_beam() const {
    const bool reflectorless = m_edm_code == 1;
    const Target* t = m_locked && !m_hidden.count(m_locked) ? m_world.target(m_locked) : nullptr;
    if (!t)
        t = target_near_sight(reflectorless ? k_reflectorless_beam : k_prism_beam, !reflectorless);
    const double range = reflectorless ? m_world.reflectorless_range_m : m_world.prism_range_m;
    if (t && sighting(*t).slope > range)
        t = nullptr;
    if (reflectorless && !m_locked) {
        // A face in front of the point sighted is what the beam meets first.
        const Target* f = face_in_sight();
        if (f && (!t || sighting(*f).slope < sighting(*t).slope))
            t = f;
    }
    return t;
}

// Finds the nearest face the sight line meets and returns that point as a target. The pointer
// refers to m_face_point, which the next hit overwrites, so it must not be kept.
const Target* Instrument::face_in_sight() const {
    const Vec3 los = line_of_sight(m_ha, m_va, m_zero);
    double best = -1;
    for (const Face& f : m_world.faces) {
        const double d = ray_parallelogram(m_eye, los, {f.a[0], f.a[1], f.a[2]}, {f.b[0], f.b[1], f.b[2]},
                                           {f.c[0], f.c[1], f.c[2]});
        if (d > 0 && d <= m_world.reflectorless_range_m && (best < 0 || d < best))
            best = d;
    }
    if (best < 0)
        return nullptr;
    m_face_point = Target{};
    m_face_point.surface = Target::Reflectorless;
    m_face_point.x = m_eye[0] + best * los[0];
    m_face_point.y = m_eye[1] + best * los[1];
    m_face_point.z = m_eye[2] + best * los[2];
    return &m_face_point;
}

// Does one step of tracking: follow the locked prism, drop a lost lock, or wait k_lock_ms before
// making a new one. It has to be called again for the lock to complete.
void Instrument::track(uint64_t now) {
    if (m_track_kind == 1 || m_motion.kind != Motion::None) {
        m_lock_due = 0;
        return;
    }
    if (m_locked) {
        const Target* t = m_world.target(m_locked);
        // The locked prism must also be the nearest one in the field; another prism closer to the
        // sight line breaks the lock.
        if (t && target_near_sight(k_tracker_field, true) == t) {
            target_readings(*t, m_ha, m_va);
            m_track_status = 3;
            return;
        }
        m_locked = 0; // the prism left the tracker's field: lost
    }
    const Target* candidate = target_near_sight(k_tracker_field, true);
    m_track_status = 2;
    if (!candidate) {
        m_lock_due = 0;
        return;
    }
    // Zero means no lock is pending. A prism first seen at 1000 is locked by the first call at or
    // after 1300, and that call picks the nearest prism afresh.
    if (m_lock_due == 0) {
        m_lock_due = now + k_lock_ms;
        wake_worker();
        return;
    }
    if (now >= m_lock_due) {
        m_locked = candidate->number;
        target_readings(*candidate, m_ha, m_va);
        m_track_status = 3;
        m_lock_due = 0;
    }
}

uint64_t Instrument::edm_cycle() const {
    switch (m_edm_mode) {
    case 1:
        return 2400; // precise
    case 2:
        return 400; // tracking
    default:
        return 1200; // standard
    }
}

// Fails without changing the measurement state if the beam meets nothing. In standard mode the
// first result is due after 300 + 1200 = 1500 ms.
bool Instrument::start_edm(uint64_t now) {
    update_pointing(now);
    if (!target_in_beam())
        return false;
    m_edm = true;
    m_edm_due = now + k_edm_acquire_ms + edm_cycle();
    wake_worker();
    return true;
}

void Instrument::edm_result(uint64_t now) {
    update_pointing(now);
    const Target* t = target_in_beam();
    if (!t) {
        // The beam lost its target: a new distance without one, and the measurement ends.
        m_edm = false;
        send_report(now, false, 0, 0, true);
        return;
    }
    const double d = sighting(*t).slope;
    const double constant = t->surface == Target::Prism ? t->constant_mm / 1000.0 : 0.0;
    const double ppm = atmospheric_ppm(m_world.temperature_c, m_world.pressure_hpa);
    const double factor = m_edm_mode == 1 ? 0.5 : m_edm_mode == 2 ? 2.5 : 1.0;
    // Noise in millimetres, converted to metres: 1 mm plus 1 ppm at 1000 m is 2 mm, or 0.002.
    // Precise mode halves it, tracking mode multiplies it by 2.5.
    const double sigma = (m_world.distance_noise_mm + m_world.distance_noise_ppm * d * 1e-3) / 1000.0 *
                         factor * (m_edm_code == 1 ? 1.5 : 1.0);
    // The raw distance still contains the prism constant and lacks the atmospheric correction: at
    // 10 ppm, 1000 m reads about 999.990 before noise.
    const double raw = (d + constant) / (1.0 + ppm * 1e-6) + noise(sigma);
    send_report(now, true, raw, sigma, false);
    send(kFiDriver, kFiInstrument,
         WireWriter(kNotice, 123).u8(0).u8(m_edm_mode == 2 ? 1 : 0).u32(scaled(raw, 1e-5)).take());
    // Measuring repeats until it is stopped or the target is lost; a nonzero m_edm_repeat_ms
    // overrides the mode's cycle.
    m_edm_due = now + (m_edm_repeat_ms ? m_edm_repeat_ms : edm_cycle());
}

void Instrument::send_report(uint64_t now, bool result, double distance, double deviation, bool lost) {
    update_pointing(now);
    const double sigma = m_world.angle_noise_sec * kArcSecond;
    const Target* seen = m_locked ? m_world.target(m_locked) : target_near_sight(k_prism_beam, true);
    const double bias = seen ? ha_bias(seen->number) : 0.0;
    // The noise is drawn once, so both angle pairs in the report carry equal values.
    const double ha = m_ha + bias + noise(sigma), va = m_va + noise(sigma);
    const double tilt = std::hypot(m_world.tilt_x_sec, m_world.tilt_y_sec) * kArcSecond;
    // The two tilts are combined: 120 and 150 arc seconds make about 192, beyond the limit of 180,
    // and give 2.
    const int compensator = !m_compensator ? 4 : tilt > k_compensator_range ? 2 : 0;
    // With the compensator on, a plain report has 0x32, one with a distance 0x3F and one for a
    // lost target 0x3A.
    uint8_t flags = 0x02; // the idle pair is always there
    if (m_compensator)
        flags |= 0x30; // both tilt pairs
    if (result)
        flags |= 0x0D; // distance taken, angles with it, a new distance
    if (lost)
        flags |= 0x08; // a new distance cycle without a distance
    const double tx = m_world.tilt_x_sec * kArcSecond + noise(0.5 * kArcSecond);
    const double ty = m_world.tilt_y_sec * kArcSecond + noise(0.5 * kArcSecond);
    const bool busy = m_motion.kind != Motion::None || m_edm;
    WireWriter w(kNotice, 100);
    w.u8(static_cast<uint32_t>(m_track_status)).u8(seen ? static_cast<uint32_t>(seen->id) : 0).u16(0);
    w.u8(m_laser ? 1 : 0).u8(static_cast<uint32_t>(compensator)).u8(busy ? 3 : 2).u8(m_op_status);
    w.u8(0).u8(0).u8(0).u8(0).u8(m_external_power ? 1 : 0).u8(static_cast<uint32_t>(m_battery));
    w.u8(flags);
    w.u32(counts(ha)).u32(counts(va)).u32(counts(ha)).u32(counts(va));
    w.u32(signed_counts(tx)).u32(signed_counts(ty)).u32(signed_counts(tx)).u32(signed_counts(ty));
    w.u32(result ? scaled(distance, 1e-5) : 0).u32(result ? scaled(deviation, 1e-5) : 0);
    w.u16(static_cast<uint32_t>(std::clamp(std::lround(m_world.temperature_c * 10), 0L, 65535L)));
    // Sent in tenths: 1013.2 hPa is 10132.
    w.u16(static_cast<uint32_t>(std::clamp(std::lround(m_world.pressure_hpa * 10), 0L, 65535L)));
    send(kFiDriver, kFiInstrument, w.take());
}

} // namespace tssim
