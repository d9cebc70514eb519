// The instrument's life: attach and detach, its thread, the dispatch of received messages and
// the simulator's own controls.

#include "sim/instrument/instrument.h"

#include "sim/instrument/wire.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tssim {

// The generator is seeded from m_world, not from the parameter, which has been moved from by then;
// this relies on m_world being declared before m_rng.
Instrument::Instrument(World world) : m_world(std::move(world)), m_rng(m_world.seed) {
    m_eye = {m_world.station_x, m_world.station_y, m_world.station_z + m_world.instrument_height};
    m_zero = deg(m_world.zero_azimuth_deg);
    m_battery = m_world.battery_percent;
    m_external_power = m_world.external_power;
    // If no target has the aim number, the telescope keeps its defaults: ha 0 and va a quarter
    // turn, level on face 1.
    if (const Target* t = m_world.target(m_world.aim))
        target_readings(*t, m_ha, m_va);
    if (m_world.serial == SerialPeerKind::Loopback)
        m_peer = make_loopback_peer();
    else if (m_world.serial == SerialPeerKind::Pty)
        m_peer = make_pty_peer();
}

// The thread must be joined before the members go, since destroying a joinable std::thread ends
// the program.
Instrument::~Instrument() {
    detach();
}

std::string Instrument::node_name() const {
    return "TS" + std::to_string(m_world.serial_number);
}

std::vector<int> Instrument::function_interfaces() const {
    std::vector<int> fis = {kFiInstrument, kFiSerialPort};
    if (m_world.camera)
        fis.push_back(kFiCamera);
    return fis;
}

std::string Instrument::serial_device() const {
    return m_peer ? m_peer->device_path() : std::string();
}

// Ends any earlier session first, then resets the session state under the lock before the new
// thread can see it. Mute, refused ids, the interface lock and the telescope's position are not
// reset and carry over into the new session.
void Instrument::attach(Outbox outbox, std::function<void()> drop) {
    detach();
    {
        std::lock_guard g(m_lock);
        const uint64_t now = olza::clock_now_ms();
        m_outbox = std::move(outbox);
        m_drop = std::move(drop);
        m_stop = false;
        m_authenticated = false;
        m_edm = false;
        m_live = false;
        m_still = {};
        m_motion = {};
        m_op_status = 0;
        // Due at once, so the thread's first step already sends a report.
        m_next_report = now;
        m_battery_clock = now;
        m_caught_up_to = 0;
    }
    if (m_peer) {
        // The callback takes only m_serial_lock, so incoming bytes never wait for a step that
        // holds m_lock. The thread picks them up in forward_serial_input once woken.
        m_peer->start([this](const uint8_t* bytes, size_t count) {
            {
                std::lock_guard g(m_serial_lock);
                m_serial_in.insert(m_serial_in.end(), bytes, bytes + count);
            }
            m_wake.set();
        });
    }
    m_worker = std::thread([this] { run(); });
}

// Can be called repeatedly: without a running thread it returns early. It must not be called with
// m_lock held or from the instrument's own thread, which cannot join itself.
void Instrument::detach() {
    if (m_peer)
        m_peer->stop();
    {
        std::lock_guard g(m_lock);
        if (!m_worker.joinable())
            return;
        m_stop = true;
    }
    // The lock is released before the join because run needs it to see m_stop and leave its loop.
    m_wake.set();
    m_worker.join();
    // Only after the join is the outbox cleared, so the thread's last step could still send. Where
    // both locks are held, m_lock is taken first.
    std::lock_guard g(m_lock);
    m_outbox = nullptr;
    m_drop = nullptr;
    std::lock_guard s(m_serial_lock);
    m_serial_in.clear();
}

bool Instrument::attached() const {
    std::lock_guard g(m_lock);
    return static_cast<bool>(m_outbox);
}

// Holds m_lock for each whole step and gives it up only while waiting, so requests and controls
// run between steps. If a step at 1000 finds the next event due at 1100, m_caught_up_to becomes
// 1099.
void Instrument::run() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        const uint64_t next = step(olza::clock_now_ms());
        m_caught_up_to = next - 1; // nothing is due before next
        lock.unlock();
        olza::Waitable* objects[] = {&m_wake};
        olza::wait_until(objects, false, next);
        lock.lock();
    }
}

// Does everything due at now and returns when to run again, which is later than now. The order
// matters: the pointing is brought up to date and a finished motion closed before track looks for
// a target, and the report goes out after all of these. Call with m_lock held.
uint64_t Instrument::step(uint64_t now) {
    update_pointing(now);
    // A joystick motion has no planned end; its end field stays out of the test so that it runs
    // until something stops it.
    if (m_motion.kind != Motion::None && m_motion.kind != Motion::Joystick && now >= m_motion.end)
        finish_motion(now);
    track(now);
    if (m_edm && now >= m_edm_due)
        edm_result(now);
    if (now >= m_next_report) {
        send_report(now, false, 0, 0, false);
        // After a delay the missed reports are skipped, not sent in a burst. With a period of 100,
        // a report due at 1000 but sent at 1250 puts the next at max(1100, 1251) = 1251, and the
        // one after at 1351.
        m_next_report = std::max(m_next_report + m_report_period, now + 1);
    }
    if (m_live && now >= m_next_frame) {
        send_live_frame();
        m_next_frame = std::max(m_next_frame + m_live_period, now + 1);
    }
    if (m_still.active)
        send_blocks(now);
    forward_serial_input();
    // The battery drains one percent every ten minutes on the instrument's own power.
    if (!m_external_power && now - m_battery_clock >= 600000) {
        m_battery = std::max(0, m_battery - 1);
        m_battery_clock = now;
    }

    // Reports are always scheduled, so they give the latest wake-up time, and other events can
    // only bring it forward. The battery needs no entry because it is checked on every step.
    uint64_t next = m_next_report;
    auto sooner = [&](bool when, uint64_t at) {
        // An event already overdue is moved to now + 1, so the thread does not spin and next - 1
        // never falls behind now.
        if (when)
            next = std::min(next, std::max(at, now + 1));
    };
    sooner(m_motion.kind == Motion::Turn || m_motion.kind == Motion::Search, m_motion.end);
    sooner(m_edm, m_edm_due);
    sooner(m_lock_due != 0, m_lock_due);
    sooner(m_live, m_next_frame);
    // A running still transfer is looked at again at least every 250 ms.
    sooner(m_still.active, now + 250);
    return next;
}

// Runs on the caller's thread and handles the request fully under m_lock, so replies cannot
// interleave with a step's messages. Messages of fewer than two bytes, for an unknown interface or
// arriving while detached are dropped without a reply. Muting affects only the instrument
// interface; camera and serial port still answer.
void Instrument::receive(int destination, int source, const uint8_t* bytes, size_t length) {
    if (!bytes || length < 2)
        return;
    std::lock_guard g(m_lock);
    if (!m_outbox)
        return;
    const uint64_t now = olza::clock_now_ms();
    switch (destination) {
    case kFiInstrument:
        if (m_muted)
            break; // a link that swallows requests: no reply ever comes
        instrument_request(source, bytes, length, now);
        break;
    case kFiCamera:
        if (m_world.camera)
            camera_message(source, bytes, length, now);
        break;
    case kFiSerialPort:
        serial_request(source, bytes, length);
        break;
    default:
        break;
    }
}

// Call with m_lock held. Without an outbox the message is silently dropped.
void Instrument::send(int destination, int source, std::vector<uint8_t> message) {
    if (m_outbox)
        m_outbox(destination, source, std::move(message));
}

void Instrument::reply(int destination, int source, int id, uint8_t status) {
    send(destination, source, WireWriter(kReply, id).u8(status).take());
}

// A sigma of zero or less returns before drawing, so it does not advance m_rng. The distribution
// is made afresh on each call, leaving the generator as the only random state.
double Instrument::noise(double sigma) {
    if (sigma <= 0)
        return 0;
    std::normal_distribution<double> n(0.0, sigma);
    return n(m_rng);
}

void Instrument::wake_worker() {
    // Zero makes wait_caught_up wait for a fresh step even when the clock has not moved since the
    // last one.
    m_caught_up_to = 0;
    m_wake.set();
}

// The goal is a platform clock time, but the limit runs on steady_clock, because a manual clock
// may stand still while waiting. Running out of time is not reported. The caller must not hold
// m_lock, which each poll takes.
void Instrument::wait_caught_up(int limit_ms) const {
    if (!attached())
        return;
    const uint64_t now = olza::clock_now_ms();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (caught_up_to() < now && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

uint64_t Instrument::caught_up_to() const {
    std::lock_guard g(m_lock);
    return m_caught_up_to;
}

Instrument::State Instrument::state() const {
    std::lock_guard g(m_lock);
    State s = m_settings;
    // Works out the position for this moment without storing it, so asking for the state mid-turn
    // does not disturb the motion.
    pointing_at(olza::clock_now_ms(), s.ha, s.va);
    s.tracking = m_track_status;
    s.locked_target = m_locked;
    s.measuring = m_edm;
    s.moving = m_motion.kind != Motion::None;
    s.authenticated = m_authenticated;
    s.face2_updates = m_face2_updates;
    s.face2_releases = m_face2_releases;
    return s;
}

// Takes m_lock itself, so it must not be called with the lock held. A running motion is stopped
// first, as it would otherwise go on moving the telescope away from the new readings.
bool Instrument::aim_at(int n) {
    std::lock_guard g(m_lock);
    const Target* t = m_world.target(n);
    if (!t)
        return false;
    const uint64_t now = olza::clock_now_ms();
    stop_motion(now);
    target_readings(*t, m_ha, m_va);
    // A lock on another target is given up, and status 3 falls back to 2, on without a target. A
    // lock on n itself is kept.
    if (m_locked != n) {
        m_locked = 0;
        if (m_track_status == 3)
            m_track_status = 2;
    }
    m_lock_due = 0;
    track(now);
    wake_worker();
    return true;
}

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

// The whole word must be a number: "12x" stops at the x and is refused, as is an empty word. "inf"
// and "nan" do parse, so callers that need finite values must check.
bool to_double(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

bool to_int(const std::string& s, long& v) {
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0';
}

std::string degrees_text(double radians) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", radians * 180.0 / kPi);
    return text;
}

} // namespace

// Blank lines give an empty answer. aim, help and drop are handled before the lock is taken; the
// commands after it run with m_lock held and so must not call methods that lock it again, such as
// aim_at or state.
std::string Instrument::control(const std::string& line) {
    const std::vector<std::string> w = words_of(line);
    if (w.empty())
        return "";
    const std::string& cmd = w[0];
    long n = 0;
    double a = 0, b = 0;
    if (cmd == "aim") {
        if (w.size() != 2 || !to_int(w[1], n))
            return "error: aim N";
        return aim_at(static_cast<int>(n)) ? "ok" : "error: no target " + w[1];
    }
    if (cmd == "help")
        return "aim N | look HA VA | where | targets | station X Y Z HEIGHT [ZERO] | battery N | power "
               "on|off | edm-repeat MS | "
               "noise A D P | tilt X Y | bias N FACE S | place N X Y Z | hide N | show N | lock | "
               "unlock | "
               "mute | unmute | drop | notify ID HEX... | serial | camera";
    if (cmd == "drop") {
        // Outside the lock: the link's end may detach the instrument.
        std::function<void()> drop;
        {
            std::lock_guard g(m_lock);
            if (!m_outbox)
                return "error: not connected";
            // The function is copied under the lock because detach may clear m_drop while the copy
            // runs.
            drop = m_drop;
        }
        if (!drop)
            return "error: this link cannot be dropped";
        drop();
        return "ok";
    }
    std::lock_guard g(m_lock);
    const uint64_t now = olza::clock_now_ms();
    if (cmd == "look") {
        // The vertical reading picks the face: with zero azimuth 0, "look 180 270" points the same
        // way as "look 0 90". The horizontal angle may be any size, as it is wrapped.
        if (w.size() != 3 || !to_double(w[1], a) || !to_double(w[2], b) || b < 0 || b >= 360)
            return "error: look HA_DEGREES VA_DEGREES";
        stop_motion(now);
        m_ha = wrap_turn(deg(a));
        m_va = deg(b);
        track(now);
        wake_worker();
        return "ok";
    }
    if (cmd == "station") {
        // Carried to another mark and set up there: the telescope keeps its circle readings, so
        // whatever it was locked on is lost.
        double xyzh[4] = {}, zero = 0;
        bool good = w.size() == 5 || w.size() == 6;
        for (size_t i = 0; good && i < 4; ++i)
            good = to_double(w[i + 1], xyzh[i]) && xyzh[3] >= 0;
        // All words are parsed before anything changes, so a refused line leaves the station as it
        // was. Without the sixth word the zero azimuth becomes 0 instead of keeping its old value.
        if (!good || (w.size() == 6 && !to_double(w[5], zero)))
            return "error: station X Y Z HEIGHT [ZERO_AZIMUTH]";
        stop_motion(now);
        m_edm = false;
        m_locked = 0;
        m_lock_due = 0;
        if (m_track_status == 3)
            m_track_status = 2;
        m_world.station_x = xyzh[0];
        m_world.station_y = xyzh[1];
        m_world.station_z = xyzh[2];
        m_world.instrument_height = xyzh[3];
        m_world.zero_azimuth_deg = zero;
        // The eye is the station raised by the instrument height: z 100 with height 1.5 gives
        // 101.5. It and m_zero are copies of world values and must change along with them.
        m_eye = {xyzh[0], xyzh[1], xyzh[2] + xyzh[3]};
        m_zero = deg(zero);
        track(now);
        wake_worker();
        return "ok";
    }
    if (cmd == "where") {
        // Brings the stored readings up to now, so that the answer is current in the middle of a
        // turn.
        update_pointing(now);
        return "ha " + degrees_text(m_ha) + " va " + degrees_text(m_va) + " tracking " +
               std::to_string(m_track_status) + " target " + std::to_string(m_locked);
    }
    if (cmd == "targets") {
        std::string out;
        // Hidden targets are listed too, since m_hidden is not consulted here.
        for (const Target& t : m_world.targets) {
            double ha = 0, va = 0;
            target_readings(t, ha, va);
            out += std::to_string(t.number) + " " + t.name + " ha " + degrees_text(ha) + " va " +
                   degrees_text(va) + " sd " + std::to_string(sighting(t).slope) + "\n";
        }
        return out;
    }
    if (cmd == "camera") {
        return "area " + std::to_string(m_area_value) + " level108 " + std::to_string(m_level108) +
               " level120 " + std::to_string(m_level120);
    }
    if (cmd == "battery") {
        if (w.size() != 2 || !to_int(w[1], n) || n < 0 || n > 100)
            return "error: battery PERCENT";
        m_battery = static_cast<int>(n);
        return "ok";
    }
    if (cmd == "edm-repeat") {
        // A script that stops a running measurement after its first result gets time to do so
        // on a busy machine.
        if (w.size() != 2 || !to_int(w[1], n) || n < 0)
            return "error: edm-repeat MS";
        m_edm_repeat_ms = static_cast<uint64_t>(n);
        return "ok";
    }
    if (cmd == "power") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
            return "error: power on|off";
        m_external_power = w[1] == "on";
        return "ok";
    }
    if (cmd == "noise") {
        // From now on, as the world's directive: a script that waits for exact readings (the
        // circle set to 0) turns the noise off.
        double sd[3] = {};
        bool good = w.size() == 4;
        // isfinite is needed because to_double accepts "inf". Nothing is stored until all three
        // values have passed.
        for (size_t i = 0; good && i < 3; ++i)
            good = to_double(w[i + 1], sd[i]) && std::isfinite(sd[i]) && sd[i] >= 0;
        if (!good)
            return "error: noise ANGLE_SECONDS DISTANCE_MM DISTANCE_PPM";
        m_world.angle_noise_sec = sd[0];
        m_world.distance_noise_mm = sd[1];
        m_world.distance_noise_ppm = sd[2];
        return "ok";
    }
    if (cmd == "tilt") {
        if (w.size() != 3 || !to_double(w[1], a) || !to_double(w[2], b))
            return "error: tilt X_SECONDS Y_SECONDS";
        m_world.tilt_x_sec = a;
        m_world.tilt_y_sec = b;
        return "ok";
    }
    if (cmd == "bias") {
        // to_int comes before the target lookup so that n is already set. The new bias replaces
        // the earlier one: "bias 3 2 5" stores 5 in m_ha_bias[1][3].
        if (w.size() != 4 || !to_int(w[1], n) || !m_world.target(static_cast<int>(n)) ||
            (w[2] != "1" && w[2] != "2") || !to_double(w[3], a))
            return "error: bias TARGET FACE SECONDS";
        m_ha_bias[w[2] == "2" ? 1 : 0][static_cast<int>(n)] = a;
        return "ok";
    }
    if (cmd == "place") {
        // The rod carried to another spot: the telescope stays where it points.
        double xyz[3] = {};
        bool good = w.size() == 5 && to_int(w[1], n);
        for (size_t i = 0; good && i < 3; ++i)
            good = to_double(w[i + 2], xyz[i]);
        // Searched even when parsing failed; the test of good below then refuses the line whatever
        // was found.
        auto t = std::find_if(m_world.targets.begin(), m_world.targets.end(),
                              [n](const Target& c) { return c.number == n; });
        if (!good || t == m_world.targets.end())
            return "error: place TARGET X Y Z";
        t->x = xyz[0];
        t->y = xyz[1];
        t->z = xyz[2];
        track(now); // a lock holds only while the prism stays in the beam
        return "ok";
    }
    if (cmd == "hide" || cmd == "show") {
        if (w.size() != 2 || !to_int(w[1], n) || !m_world.target(static_cast<int>(n)))
            return "error: " + cmd + " TARGET";
        if (cmd == "show") {
            // No track call is needed here, because every step of the thread makes one.
            m_hidden.erase(static_cast<int>(n));
        } else {
            m_hidden.insert(static_cast<int>(n));
            track(now); // a lock on it is lost
        }
        return "ok";
    }
    if (cmd == "mute" || cmd == "unmute") {
        m_muted = cmd == "mute";
        return "ok";
    }
    // A refused id stays refused, across sessions too, until accept names it.
    if (cmd == "refuse" || cmd == "accept") {
        if (w.size() != 2 || !to_int(w[1], n) || n < 0 || n > 2047)
            return "error: " + cmd + " ID";
        if (cmd == "refuse")
            m_refused.insert(static_cast<int>(n));
        else
            m_refused.erase(static_cast<int>(n));
        return "ok";
    }
    // This sets the interface lock, which is separate from the lock on a target held in m_locked.
    if (cmd == "lock" || cmd == "unlock") {
        m_interface_locked = cmd == "lock";
        return "ok";
    }
    if (cmd == "notify") {
        long id = 0;
        if (w.size() < 2 || !to_int(w[1], id) || id < 0 || id > 2047)
            return "error: notify ID HEX...";
        WireWriter m(kNotice, static_cast<int>(id));
        for (size_t i = 2; i < w.size(); ++i) {
            char* end = nullptr;
            // Each word is one byte in hex, so "1F" adds 31 and "100" is refused. A bad word
            // returns before anything has been sent; with no words the message has no payload.
            const unsigned long v = std::strtoul(w[i].c_str(), &end, 16);
            if (*end != '\0' || v > 0xFF)
                return "error: notify ID HEX...";
            m.u8(static_cast<uint32_t>(v));
        }
        // Checked here because send would drop the message silently and the answer would still be
        // "ok".
        if (!m_outbox)
            return "error: not connected";
        send(kFiDriver, kFiInstrument, m.take());
        return "ok";
    }
    if (cmd == "serial")
        return m_peer ? (m_peer->device_path().empty() ? "loopback" : m_peer->device_path()) : "none";
    return "error: unknown command '" + cmd + "'";
}

} // namespace tssim
