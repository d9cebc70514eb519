/*
 * Turns the bytes arriving on a ZBEX link into answers taken from a fixed scenario. The feed
 * method gathers text lines until the switch line has come, then cuts frames out of the stream and
 * hands each finished one to handle, which builds the data that answer wraps. The reading state
 * lives in members, so a frame may be split over several calls.
 */
#include "sim/gnss/zbex_responder.h"

#include <algorithm>
#include <cstring>

namespace gnsssim {

namespace {

constexpr uint8_t kDle = 0x10, kEndOfText = 0x03;

void be(std::vector<uint8_t>& out, uint64_t v, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void f32(std::vector<uint8_t>& out, float v) {
    uint32_t raw;
    // Copies the bit pattern rather than converting the value: 1.0f goes out as 3F 80 00 00.
    std::memcpy(&raw, &v, sizeof raw);
    be(out, raw, 4);
}
void f64(std::vector<uint8_t>& out, double v) {
    uint64_t raw;
    std::memcpy(&raw, &v, sizeof raw);
    be(out, raw, 8);
}

} // namespace

void ZbexResponder::answer(uint8_t id, const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    out.push_back(kDle);
    out.push_back(id);
    // A data byte 0x10 goes out twice, so that a single DLE followed by ETX can only be the end of
    // the frame.
    for (uint8_t b : data) {
        out.push_back(b);
        if (b == kDle)
            out.push_back(kDle);
    }
    out.push_back(kDle);
    out.push_back(kEndOfText);
}

void ZbexResponder::handle(std::vector<uint8_t>& out) {
    uint8_t id = m_frame[0];
    uint8_t sub = m_frame.size() > 1 ? m_frame[1] : 0;
    m_commands.push_back(id);
    const ZbexScenario& s = m_scenario;
    std::vector<uint8_t> d;
    switch (id) {
    case 0x8E:
        d.push_back(sub);
        if (sub == 0x7B)
            for (int i = 0; i < 156; ++i)
                d.push_back(static_cast<uint8_t>(i));
        answer(0x8F, d, out);
        break;
    case 0x35:
        answer(0x55, {0x11, 0, 0, 0}, out);
        break;
    case 0x2C: {
        // Dynamics code, then the elevation mask and three more floats; the answer reports what
        // the receiver took.
        std::vector<uint8_t> p(m_frame.begin() + 1, m_frame.end());
        // One code byte and four floats make 17; a shorter frame is filled up with zeros, so the
        // reads below stay in range.
        p.resize(17, 0);
        uint32_t raw = 0;
        for (size_t i = 1; i < 5; ++i)
            raw = raw << 8 | p[i];
        float mask = 0;
        std::memcpy(&mask, &raw, sizeof mask);
        // The limit is in degrees and the mask in radians. With a limit of 10, a request for 5
        // degrees (0.0873) is held as 0.1745.
        m_mask = std::max(mask, s.lowest_mask_degrees * 0.017453292f);
        d.push_back(p[0]);
        f32(d, m_mask);
        d.insert(d.end(), p.begin() + 5, p.end());
        answer(0x4C, d, out);
        break;
    }
    case 0x62: {
        // The mode follows the position answered last: with two modes, the third position gives
        // min(2, 1) = 1, the last one. Before the first position it is entry 0.
        int index = std::min<int>(std::max(m_positions - 1, 0), static_cast<int>(s.modes.size()) - 1);
        answer(0x82, {s.modes.empty() ? uint8_t{0} : s.modes[static_cast<size_t>(index)], 0, 0, 0}, out);
        break;
    }
    case 0x33:
        for (int i = 0; i < 8; ++i)
            f32(d, i == 4 ? s.battery : 12.0f);
        answer(0x53, d, out);
        break;
    case 0x37:
        ++m_positions;
        f64(d, s.x);
        f64(d, s.y);
        f64(d, s.z);
        f64(d, 0.0);
        f32(d, 3600.0f);
        answer(0x83, d, out);
        break;
    case 0x24:
        // The count takes the upper four bits: 6 used gives 0x63.
        d.push_back(static_cast<uint8_t>(s.used << 4 | 3));
        for (float v : {s.pdop, s.hdop, s.vdop, 1.0f})
            f32(d, v);
        for (int i = 0; i < 32; ++i)
            d.push_back(i < s.used ? static_cast<uint8_t>(2 * i + 2) : 0); // PRN 16 doubles a DLE
        answer(0x6D, d, out);
        break;
    case 0x26:
        answer(0x46, {s.health, 0}, out);
        break;
    case 0x3C: // tracking: PRN, then elevation and azimuth (radians) at 14 and 18 of the answer
        d.assign(12, 0);
        d[0] = sub;
        f32(d, 0.7f);
        f32(d, 4.5f);
        answer(0x5C, d, out);
        break;
    default: // 0x22 and anything unknown: no answer
        break;
    }
}

std::vector<uint8_t> ZbexResponder::feed(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    for (uint8_t b : bytes) {
        if (!m_packet_mode) {
            m_text.push_back(static_cast<char>(b));
            if (b == '\n') {
                m_packet_mode = m_text.find("PLAIN ZBEX GATEWAY MOD\r\n") != std::string::npos;
                m_text.clear();
            }
            continue;
        }
        if (!m_in_frame) {
            if (m_dle && b != kDle && b != kEndOfText) {
                m_in_frame = true;
                m_frame.assign(1, b);
            }
            // A second DLE cancels the first, so a doubled DLE between frames does not start one.
            m_dle = b == kDle && !m_dle;
            continue;
        }
        if (m_dle) {
            m_dle = false;
            if (b == kDle) {
                m_frame.push_back(kDle);
            } else if (b == kEndOfText) {
                // The frame is complete only here; DLE with another byte after it is dropped and
                // reading goes on.
                m_in_frame = false;
                handle(out);
            }
            continue;
        }
        if (b == kDle)
            m_dle = true;
        else
            m_frame.push_back(b);
    }
    return out;
}

} // namespace gnsssim
