/*
 * Plays a receiver that a data collector talks to over a serial port. feed() takes the bytes in
 * whatever pieces they come, gathers a frame in m_pending, checks it and answers by its type,
 * either with a single ACK or NAK byte or with a data frame built by Writer and wrapped by
 * frame(). Relayed corrections go to check_correction(), whose counts and times then decide the
 * fix that epoch() reports. After a type 0x84 command the bytes go to the modem instead, until
 * line_break(). The setters meant for other threads work through atomics, and move_to() through
 * the m_walk mutex.
 */
#include "sim/gnss/collector_responder.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gnsssim {

namespace {

constexpr uint8_t kStx = 0x02, kEtx = 0x03, kAck = 0x06, kNak = 0x15;

// Builds the data part of an answer field by field; each call returns the writer, so a record can
// be written as one chain in wire order.
struct Writer {
    std::vector<uint8_t> bytes;
    Writer& u8(unsigned v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Writes the low count bytes of v, highest first: be(1500, 2) gives 05 DC.
    Writer& be(uint64_t v, int count) {
        for (int i = count - 1; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Writer& f64(double v) {
        uint64_t raw = 0;
        // Copies the bit pattern of the double into an integer, so that be() sends it highest byte
        // first whatever the host's byte order.
        std::memcpy(&raw, &v, sizeof raw);
        return be(raw, 8);
    }
    Writer& f32(float v) {
        uint32_t raw = 0;
        std::memcpy(&raw, &v, sizeof raw);
        return be(raw, 4);
    }
    // A text field of exactly width characters, space padded.
    Writer& text(const std::string& t, size_t width) {
        for (size_t i = 0; i < width; ++i)
            bytes.push_back(static_cast<uint8_t>(i < t.size() ? t[i] : ' '));
        return *this;
    }
    Writer& zeros(size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
};

} // namespace

// Works bit by bit from a zero start value, with no table. The single byte 01 becomes 0x010000,
// reaches bit 24 on the eighth shift and leaves 0x864CFB.
uint32_t Crc24q(std::span<const uint8_t> bytes) {
    uint32_t crc = 0;
    for (uint8_t b : bytes) {
        crc ^= static_cast<uint32_t>(b) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            // The polynomial constant contains bit 24 itself, so the XOR also clears the bit that
            // was just shifted out and crc stays within 24 bits.
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

void CollectorResponder::move_to(double latitude, double longitude, double height) {
    // The thread that answers the port reads these three under the same lock, so it cannot send
    // the latitude of one point with the longitude of another.
    std::lock_guard lock(m_walk);
    m_scenario.latitude = latitude;
    m_scenario.longitude = longitude;
    m_scenario.height = height;
}

// Moves the base: "$GPMOV" takes the rover's present position, "$GPVPT" the point in its fields.
// Other texts, and a "$GPVPT" with needed fields missing, leave the base as it was.
void CollectorResponder::reference_point_text(const std::string& text) {
    if (text.starts_with("$GPMOV")) {
        std::lock_guard lock(m_walk);
        m_base = {m_scenario.latitude, m_scenario.longitude, m_scenario.height};
        return;
    }
    if (!text.starts_with("$GPVPT,"))
        return;
    std::vector<std::string> fields;
    size_t from = 0;
    // A field counts once a comma ends it, so the text after the last comma is left out; fields[0]
    // is "$GPVPT" itself.
    for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        fields.push_back(text.substr(from, comma - from));
    if (fields.size() < 10 || fields[2].empty() || fields[4].empty() || fields[9].empty())
        return;
    // ddmm.mmmm and dddmm.mmmm, signed by their letters.
    const auto angle = [](const std::string& t, const std::string& letter) {
        const double v = std::strtod(t.c_str(), nullptr);
        // The hundreds are whole degrees and the rest minutes: 3606.18 gives 36 + 6.18 / 60 =
        // 36.103.
        const double d = std::floor(v / 100.0) + std::fmod(v, 100.0) / 60.0;
        return letter == "S" || letter == "W" ? -d : d;
    };
    m_base = {angle(fields[2], fields[3]), angle(fields[4], fields[5]),
              std::strtod(fields[9].c_str(), nullptr)};
}

uint64_t CollectorResponder::now() const {
    if (m_scenario.clock)
        return m_scenario.clock();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool CollectorResponder::corrections_fresh() const {
    // The count is tested first because m_last_good_ms is 0 until a good frame came. An age equal
    // to the time-out still counts as fresh.
    return m_good_frames > 0 && now() - m_last_good_ms <= m_scenario.correction_timeout_ms;
}

CollectorEpoch CollectorResponder::epoch() const {
    const auto& epochs = m_scenario.epochs;
    // The first position request uses epochs[0], as m_positions is already 1 by then. With three
    // epochs the fourth request gives min(3, 2) = 2, the last one again; without epochs the
    // defaults of CollectorEpoch apply.
    CollectorEpoch e = epochs.empty()
                           ? CollectorEpoch{}
                           : epochs[static_cast<size_t>(std::min<int>(std::max(m_positions - 1, 0),
                                                                      static_cast<int>(epochs.size()) - 1))];
    if (m_scenario.fix_after_frames > 0) {
        // The age in tenths of a second, from the receiver's own clock: the corrections' own time
        // stamps are not read (a recording looped keeps the times it was made with).
        const bool fresh = corrections_fresh();
        // With fix_after_frames at 3, two good frames give float (5) and the third gives fixed
        // (4). Once the corrections are stale it is autonomous (1), however many came before.
        e.quality = !fresh ? 1 : (m_good_frames >= m_scenario.fix_after_frames ? 4 : 5);
        // The integer division cuts to whole tenths before the conversion: 1270 ms gives 12, then
        // 1.2 s.
        e.correction_age = fresh ? static_cast<float>((now() - m_last_good_ms) / 100) / 10.0f : 0.0f;
    }
    // Comes last so that it holds for scenario epochs and for correction-driven ones alike;
    // qualities other than fixed pass unchanged.
    if (m_fix_lost && e.quality == 4)
        e.quality = 5;
    return e;
}

// Appends STX, status, type, length, data, checksum and ETX to out. The checksum is the low byte
// of the sum from status to the end of the data. The length has one byte, so data must not exceed
// 255 bytes.
void CollectorResponder::frame(uint8_t type, std::span<const uint8_t> data, std::vector<uint8_t>& out) {
    // Bit 6: corrections arrive (for a rover fed them: fresh ones).
    const bool corrections = m_scenario.fix_after_frames > 0 ? corrections_fresh() : m_good_frames > 0;
    uint8_t status = corrections ? 0x40 : 0x00;
    unsigned sum = status + type + static_cast<unsigned>(data.size());
    for (uint8_t b : data)
        sum += b;
    out.push_back(kStx);
    out.push_back(status);
    out.push_back(type);
    out.push_back(static_cast<uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(static_cast<uint8_t>(sum & 0xFF));
    out.push_back(kEtx);
}

void CollectorResponder::check_correction(std::span<const uint8_t> data) {
    // 06 03, then one whole RTCM 3 frame: D3, 6 reserved bits and a 10-bit length, the message,
    // CRC-24Q over everything before it.
    bool good = data.size() >= 8 && data[0] == 0x06 && data[1] == 0x03 && data[2] == 0xD3;
    if (good) {
        std::span<const uint8_t> f = data.subspan(2);
        size_t length = ((f[1] & 0x03u) << 8) | f[2];
        // The length must match exactly, with nothing missing or trailing: a 19-byte message needs
        // 25 bytes here, 27 with the two in front.
        good = f.size() == length + 6;
        if (good) {
            uint32_t crc =
                (static_cast<uint32_t>(f[length + 3]) << 16) | (f[length + 4] << 8) | f[length + 5];
            good = Crc24q(f.first(length + 3)) == crc;
        }
    }
    if (good) {
        m_last_good_ms = now();
        // The first 12 bits of the message (none in an empty one).
        m_last_good_message = data.size() >= 10 ? (data[5] << 4) | (data[6] >> 4) : 0;
    }
    // The count is raised after the message number is stored, so another thread that waits for the
    // count then finds the number of that frame or a later one.
    ++(good ? m_good_frames : m_bad_frames);
}

// Matches by prefix, so a line end behind a dial or hang-up does no harm. Each dial sets the call
// state anew: one whose answer lacks "CONNECT" also ends a call that was open.
std::string CollectorResponder::modem_answer(const std::string& text) {
    if (text.starts_with("ATD")) {
        m_call_open = m_scenario.dial_answer.find("CONNECT") != std::string::npos;
        return m_scenario.dial_answer;
    }
    if (text.starts_with("ATH")) {
        m_call_open = false;
        return "NO CARRIER";
    }
    return text == "+++" ? "" : "OK";
}

// Collects the direct text until a newline ends it, then records and answers it; the CR and LF
// stay part of the recorded text.
void CollectorResponder::modem_byte(uint8_t byte, std::vector<uint8_t>& out) {
    m_direct_text.push_back(static_cast<char>(byte));
    // The escape has no line end; after its guard time the modem answers it.
    const bool escape = m_direct_text == "+++";
    if (!escape && byte != '\n')
        return;
    std::string text;
    // The swap empties m_direct_text, so the next byte begins a new text.
    text.swap(m_direct_text);
    m_modem_texts.push_back(text);
    const std::string answer = escape ? "OK" : modem_answer(text);
    if (!answer.empty())
        for (char c : answer + "\r\n")
            out.push_back(static_cast<uint8_t>(c));
}

void CollectorResponder::line_break() {
    m_modem_direct = false;
    // An unfinished text is dropped, so it cannot run into the first one after the next switch to
    // the modem.
    m_direct_text.clear();
}

void CollectorResponder::usage(std::vector<uint8_t>& out) {
    // Kind 0: the satellites of the satellite answer (PRN 1..n) tracked with L1, those not
    // disabled in use; no GLONASS.
    const int count = std::min(m_satellites.load(), 12);
    // Bit 0 stands for satellite 1: a count of 8 gives 0xFF.
    const uint32_t tracked = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
    Writer w;
    // m_disabled may name satellites that are not tracked, so it is masked in both places. With 8
    // tracked and satellite 3 disabled, 0xFB are in use and 0x04 are reported disabled.
    w.u8(0).u8(0).be(tracked & ~m_disabled, 4).be(tracked, 4).be(m_disabled & tracked, 4).be(0, 4);
    w.be(tracked, 4).zeros(16).zeros(4).zeros(8).zeros(21);
    frame(85, w.bytes, out);
}

std::vector<uint8_t> CollectorResponder::feed(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    if (m_silent) {
        m_pending.clear(); // a frame cut off by the silence is not finished by what comes after it
        return out;
    }
    for (uint8_t byte : bytes) {
        // Tested for each byte, not once per call, so what follows a type 0x84 frame in the same
        // piece already goes to the modem.
        if (m_modem_direct) {
            modem_byte(byte, out);
            continue;
        }
        // Outside a frame, 0x05 and 0x07 are handshakes with one-byte answers and STX opens a
        // frame. Inside a frame the same values are plain content.
        if (m_pending.empty()) {
            if (byte == 0x05)
                out.push_back(0x06);
            else if (byte == 0x07)
                out.push_back(0x08);
            else if (byte == kStx)
                m_pending.push_back(byte);
            continue; // anything else is line noise
        }
        m_pending.push_back(byte);
        // A frame is its data plus six bytes: STX, status, type, length, checksum, ETX. The first
        // test keeps m_pending[3] from being read before the length is there. A length of 4
        // completes the frame at 10 bytes.
        if (m_pending.size() < 4 || m_pending.size() < static_cast<size_t>(m_pending[3]) + 6)
            continue;
        std::vector<uint8_t> f;
        // Empties m_pending before any check, so the byte after a refused frame is read as the
        // start of something new.
        f.swap(m_pending);
        unsigned sum = 0;
        // Leaves out STX in front and checksum and ETX behind, the same range that frame() sums.
        for (size_t i = 1; i + 2 < f.size(); ++i)
            sum += f[i];
        if (f.back() != kEtx || (sum & 0xFF) != f[f.size() - 2]) {
            out.push_back(kNak);
            continue;
        }
        uint8_t type = f[2];
        // A view into f, which lives to the end of this round of the loop; what has to last longer
        // is copied by the cases below.
        std::span<const uint8_t> data(f.data() + 4, f[3]);
        // Corrections get neither ACK nor NAK, whether good or bad, and are not listed in
        // m_commands.
        if (type == 0x99) {
            check_correction(data);
            continue;
        }
        // Recorded before the refusal below, so commands() also shows the types that were answered
        // with NAK.
        m_commands.push_back(type);
        Writer w;
        const bool sentence_list = type == 100 && data.size() > 7 && data[7] == 7;
        if (std::find(m_scenario.nak_types.begin(), m_scenario.nak_types.end(), type) !=
                m_scenario.nak_types.end() ||
            (sentence_list && m_scenario.nak_nmea_sentences)) {
            out.push_back(kNak);
            continue;
        }
        const CollectorScenario& s = m_scenario;
        switch (type) {
        case 6: // identity
            // The fields have fixed widths and no separators, so the blank ones must stay to keep
            // later fields in place; together they make 148 bytes.
            w.text("SIM00001", 8).text("SIMRX", 8).text("1.00", 5).text("", 5).text("", 5).text("", 8);
            w.text("", 2).text("", 2).text("", 2).text("", 10).text("", 31).text("", 31).text("", 31);
            frame(7, w.bytes, out);
            break;
        case 74: // options, or with the byte 1 the extended options
            if (!data.empty() && data[0] == 1) {
                w.u8('[').u8(0).be(0, 2).be(0, 2).be(0, 2).be(1u << 21, 4).be(1, 4).zeros(8);
            } else {
                // These 42 bytes put options_byte at data byte 42, model_byte at 44, rtcm_byte at
                // 46 and options2 at 48.
                w.u8(10).zeros(9).u8(0).zeros(9).u8(3).zeros(5).u8(2).zeros(15);
                w.u8(s.options_byte).u8(0).u8(s.model_byte).u8(0x04).u8(s.rtcm_byte).u8(0).u8(s.options2);
            }
            frame(75, w.bytes, out);
            break;
        case 111:
            w.text("PORT,1", 6);
            frame(110, w.bytes, out);
            break;
        case 72: // port set-up: port, baud, data bits, parity, stop bits, ...
            out.push_back(kAck);
            // Other ports and short commands are acknowledged without a change. The baud rate
            // comes highest byte first: 00 00 25 80 is 9600. line() gives the new setting as soon
            // as feed() returns, while the ACK is still to be sent.
            if (data.size() >= 8 && data[0] == 0) {
                m_line.baud = static_cast<int>((data[1] << 24) | (data[2] << 16) | (data[3] << 8) | data[4]);
                m_line.data_bits = data[5];
                m_line.parity = data[6];
                m_line.stop_bits = data[7];
            }
            break;
        case 8: // receiver status
            w.text("1", 1).text("0", 1).text("00", 2).text("100", 3).text("050", 3).text("0000", 4);
            w.u8(0).text("0000", 4).text("00", 2);
            frame(9, w.bytes, out);
            break;
        case 20: { // time information; the third text the leap seconds
            char leap[8];
            std::snprintf(leap, sizeof leap, "%2d", s.leap_seconds);
            w.text(std::to_string(s.week), 7).text("0", 4).text(leap, 2).text("0", 4).text("0", 3);
            frame(21, w.bytes, out);
            break;
        }
        case 48: { // position
            // Must come before epoch(), which takes m_positions - 1 as its index, and before the
            // time below, which uses it as the seconds passed.
            ++m_positions;
            CollectorEpoch e = epoch();
            uint8_t flags1 = e.quality >= 2 ? 0x01 : 0x00;
            uint8_t flags2 = e.quality >= 1 ? 5 : 0;
            uint8_t flags4 = e.quality == 4 ? 0x48 : (e.quality == 5 ? 0x4C : 0x00);
            // GPS time, the leap seconds ahead of the scenario's: past a week's end it is the next week's.
            constexpr uint64_t kWeekMs = 604800000;
            // Counted in 64 bits, as the weeks in milliseconds exceed 32. A scenario time of
            // 604799000 with 18 leap seconds gives 604817000 at the first request, sent as the
            // next week and 17000.
            const uint64_t gps_ms = uint64_t{s.week} * kWeekMs + s.time_of_week_ms +
                                    1000u * static_cast<uint64_t>(m_positions - 1) +
                                    1000u * static_cast<uint64_t>(s.leap_seconds);
            const auto tow = static_cast<uint32_t>(gps_ms % kWeekMs);
            const auto week = static_cast<uint16_t>(gps_ms / kWeekMs);
            w.u8(flags1).u8(flags2).u8(0).u8(flags4).u8(0);
            double lat = 0, lon = 0, height = 0;
            {
                // Copies the point under the lock and releases it before the answer is built, so
                // move_to() waits briefly at most.
                std::lock_guard lock(m_walk);
                lat = s.latitude;
                lon = s.longitude;
                height = s.height;
            }
            w.f64(lat).f64(lon).f64(height).be(tow, 4).be(week, 2);
            w.f32(s.pdop).f32(s.hdop).f32(s.vdop).f32(s.error_scale).f32(e.correction_age);
            // Counted before the block is written, so the number sent includes this epoch.
            if (m_averaging)
                ++m_averaged;
            // The position statistics block: six values, then the epochs averaged; none while
            // they are withheld.
            const int satellites = m_satellites;
            const bool statistics = !m_no_statistics;
            w.u8(static_cast<unsigned>(satellites)).u8(statistics ? 0x0A : 0x00);
            // The block takes 32 bytes; when it is withheld, the satellite list follows the 0x00
            // byte directly.
            if (statistics) {
                for (uint32_t v : {11u, 12u, 13u, 14u, 15u, 16u})
                    w.be(v, 4);
                w.be(static_cast<uint64_t>(m_averaged), 2).zeros(2).zeros(4);
            }
            for (int i = 0; i < satellites; ++i)
                w.u8(static_cast<unsigned>(i + 1)).u8(0);
            frame(49, w.bytes, out);
            break;
        }
        case 50: // RTK status on 3, 0; restarts on 1, x
            if (!data.empty() && data[0] == 3) {
                // Kind 3; sub-kind 1 with the link state 0 (byte 21) when a rover fed corrections
                // has none, else sub-kind 0.
                const bool link_down = s.fix_after_frames > 0 && !corrections_fresh();
                w.u8(3).u8(link_down ? 1 : 0).zeros(52);
                frame(51, w.bytes, out);
            } else {
                out.push_back(kAck);
            }
            break;
        case 22: { // satellites: count as two digits, flags 0, then id, azimuth, elevation
            // The same cap and the same numbering from 1 as in usage(), so this list and the masks
            // there name the same satellites.
            int count = std::min(m_satellites.load(), 12);
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", count);
            w.text(digits, 2).u8(0);
            for (int i = 0; i < count; ++i)
                w.u8(static_cast<unsigned>(i + 1))
                    .u8(static_cast<unsigned>(30 * i))
                    .u8(static_cast<unsigned>(10 + 5 * i));
            frame(23, w.bytes, out);
            break;
        }
        case 84: // satellite systems: action (0 ask, 4 disable, 5 enable), satellite, form
            if (data.size() != 3 || (data[0] != 0 && data[0] != 4 && data[0] != 5) || data[2] > 1) {
                out.push_back(kNak);
                break;
            }
            if (data[0] != 0) {
                // Recorded even for a number outside 1 to 32; such a command changes no mask bit
                // but is still answered with the usage.
                m_satellite_commands.push_back({data[0], data[1]});
                if (data[1] >= 1 && data[1] <= 32) {
                    // Satellite 5 is bit 0x10. The range test above keeps the shift within the 32
                    // bits of the mask.
                    const uint32_t bit = 1u << (data[1] - 1);
                    m_disabled = data[0] == 4 ? (m_disabled | bit) : (m_disabled & ~bit);
                }
            }
            // The usage frame takes the place of an ACK and already shows the change just made.
            usage(out);
            break;
        case 0x42: { // base record: 1, 29 or 31, "base    ", 50 texts, 1, latitude, longitude, height
            static constexpr char kName[] = "base    ";
            // The length follows from the layout: 1 + 1 + 8 + 50 + 1 + 3 * 8 = 85. It is tested
            // first, which makes the fixed indexes after it valid.
            if (data.size() != 85 || data[0] != 1 || (data[1] != 29 && data[1] != 31) ||
                !std::equal(kName, kName + 8, data.begin() + 2) || data[60] != 1) {
                out.push_back(kNak);
                break;
            }
            // Reverses Writer::f64: eight bytes, highest first, back into the bit pattern of a
            // double.
            const auto f64 = [&](size_t at) {
                uint64_t bits = 0;
                for (size_t i = 0; i < 8; ++i)
                    bits = (bits << 8) | data[at + i];
                return std::bit_cast<double>(bits);
            };
            m_base_records.push_back({f64(61), f64(69), f64(77)});
            if (m_scenario.base_from_record)
                m_base = m_base_records.back();
            out.push_back(kAck);
            break;
        }
        case 0x4F: // elevation mask and fix mode: 00 0A, mask, dimension, mode, FF, 0, 0, 8 zeros
            // A refused command leaves the earlier mask in place.
            if (data.size() != 16 || data[0] != 0 || data[1] != 0x0A || data[2] > 90 || data[5] != 0xFF) {
                out.push_back(kNak);
                break;
            }
            m_elevation_mask = data[2];
            out.push_back(kAck);
            break;
        case 52: { // base station: geocentric X, Y, Z at data bytes 76, 84, 92
            // Turns the base's latitude, longitude and height into geocentric metres on the GRS80
            // ellipsoid; n is the radius of curvature in the prime vertical. At latitude,
            // longitude and height 0, n equals a, so X is 6378137 and Y and Z are 0.
            constexpr double a = 6378137.0, f = 1.0 / 298.257222101, e2 = f * (2 - f);
            double phi = m_base[0] * M_PI / 180, lambda = m_base[1] * M_PI / 180;
            double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
            w.zeros(76);
            w.f64((n + m_base[2]) * std::cos(phi) * std::cos(lambda));
            w.f64((n + m_base[2]) * std::cos(phi) * std::sin(lambda));
            w.f64((n * (1 - e2) + m_base[2]) * std::sin(phi));
            w.zeros(12);
            frame(53, w.bytes, out);
            break;
        }
        case 1:
            m_averaging = true;
            // Starting again also resets the count, while type 2 below leaves it, so later
            // positions go on reporting the number reached.
            m_averaged = 0;
            out.push_back(kAck);
            break;
        case 2:
            m_averaging = false;
            out.push_back(kAck);
            break;
        case 0x84: // the port goes over to the modem: plain text until a line break
            out.push_back(kAck);
            // Takes effect with the next byte; the ACK above is the last answer in frame protocol
            // until a line break.
            m_modem_direct = true;
            m_direct_text.clear();
            break;
        case 0x85: { // pass-through: collector port, radio port, text kind, 0, text
            // The ACK confirms the frame itself and goes out even when the text is too short or of
            // an unknown kind; an answer from the modem follows as a frame of its own.
            out.push_back(kAck);
            // Kind 4 carries reference-point texts. Without follow_reference_point it falls to the
            // test below and ends with the ACK alone.
            if (data.size() >= 4 && data[2] == 4 && m_scenario.follow_reference_point) {
                reference_point_text(std::string(data.begin() + 4, data.end()));
                break;
            }
            if (data.size() < 4 || data[2] != 0)
                break;
            std::string text(data.begin() + 4, data.end());
            m_modem_texts.push_back(text);
            std::string answer = modem_answer(text);
            if (!answer.empty()) {
                // Sends both port numbers back as they came. The width counts the added CR and LF,
                // so the text is neither cut nor padded.
                w.u8(data[0]).u8(data[1]).u8(0).u8(0).text(answer + "\r\n", answer.size() + 2);
                frame(0x85, w.bytes, out);
            }
            break;
        }
        default: // settings, restarts
            out.push_back(kAck);
            break;
        }
    }
    return out;
}

} // namespace gnsssim
