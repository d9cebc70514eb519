/*
 * Drives the receiver through numbered steps that send a command, read an answer or queue further
 * steps. Steps 1 to 45 switch it to packets and let the line settle, and step 48 queues the
 * set-up. AfterSend puts the matching read step in front once a command is out, and OnDlePacket
 * unpacks the answer into m_solution. For a rover, OnDone keeps two polls going by queueing them
 * again with a delay. Each round of the faster poll ends in step 238, where process_fix judges the
 * values gathered so far.
 */
#include "libs/gnsslink/engine/zbex_receiver.h"

#include "libs/gnsslink/protocol/zbex_commands.h"
#include "libs/gnsslink/replies/field_reader.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace olza::gnss {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Fields of a DLE answer, counted from its first byte (DLE, id, data).
struct DleFields {
    std::span<const uint8_t> f;
    // Reads past the end give 0, so a short answer decodes as zeros.
    uint8_t byte(size_t at) const { return at < f.size() ? f[at] : 0; }
    uint64_t number(size_t at, size_t count) const {
        // The first byte is the highest: 0x01 0x02 gives 0x0102.
        uint64_t v = 0;
        for (size_t i = 0; i < count; ++i)
            v = (v << 8) | byte(at + i);
        return v;
    }
    float f32(size_t at) const {
        uint32_t raw = static_cast<uint32_t>(number(at, 4));
        float v;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    double f64(size_t at) const {
        uint64_t raw = number(at, 8);
        double v;
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
};

} // namespace

std::array<double, 3> EcefToGeodetic(double x, double y, double z) {
    constexpr double a = 6378137.0;
    constexpr double f = 1.0 / 298.257222101;
    constexpr double e2 = f * (2 - f);
    double p = std::hypot(x, y);
    // Exact for a point on the ellipsoid. The loop then corrects for height, each pass taking h
    // from the last latitude and a new latitude from that h.
    double lat = std::atan2(z, p * (1 - e2));
    double h = 0;
    for (int i = 0; i < 8; ++i) {
        double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
        h = p / std::cos(lat) - n;
        lat = std::atan2(z, p * (1 - e2 * n / (n + h)));
    }
    return {lat * kDegrees, std::atan2(y, x) * kDegrees, h};
}

int ZbexReceiver::ZbexSequence(int step) {
    static constexpr char kSwitch[] = "PLAIN ZBEX GATEWAY MOD\r\n";
    switch (step) {
    case 1:
        queue(4);
        return kStepDone;
    case 4:
        // The break is held for 300 ms; step 5 lowers it and sends the switch text.
        m_control->set_break(true);
        host().delayed_step(kAppendMain, 5, 300);
        return kStepDone;
    case 5:
        m_control->set_break(false);
        host().delayed_step(kAppendMain, 6, 500);
        // The length leaves out the string's closing zero byte.
        return SendRaw(step, std::span(reinterpret_cast<const uint8_t*>(kSwitch), sizeof kSwitch - 1));
    case 6:
        m_retries = 0;
        // The line is asked for only now, after the switch text went out on the old setting.
        m_control->set_line(m_line());
        host().delayed_step(kAppendMain, 45, 2000);
        return kStepDone;
    case 45:
        // Step 45 runs five times, from 2 to 4 seconds after step 6, draining each time; the fifth
        // run queues the set-up.
        if (++m_retries < 5)
            host().delayed_step(kAppendMain, 45, 500);
        else
            queue(48);
        return Drain(step);
    case 48:
        // Zero makes the first 0x6D answer ask for the satellites.
        m_cycle = 0;
        for (int next : {228, 28, 30, 32, 34, 36, 38, 40, 41, 43})
            queue(next);
        return kStepDone;
    case 228:
        // Step 228 is queued ahead of the set-up, so the polls a rover appends here land behind
        // the set-up steps.
        if (m_settings.engine_mode == 2) {
            queue(229);
            queue(231);
            return kStepDone;
        }
        host().step_message(kClearQueues, 0);
        queue(245);
        return Drain(step);
    case 28:
    case 36:
        return SendDleSub(step, 0x8E, 0x7B);
    case 29:
    case 37:
        return ReadDle(step, 0x8F, 0x7B);
    case 30:
    // Built from the bytes the preceding read (29 or 37) stored, so the configuration must be read
    // before it is written. The second read lets step 38 start from what the receiver reports
    // after step 30.
    case 38:
        return SendDle(step, 0x8E,
                       ZbexPortConfiguration(step, m_port_configuration, m_settings.correction_line));
    case 31:
    case 39:
        return ReadDle(step, 0x8F, 0x7C);
    case 32:
        return SendDle(step, 0x8E, ZbexSubCommand89(m_settings.vrs_point_kind));
    case 33:
        return ReadDle(step, 0x8F, 0x89);
    case 34: {
        static constexpr uint8_t kData[4] = {0x11, 0x00, 0x04, 0x00};
        return SendDle(step, 0x35, kData);
    }
    case 35:
        return ReadDle(step, 0x55, 0);
    case 40:
        return SendDle(step, 0x22, ZbexFixDimension(m_settings.fix_dimension));
    case 41:
        return SendDle(step, 0x2C, ZbexOperatingParameters(m_settings.elevation_mask));
    case 42:
        return ReadDle(step, 0x4C, 0);
    case 43:
    // The same query under two numbers: its answer is judged as a fix in the polling loop (238)
    // but not during set-up (44).
    case 237: {
        static constexpr uint8_t kThree[1] = {3};
        return SendDle(step, 0x62, kThree);
    }
    case 44:
    case 238:
        return ReadDle(step, 0x82, 0);
    case 229:
        return SendDle(step, 0x33, {});
    case 230:
        return ReadDle(step, 0x53, 0);
    case 231:
        return SendDle(step, 0x37, {});
    case 232:
        return ReadDle(step, 0x83, 0);
    case 233:
        return SendDle(step, 0x24, {});
    case 234:
        return ReadDle(step, 0x6D, 0);
    case 235:
        return SendDle(step, 0x26, {});
    case 236:
        return ReadDle(step, 0x46, 0);
    case 239: {
        // One satellite per step; an index past the list sends 0.
        uint8_t prn[1] = {m_track_index < m_tracked.size() ? m_tracked[m_track_index] : uint8_t{0}};
        ++m_track_index;
        return SendDle(step, 0x3C, prn);
    }
    case 240:
        return ReadDle(step, 0x5C, 0);
    case 241:
        return kStepDone;
    default:
        return kStepNotServed;
    }
}

void ZbexReceiver::AfterSend(int step) {
    switch (step) {
    case 28:
    case 30:
    case 32:
    case 34:
    case 36:
    case 38:
    case 41:
    case 43:
    case 229:
    case 231:
    case 233:
    case 235:
    case 237:
    case 239:
        // The answer's step is the command's number plus one, and goes in front so that it is read
        // before another queued command is sent.
        host().step_message(kFrontPriority, step + 1);
        break;
    // No read step follows, as 41 is itself a command. Once sent, the request to repeat it is
    // settled.
    case 40:
        m_resend = false;
        break;
    default:
        break;
    }
}

int ZbexReceiver::OnDone(int step) {
    if (step == 230) {
        host().delayed_step(kAppendMain, 229, 4950);
    } else if (step == 232) {
        // Satellites and DOP, then health, then differential mode: the last answer triggers
        // process_fix, so the others must come in before it.
        for (int next : {233, 235, 237})
            queue(next);
        host().delayed_step(kAppendMain, 231, 950);
        if (m_resend)
            host().step_message(kFrontPriority, 40);
    }
    return kStepDone;
}

void ZbexReceiver::OnDlePacket(int step) {
    DleFields d{frame()};
    switch (d.byte(1)) {
    case 0x46:
        m_solution.health = d.byte(2);
        break;
    case 0x4C:
        m_solution.dynamics = d.byte(2);
        // Rounded: a 15 degree mask comes back as 14.99999 degrees.
        m_solution.elevation_mask = static_cast<int>(std::lround(d.f32(3) * 57.29578f));
        break;
    case 0x53:
        for (size_t i = 0; i < 8; ++i)
            m_solution.analog[i] = d.f32(2 + 4 * i);
        break;
    case 0x5C: {
        SatelliteRecord r;
        r.id = r.number = d.byte(2);
        // Cut off, not rounded as the mask is: 44.9 degrees is kept as 44.
        r.elevation = static_cast<int32_t>(d.f32(14) * 57.29578f);
        r.azimuth = static_cast<int32_t>(d.f32(18) * 57.29578f);
        r.flag = 1;
        m_satellites.push_back(r);
        break;
    }
    case 0x6D:
        m_solution.satellite_byte = d.byte(2);
        m_solution.pdop = d.f32(3);
        m_solution.hdop = d.f32(7);
        m_solution.vdop = d.f32(11);
        // The satellite list is rebuilt on every third 0x6D answer. A satellite byte of 0x70 means
        // 7 used, so bytes 19 to 25 are taken as their numbers and step 239 is queued seven times.
        if (m_cycle == 0) {
            m_satellites.clear();
            m_tracked.clear();
            m_track_index = 0;
            for (int i = 0; i < m_solution.used() && i < 32; ++i) {
                m_tracked.push_back(d.byte(19 + static_cast<size_t>(i)));
                queue(239);
            }
            queue(241);
        }
        m_cycle = (m_cycle + 1) % 3;
        break;
    case 0x82:
        m_solution.differential_mode = d.byte(2);
        if (step == 238)
            process_fix();
        break;
    case 0x83: {
        m_solution.x = d.f64(2);
        m_solution.y = d.f64(10);
        m_solution.z = d.f64(18);
        std::array<double, 3> g = EcefToGeodetic(m_solution.x, m_solution.y, m_solution.z);
        m_solution.latitude = g[0];
        m_solution.longitude = g[1];
        m_solution.height = g[2];
        break;
    }
    case 0x8F:
        // The copy starts at the 0x7B byte itself, and a short answer is filled up with zeros.
        // Other 0x8F answers leave the stored configuration alone.
        if (d.byte(2) == 0x7B) {
            m_port_configuration.assign(157, 0);
            for (size_t i = 0; i < 157; ++i)
                m_port_configuration[i] = d.byte(2 + i);
        }
        break;
    default:
        break;
    }
}

int ZbexReceiver::process_fix() {
    const ZbexSolution& s = m_solution;
    std::u16string pdop = u"PDOP=" + FixedText(s.pdop, 1);
    if (m_settings.engine_mode != 2) {
        if (m_settings.notify_positions && (s.differential_mode == 1 || s.differential_mode == 3))
            m_events->notify(kNotifyUsablePosition);
        // Each later test overwrites the text, so a low battery outranks PDOP, which outranks the
        // satellite count. The rover's else-if chain below keeps the same ranking.
        std::u16string text = u"観測待機中";
        if (s.used() < m_settings.limits.min_satellites)
            text = u"衛星数が不足";
        if (s.pdop > m_settings.limits.dop_limit)
            text = u"PDOPが範囲外";
        if (s.battery_low())
            text = u"バッテリが不足";
        m_events->status_lines(pdop + u"\n" + text, pdop);
        return 0;
    }
    // 0 is a differential fix, 1 an autonomous one where the settings accept it, 2 either of these
    // held back by battery, PDOP or satellite count, and 3 no usable fix. Differential mode 2 with
    // positioning kind 1 stays at 3.
    int fix_class = 3;
    std::u16string text;
    if (s.health == 0) {
        if (s.differential_mode == 1 || s.differential_mode == 3)
            fix_class = 0;
        else if ((s.differential_mode == 0 || s.differential_mode == 2) && m_settings.positioning_kind == 2)
            fix_class = 1;
        if (fix_class <= 1) {
            if (s.battery_low())
                text = u"バッテリが不足";
            else if (s.pdop > m_settings.limits.dop_limit)
                text = u"PDOPが範囲外";
            else if (s.used() < m_settings.limits.min_satellites)
                text = u"衛星数が不足";
            if (!text.empty())
                fix_class = 2;
        }
    } else if (s.health == 1) {
        text = u"GPS時刻が未取得";
    } else if (s.health >= 8 && s.health <= 11) {
        // Health 8 to 11 stands for 0 to 3 usable satellites, so 10 shows 2.
        text = u"使用可能衛星=" + FixedText(s.health - 8, 0);
    } else if (s.health == 12) {
        text = u"使用不可衛星あり";
    }
    // The last epoch's result goes in as an argument before it is replaced by the new one.
    m_previous_usable =
        ReportDgpsEpoch(*m_events, m_fix_reported, m_previous_usable, fix_class, pdop, text) == 1;
    return m_previous_usable ? 1 : 0;
}

} // namespace olza::gnss
