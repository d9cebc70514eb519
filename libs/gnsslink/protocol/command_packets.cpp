/*
 * Builds the payload of the command that belongs to a numbered step of the receiver dialogue.
 * BuildCommandPacket maps the step to a packet type and fills in the bytes from the PacketContext,
 * passing port, output, base, signal and NMEA steps to helpers. The result says whether there is
 * something to send, nothing to do, or a port choice to refuse with a message. The context is read
 * and never changed, so the same step and context give the same packet.
 */
#include "libs/gnsslink/protocol/command_packets.h"

#include <bit>
#include <cstring>

namespace olza::gnss {

namespace {

// Collects a payload with the most significant byte first. Each call returns the object, so fields
// can be chained in the order they are sent.
class Bytes {
public:
    // Keeps the low eight bits, which lets u16 pass its shifted value unmasked: 0x1234 goes out as
    // 0x12, 0x34.
    Bytes& u8(uint32_t v) {
        m_data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    // Sends the IEEE bit pattern, not a converted number: 1.5 becomes 3F C0 00 00.
    Bytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    Bytes& f64(double v) {
        uint64_t bits = std::bit_cast<uint64_t>(v);
        return u32(static_cast<uint32_t>(bits >> 32)).u32(static_cast<uint32_t>(bits));
    }
    Bytes& zeros(size_t n) {
        m_data.insert(m_data.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> take() { return std::move(m_data); }

private:
    std::vector<uint8_t> m_data;
};

// Empties the builder, so it must be complete by this call.
PacketBuild send(uint8_t type, Bytes& bytes) {
    PacketBuild build;
    build.outcome = PacketOutcome::send;
    build.type = type;
    build.data = bytes.take();
    return build;
}

PacketBuild send(uint8_t type) {
    Bytes none;
    return send(type, none);
}

PacketBuild nothing() {
    PacketBuild build;
    build.outcome = PacketOutcome::nothing;
    return build;
}

PacketBuild refused(std::u16string_view message) {
    PacketBuild build;
    build.outcome = PacketOutcome::port_refused;
    build.message = message;
    return build;
}

// When this holds, the radio port is left alone: its set-up steps send nothing, and other packets
// carry the collector port or 0 in its place.
bool network(const PacketContext& c) {
    return (c.correction_flags & kNetworkInput) != 0;
}

// The model counts only under protocol kind 0; with another kind this is false whatever the model
// field holds.
bool collector_kind_model(const PacketContext& c, ModelCode code) {
    return c.protocol_kind == 0 && c.model == code;
}

bool old_model(const PacketContext& c) {
    return c.model == M01 || c.model == M02 || c.model == M03;
}

// The handshake code for a port, or 0 where the model has none there: M12 gives 3 on port 2 and 0
// on port 1, M04 gives 2 on ports 1 and 3. The range tests rely on the model codes being in
// ascending order.
uint8_t flow_control(const PacketContext& c, uint8_t port) {
    if (c.protocol_kind != 0)
        return 2;
    ModelCode m = c.model;
    if (m >= M10 && m <= M17)
        return port == 2 ? 3 : 0;
    if (m >= M06 && m <= M09)
        return port == 3 ? 3 : 0;
    if (m == M05)
        return port == 1 ? 2 : 0;
    if (m == M04)
        return (port == 1 || port == 3) ? 2 : 0;
    if (m == M01 || m == M02)
        return (port == 2 || port == 4) ? 2 : 0;
    return 0;
}

// The payload is ten bytes, or eight for M01 under protocol kind 0, which gets no flow field. A
// parity code above 2 is sent as 0, and callers pass two_stop_bits for stop code 2 alone, so one
// and a half stop bits go out as one.
PacketBuild port_setup(const PacketContext& c, uint8_t port, int32_t baud, uint8_t parity, uint8_t data_bits,
                       bool two_stop_bits, uint8_t flow) {
    Bytes b;
    b.u8(port)
        .u32(static_cast<uint32_t>(baud))
        .u8(data_bits)
        .u8(parity <= 2 ? parity : 0)
        .u8(two_stop_bits ? 2 : 1);
    if (!collector_kind_model(c, M01))
        b.u8(flow).u8(0);
    return send(0x48, b);
}

// Row of kLineTable for the collector's own port. Models without a fixed row, and the other
// protocol kinds, go by the present speed: M05 at 9600 gets row 1, at 38400 row 0.
int32_t collector_line_row(const PacketContext& c) {
    if (c.protocol_kind == 0) {
        if (c.model >= M06)
            return 0;
        if (c.model == M01)
            return 3;
        if (c.model == M03)
            return 2;
        if (c.model == M04)
            return 1;
    }
    return c.current_baud < 38400 ? 1 : 0;
}

PacketBuild port_packet(int step, const PacketContext& c) {
    if (step == 19) {
        int32_t row = collector_line_row(c);
        if (c.collector_port >= c.port_count) {
            PacketBuild none = nothing();
            // The row is reported even though no packet is sent, so the caller still learns which
            // line was chosen.
            none.line_row = row;
            return none;
        }
        const LineRow& line = kLineTable[row];
        PacketBuild build =
            port_setup(c, c.collector_port, line.baud, line.parity, line.data_bits, line.stop_bits == 2, 0);
        build.line_row = row;
        return build;
    }
    if (step == 136) {
        if (!c.nmea_output)
            return nothing();
        // Tested before building, so a clash of ports comes back as a message and not as a packet.
        if (!NmeaPortUsable(c))
            return refused(kNmeaPortMessage);
        uint8_t flow = c.nmea.cts ? flow_control(c, c.nmea_port) : 0;
        return port_setup(c, c.nmea_port, c.nmea.baud, c.nmea.parity, c.nmea.data_bits, c.nmea.stop_bits == 2,
                          flow);
    }
    // Steps 99, 148, 201 and 212: the radio port.
    if (network(c))
        return nothing();
    if (!RadioPortUsable(c))
        return refused(kRadioPortMessage);
    // Of the radio port steps, 201 alone passes on the handshake setting; the others send 0.
    uint8_t flow = (step == 201 && c.radio.cts) ? flow_control(c, c.radio_port) : 0;
    return port_setup(c, c.radio_port, c.radio.baud, c.radio.parity, c.radio.data_bits,
                      c.radio.stop_bits == 2, flow);
}

PacketBuild port_output(int step, const PacketContext& c) {
    // With network corrections the output is directed to the collector port, except in steps 207
    // and 209, which name the radio port themselves.
    uint8_t output_port = network(c) ? c.collector_port : c.radio_port;
    bool vrs_option = (c.options2 & 0x10) != 0;
    uint8_t port = output_port, a = 1, kind = 0;
    uint16_t value = 1;
    switch (step) {
    case 97:
    case 146:
    case 194:
        a = 2;
        kind = 0;
        break;
    case 109:
        // The 9 needs both the virtual point setting and the receiver option; either one missing
        // gives 1. The same option makes step 111 send nothing.
        a = (c.vrs_point_kind != 0 && vrs_option) ? 9 : 1;
        kind = 5;
        break;
    case 111:
        if (vrs_option || network(c))
            return nothing();
        port = c.radio_port;
        kind = 26;
        value = 5;
        break;
    case 113:
        kind = 23;
        break;
    case 207:
        port = c.radio_port;
        kind = 22;
        break;
    case 209:
        port = c.radio_port;
        kind = 8;
        break;
    default:
        return {};
    }
    Bytes b;
    b.u8(port).u8(a).u8(kind).u16(value).u8(0);
    return send(0x49, b);
}

// Steps 197 and 199 differ in the second byte alone. The payload is 85 bytes: 2 + 8 for the name,
// 50 of text, 1, and three doubles of 8.
PacketBuild base_record(int step, const PacketContext& c) {
    uint8_t text[50];
    std::memset(text, ' ', sizeof text);
    text[0] = 0x40;
    // The copied lengths leave out the terminators, so the rest of the field stays filled with
    // spaces.
    std::memcpy(text + 1, "Abase", 5);
    text[22] = 'B';
    std::memcpy(text + 39, "DAN", 3);
    text[42] = 0x40;
    Bytes b;
    b.u8(1).u8(step == 197 ? 29 : 31);
    for (char ch : std::string_view("base    "))
        b.u8(static_cast<uint8_t>(ch));
    for (uint8_t ch : text)
        b.u8(ch);
    b.u8(1).f64(c.base_latitude).f64(c.base_longitude).f64(c.base_height);
    return send(0x42, b);
}

uint8_t signal_class_code(const PacketContext& c) {
    return c.signal_class == 2 ? 5 : 4;
}

// Both conditions are needed: the high option byte and the lowest bit of ext_flags2.
bool has_glonass(const PacketContext& c) {
    return c.options_byte >= 0x80 && (c.ext_flags2 & 1u) != 0;
}

PacketBuild signal_selection(const PacketContext& c) {
    uint8_t mask = 2;
    // The user's wish counts only when the receiver has the option.
    bool glonass = (c.correction_flags & kGlonassTracking) && has_glonass(c);
    if (collector_kind_model(c, M01) && c.signal_class == 2) {
        mask = 4;
    } else if (c.signal_class == 2) {
        // For class 2 the mask starts at 14. L2C makes it 30, or 4 when options_byte is below
        // 0x80, and GLONASS adds 0x80, so both together give 158. Other classes keep 2 whatever
        // the tracking flags say.
        mask = 14;
        if ((c.correction_flags & kL2cTracking) && (c.ext_flags1 & (1u << 21)))
            mask = c.options_byte >= 0x80 ? 30 : 4;
        if (glonass)
            mask = static_cast<uint8_t>(mask + 0x80);
    }
    Bytes b;
    b.u8(mask).u8(glonass ? 3 : 0).u8(0);
    return send(0x53, b);
}

// Settings count from 1, hence the index minus one. A setting outside the table falls back to 6,
// the code of setting 1.
uint8_t sentence_code(int setting) {
    static constexpr uint8_t kCodes[] = {6, 7, 8, 12, 13, 14, 15, 16, 17, 18};
    return setting >= 1 && setting <= 10 ? kCodes[setting - 1] : 6;
}

// A setting outside the table gives 3, the same code as setting 5, which is the rate the link
// settings use when no sentence is stored.
uint8_t rate_code(int setting) {
    static constexpr uint8_t kCodes[] = {13, 1, 2, 11, 3, 4, 5, 6, 12, 7, 8, 9, 10};
    return setting >= 1 && setting <= 13 ? kCodes[setting - 1] : 3;
}

PacketBuild nmea_packet(int step, const PacketContext& c) {
    Bytes b;
    // Seven leading bytes shared by both steps. Records follow, each with a kind byte and then the
    // number of bytes after it: 8 in step 138, 4 in step 140.
    b.u8(0).u8(0).u8(0).u8(3).u8(0).u8(1).u8(0);
    if (step == 138) {
        if (collector_kind_model(c, M01))
            return nothing();
        b.u8(1).u8(8).u8(c.elevation_mask).u8(0).u8(0xFF).u8(0).u8(0).u8(c.nmea_output ? 1 : 0).u8(0).u8(0);
    } else if (step == 140) {
        if (!c.nmea_output)
            return nothing();
        // Six bytes a sentence, so two sentences make 7 + 12 = 19 bytes. The port goes out one
        // lower than in the port set-up: port 2 is written as 1.
        for (auto [sentence, rate] : c.nmea_sentences)
            b.u8(7).u8(4).u8(sentence_code(sentence)).u8(c.nmea_port - 1).u8(rate_code(rate)).u8(0);
    }
    return send(0x64, b);
}

} // namespace

// Network input, protocol kinds 1 and 2 and the old models skip the check. Otherwise the radio
// needs a port of its own, numbered below port_count: with four ports, 0 to 3 except the
// collector's.
bool RadioPortUsable(const PacketContext& c) {
    if (network(c) || c.protocol_kind == 1 || c.protocol_kind == 2 || old_model(c))
        return true;
    return c.radio_port != c.collector_port && c.radio_port < c.port_count;
}

// Adds to the radio rule that the sentences may not share the radio port either, unless
// corrections come over the network and leave that port idle. Output switched off is accepted with
// any port.
bool NmeaPortUsable(const PacketContext& c) {
    if (c.protocol_kind == 1 || c.protocol_kind == 2 || old_model(c) || !c.nmea_output)
        return true;
    if (c.nmea_port == c.collector_port || c.nmea_port >= c.port_count)
        return false;
    return network(c) || c.nmea_port != c.radio_port;
}

// A step not listed here gives a default PacketBuild. Each case finishes its bytes before calling
// send, which empties the builder.
PacketBuild BuildCommandPacket(int step, const PacketContext& c) {
    Bytes b;
    switch (step) {
    case 71:
        // Below 0x80 the packet goes out with an empty payload.
        if (c.options_byte >= 0x80)
            b.u8(1);
        return send(0x16, b);
    case 69:
        b.u8(18).u8(c.options_byte < 0x80 ? 0 : 4);
        return send(0x30, b);
    case 117:
        b.u8(3).u8(0);
        return send(0x32, b);
    case 120:
        b.u8(1).u8(3);
        return send(0x32, b);
    case 122:
        b.u8(1).u8(2);
        return send(0x32, b);
    case 197:
    case 199:
        return base_record(step, c);
    case 19:
    case 99:
    case 136:
    case 148:
    case 201:
    case 212:
        return port_packet(step, c);
    case 97:
    case 109:
    case 111:
    case 113:
    case 146:
    case 194:
    case 207:
    case 209:
        return port_output(step, c);
    case 13:
    case 73:
    case 85:
        return send(0x4A);
    case 15:
        b.u8(1);
        return send(0x4A, b);
    case 105:
        b.u8(1).u8(signal_class_code(c)).u8(0).u8(5).u8(0x04).u8(0x00);
        return send(0x4E, b);
    case 107:
        // Network corrections put 0 where the radio port would stand; step 103 does the same.
        b.u8(2).u8(signal_class_code(c)).u8(2).u8(network(c) ? 0 : c.radio_port);
        return send(0x4E, b);
    case 205:
        // The antenna height is widened to a double here, eight bytes, while step 203 sends it as
        // a four-byte float. The two layouts are not interchangeable.
        b.u8(0)
            .u8(c.correction_format == kRtcm23 ? 10 : 14)
            .u8(3)
            .u8(0xFF)
            .u8(0)
            .zeros(4)
            .f64(c.antenna_height);
        return send(0x4E, b);
    case 83:
        b.u8(0x00).u8(0x0A).u8(c.elevation_mask).u8(c.fix_dimension).u8(static_cast<uint8_t>(c.mode_char));
        b.u8(0xFF).u8(0).u8(0).zeros(8);
        return send(0x4F, b);
    case 101:
        b.u8(1).u8(0).u8(0).u8(2).u8(c.signal_class == 2 ? 1 : 0).u8(0).u8(0).u8(0);
        return send(0x52, b);
    case 103:
        b.u8(2).u8(0).u8(2).u8(network(c) ? 0 : c.radio_port);
        return send(0x52, b);
    case 203:
        b.u8(0).u8(c.correction_format).u8(29).u8(c.signal_class == 2 ? 3 : 1).f32(c.antenna_height).zeros(8);
        // The type has one byte here. From 256 up that byte is 255 and the full number follows in
        // four extra bytes: type 300 gives 255, 0, then 0, 0, 0x01, 0x2C.
        b.u8(c.antenna_type < 256 ? c.antenna_type : 255).u8(0);
        if (c.antenna_type >= 256)
            b.u8(0).u8(0).u16(c.antenna_type);
        return send(0x52, b);
    case 81:
        return signal_selection(c);
    case 75:
        b.u8(0).u8(0).u8(c.options_byte >= 0x80 ? 1 : 0);
        return send(0x54, b);
    case 93:
        b.u8(c.satellite_action).u8(c.satellite_number).u8(c.options_byte >= 0x80 ? 1 : 0);
        return send(0x54, b);
    case 138:
    case 140:
        return nmea_packet(step, c);
    case 125:
    case 150:
    case 214:
        // Under protocol kind 0 these two models get the same default result as an unlisted step.
        if (c.protocol_kind == 0 && (c.model == M01 || c.model == M03))
            return {};
        b.u8(c.collector_port).u8(c.radio_port);
        return send(0x84, b);
    default:
        return {};
    }
}

} // namespace olza::gnss
