// Requests to the instrument interface (function interface 1). Every request gets one reply with
// its id whose first byte is the status: 0 done, 'W' no target, 'X' not authenticated yet,
// 'R' interface locked, 'Y' a body of the wrong length, '`' a value out of range, '_' an id the
// instrument does not know.

#include "sim/instrument/instrument.h"

#include "sim/instrument/wire.h"

#include <algorithm>
#include <cmath>

namespace tssim {

namespace {

// Mixes the challenge with three key words: exclusive-or, rotate left by 11 (11 + 21 = 32),
// multiply and add modulo 2^32, then fold the high half into the low. The controller has to reach
// the same word, so the steps, their order and the 32-bit wraparound are part of the protocol.
uint32_t auth_answer(uint32_t challenge, const uint32_t key[3]) {
    uint32_t x = challenge ^ key[0];
    x = (x << 11) | (x >> 21);
    x = x * key[1] + key[2];
    return x ^ (x >> 16);
}

// The mode must be 1 to 7, which request 104 checks first; 0 would index before the table. Mode 4
// gives 100 ms.
uint64_t report_period(uint32_t mode) {
    static const uint64_t k_periods[] = {1000, 500, 250, 100, 50, 20, 10};
    return k_periods[mode - 1];
}

// Fields are told apart by position alone, so a change in order or width shifts everything after
// it.
std::vector<uint8_t> identity_reply(const World& w) {
    WireWriter r(kReply, 173);
    r.u8(0).u16(w.model_code).u32(w.serial_number).u32(0x00010002);
    r.text("Quarn", 30)
        .text(w.instrument_name, 30)
        .text("Simulated robotic total station", 30)
        .text("olza", 30);
    // A version word holds a letter in its top byte and three numbers below it: 'R', 1, 2, 0 is
    // 0x52010200.
    r.u32(('R' << 24) | (1 << 16) | (2 << 8) | 0).u32(('C' << 24) | (3 << 16) | (1 << 8) | 4);
    for (uint32_t i = 0; i < 11; ++i)
        r.u32(i + 1).u32(('V' << 24) | (1 << 16) | i);
    r.u32(0);
    return r.take();
}

// As in the identity reply, position is the only key to a field; this is why the twelfth flag sits
// far from the first eleven.
std::vector<uint8_t> capability_reply(const World& w) {
    WireWriter r(kReply, 171);
    r.u8(0);
    for (int i = 0; i < 11; ++i)
        r.u8(1);
    r.u16(1);    // A: the interface is compatible
    r.u32(3000); // B: prism range in metres
    // Accuracy groups: mm, ppm, angle counts (twice).
    const uint8_t groups[6][4] = {{2, 2, 3, 3}, {1, 1, 3, 3},  {5, 2, 3, 3},
                                  {3, 2, 3, 3}, {10, 2, 3, 3}, {2, 2, 6, 6}};
    for (const auto& g : groups)
        r.u8(g[0]).u8(g[1]).u8(g[2]).u8(g[3]);
    r.u32(static_cast<uint32_t>(w.reflectorless_range_m)).u16(100);
    r.u32(0).u32(0).u8(0).u8(0).u8(0);
    for (uint32_t word : w.capability_words)
        r.u32(word);
    r.u16(1).u16(3000); // J and K: tracking continuation time limits
    r.u32(2000);        // L
    r.u8(1);            // twelfth flag
    r.u32(0).u32(0).u8(0).u8(0);
    r.u32(static_cast<uint32_t>(w.prism_range_m * 1000)); // B in millimetres
    return r.take();
}

} // namespace

// Shared by the one-byte setting requests. Ids without a branch here, such as 131 and 200, are
// acknowledged but leave no trace, and 130 counts only when its value is 0.
void Instrument::note_byte_setting(int id, int value) {
    if (id == 130 && value == 0)
        ++m_face2_releases;
    if (id == 121)
        m_settings.weak_signals = value;
    if (id == 150)
        m_settings.reticle = value;
    if (id == 151)
        m_settings.guide_light = value;
}

// A request passes three gates in order, lock, authentication and refusal list, before its own
// case checks length and then values. The first gate that fails sends the single reply, so a
// locked interface answers 'R' even to the authentication requests.
void Instrument::instrument_request(int source, const uint8_t* bytes, size_t length, uint64_t now) {
    WireReader in(bytes, length);
    if (in.cls() != kRequest || in.sub_kind() != 0)
        return; // the instrument interface answers requests only
    const int id = in.id();
    const size_t body = in.body_length();
    auto answer = [&](uint8_t status) { reply(source, kFiInstrument, id, status); };
    // Sends the 'Y' reply itself on a mismatch, so the caller must return without answering again.
    auto body_is = [&](size_t n) {
        if (body == n)
            return true;
        answer('Y');
        return false;
    };
    if (m_interface_locked) {
        answer('R');
        return;
    }
    // Only the challenge (160) and its answer (161) get through before authentication.
    if (!m_authenticated && id != 160 && id != 161) {
        answer('X');
        return;
    }
    // Ids listed in m_refused fail here whatever their body holds.
    if (m_refused.count(id)) {
        answer('`');
        return;
    }
    switch (id) {
    case 91: // stop whatever runs: turns, searches, the joystick, the distance measurement
        if (!body_is(0))
            return;
        // Leaves operation status 'S' if something was moving. The tracking kind stays as it was;
        // request 107 is what turns tracking off.
        stop_motion(now);
        m_edm = false;
        answer(0);
        return;
    case 104: {
        if (!body_is(1))
            return;
        const uint32_t n = in.u8();
        if (n < 1 || n > 7)
            return answer('`');
        m_report_period = report_period(n);
        // A shorter period takes effect at once: with a report due in 900 ms, mode 4 brings it
        // forward to 100 ms. A longer period does not delay the report already scheduled.
        m_next_report = std::min(m_next_report, now + m_report_period);
        wake_worker();
        return answer(0);
    }
    case 105: { // 1 starts the distance measurement, 2 stops it
        if (!body_is(1))
            return;
        const uint32_t on = in.u8();
        if (on == 2) {
            m_edm = false;
            return answer(0);
        }
        if (on != 1)
            return answer('`');
        // A repeated start must not push back the result that is already due.
        if (m_edm)
            return answer(0);
        return answer(start_edm(now) ? 0 : 'W');
    }
    case 107: { // tracking: 1 off; 2 on, with b = 2 searching the window first
        if (body != 2 && body != 3)
            return answer('Y');
        const uint32_t a = in.u8(), b = in.u8();
        if (a < 1 || a > 2 || b < 1 || b > 2)
            return answer('`');
        if (a == 1) {
            // Stopping comes first because stop_motion sets a tracking status of its own, which
            // the lines below then overwrite.
            if (m_motion.kind == Motion::Search)
                stop_motion(now);
            m_track_kind = 1;
            m_track_status = 0;
            m_locked = 0;
            m_lock_due = 0;
        } else if (b == 2) {
            start_search(now);
        } else {
            // Raises kind 1 to 2 but keeps a higher kind chosen through request 153.
            m_track_kind = std::max(m_track_kind, 2);
            track(now);
        }
        return answer(0);
    }
    case 108:
        if (!body_is(2))
            return;
        return answer(0);
    case 109: { // the search window: vertical limits, then horizontal directions
        if (!body_is(17))
            return;
        const uint32_t w1 = in.u32(), w2 = in.u32(), h1 = in.u32(), h2 = in.u32();
        // The vertical limits are signed, so 0xFFFFFFFF is one count below zero; the horizontal
        // directions are taken as unsigned.
        m_window[0] = static_cast<int32_t>(w1) * k_count;
        m_window[1] = static_cast<int32_t>(w2) * k_count;
        m_window[2] = h1 * k_count;
        m_window[3] = h2 * k_count;
        return answer(0);
    }
    case 110: { // turn: 1 horizontal, 2 vertical, 3 both
        if (body != 13 && body != 21)
            return answer('Y');
        const uint32_t kind = in.u8(), h = in.u32(), v = in.u32();
        // A full turn is 4000000 counts, so 1000000 is a quarter turn. Both angles are checked
        // even when the kind uses only one.
        if (kind < 1 || kind > 3 || h >= 4000000 || v >= 4000000)
            return answer('`');
        // The axis that is not asked to turn keeps its present angle, so a motion under way has to
        // be brought up to date first.
        update_pointing(now);
        const double ha = kind == 2 ? m_ha : h * k_count;
        const double va = kind == 1 ? m_va : v * k_count;
        start_turn(now, ha, va, 0);
        return answer(0);
    }
    case 114:
        if (!body_is(1))
            return;
        m_laser = in.u8() != 0;
        return answer(0);
    case 115: { // joystick: rate index x 13653 on each axis
        if (!body_is(12))
            return;
        const auto h = static_cast<int32_t>(in.u32()), v = static_cast<int32_t>(in.u32());
        // One rate step is 0.75 degrees per second. A value of 27306 is two steps, or 1.5 degrees
        // per second.
        const double per_index = deg(0.75) / 1000.0; // radians per millisecond per rate step
        update_pointing(now);
        // Zero on both axes ends a joystick motion where it stands, but leaves a turn or search
        // running.
        if (h == 0 && v == 0) {
            if (m_motion.kind == Motion::Joystick) {
                m_motion = {};
                m_op_status = 0;
            }
            return answer(0);
        }
        // Replaces any turn or search under way, starting from the pointing just updated.
        m_motion = {};
        m_motion.kind = Motion::Joystick;
        m_motion.start = now;
        m_motion.ha0 = m_ha;
        m_motion.va0 = m_va;
        m_motion.rate_h = (h / 13653.0) * per_index;
        m_motion.rate_v = (v / 13653.0) * per_index;
        m_op_status = 'V';
        m_locked = 0;
        if (m_track_status == 3)
            m_track_status = 2;
        return answer(0);
    }
    case 124: // the other face
        if (!body_is(0))
            return;
        update_pointing(now);
        // The same direction seen from the other face: 30 and 80 degrees become 210 and 280.
        start_turn(now, m_ha + kPi, kTwoPi - m_va, 0);
        return answer(0);
    case 134: {
        if (body < 8)
            return answer('Y');
        in.u32();
        in.u16();
        const uint32_t count = in.u16();
        // Eight fixed bytes and then count bytes of data: a count of 10 needs a body of 18. The
        // data is not kept; only the number of updates is.
        if (body != 8 + count)
            return answer('Y');
        ++m_face2_updates;
        return answer(0);
    }
    case 153: { // measuring parameters: tracking kind, distance mode, target code, target identity
        if (!body_is(4))
            return;
        const uint32_t a = in.u8(), b = in.u8(), c = in.u8(), d = in.u8();
        // Target code 4 is refused although it lies inside the range 1 to 10.
        if (a < 1 || a > 5 || b < 1 || b > 14 || c < 1 || c > 10 || c == 4 || d < 1 || d > 8)
            return answer('`');
        m_track_kind = static_cast<int>(a);
        if (a == 1) {
            m_track_status = 0;
            m_locked = 0;
            m_lock_due = 0;
        }
        m_edm_mode = static_cast<int>(b);
        m_edm_code = static_cast<int>(c);
        // A running measurement starts a fresh cycle, timed by the new mode.
        if (m_edm)
            m_edm_due = now + edm_cycle();
        m_op_status = 0;
        track(now);
        wake_worker();
        return answer(0);
    }
    case 158:
        if (!body_is(1))
            return;
        m_compensator = in.u8() != 0;
        return answer(0);
    case 159:
        if (!body_is(0))
            return;
        send(source, kFiInstrument, WireWriter(kReply, id).u8(0).u8(m_compensator ? 1 : 0).take());
        return;
    case 160: { // read a word; selector 100 hands out the authentication challenge
        if (!body_is(2))
            return;
        const uint32_t selector = in.u16();
        uint32_t word = 0;
        if (selector == 100) {
            // The low bit is forced on so that a challenge is never 0, the value that means none
            // was handed out. A new request replaces the earlier challenge.
            m_challenge = static_cast<uint32_t>(m_rng()) | 1u;
            word = m_challenge;
        }
        send(source, kFiInstrument, WireWriter(kReply, id).u8(0).u32(word).take());
        return;
    }
    case 161: { // write a word; before the authentication it must be the answer
        if (!body_is(4))
            return;
        const uint32_t word = in.u32();
        if (!m_authenticated) {
            // Without a challenge there is nothing to answer, so any word gets 'X'. Success uses
            // the challenge up; later writes are acknowledged and their word is dropped.
            if (m_challenge == 0 || word != auth_answer(m_challenge, m_world.auth))
                return answer('X');
            m_authenticated = true;
            m_challenge = 0;
        }
        return answer(0);
    }
    case 162:
        if (!body_is(0))
            return;
        send(source, kFiInstrument,
             WireWriter(kReply, id).u8(0).u8(0).u8(0).u8(0).u32(static_cast<uint32_t>(m_battery)).take());
        return;
    case 171:
        if (!body_is(0))
            return;
        send(source, kFiInstrument, capability_reply(m_world));
        return;
    case 173:
        if (!body_is(0))
            return;
        send(source, kFiInstrument, identity_reply(m_world));
        return;
    // Settings the simulation takes note of without a visible effect.
    case 116:
        if (!body_is(4))
            return;
        // Sent as a signed count of hundred-thousandths: 150 is 0.0015.
        m_settings.deviation_limit = static_cast<int32_t>(in.u32()) / 100000.0;
        return answer(0);
    case 190:
        if (!body_is(4))
            return;
        return answer(0);
    case 120:
        if (!body_is(8))
            return;
        m_settings.range_from = static_cast<int>(in.u32());
        m_settings.range_to = static_cast<int>(in.u32());
        return answer(0);
    case 151: {
        if (!body_is(1))
            return;
        // A guide light without the automatic blink refuses it as out of its range.
        const int mode = in.u8();
        // With guide_blinks at 0 the modes 0 and 1 pass; with 1, mode 2 passes as well.
        if (mode > m_world.guide_blinks + 1)
            return answer('`');
        note_byte_setting(id, mode);
        return answer(0);
    }
    case 121:
    case 130:
    case 131:
    case 150:
    case 200:
        if (!body_is(1))
            return;
        note_byte_setting(id, static_cast<int>(in.u8()));
        return answer(0);
    case 135:
        if (!body_is(2))
            return;
        in.u8();
        m_settings.back_face_light = in.u8();
        return answer(0);
    case 165:
        if (!body_is(2))
            return;
        return answer(0);
    case 216:
        if (!body_is(6))
            return;
        m_settings.focus = in.u32() / 100000.0;
        return answer(0);
    default:
        return answer('_');
    }
}

} // namespace tssim
