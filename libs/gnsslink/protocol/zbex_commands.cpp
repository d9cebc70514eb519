/*
 * Builds command payloads, without packet id or framing, by writing fields at fixed offsets of a
 * zeroed vector. The port configuration and sub-command 0x89 end in 16-bit sums over the bytes
 * before them, so their fields must be set before the sum is taken.
 */
#include "libs/gnsslink/protocol/zbex_commands.h"

#include <bit>

namespace olza::gnss {

namespace {

uint16_t sum16(std::span<const uint8_t> bytes) {
    uint16_t sum = 0;
    for (uint8_t b : bytes)
        sum = static_cast<uint16_t>(sum + b);
    return sum;
}

void put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v);
}

void put_float(std::vector<uint8_t>& out, size_t at, float v) {
    uint32_t bits = std::bit_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
}

} // namespace

uint8_t BaudCode(int32_t baud) {
    switch (baud) {
    case 110:
        return 1;
    case 300:
        return 2;
    case 600:
        return 3;
    case 1200:
        return 4;
    case 2400:
        return 5;
    case 9600:
        return 7;
    case 19200:
        return 8;
    case 38400:
        return 9;
    default:
        return 6;
    }
}

std::vector<uint8_t> ZbexPortConfiguration(int step, std::span<const uint8_t> reported,
                                           const LineSetting& line) {
    std::vector<uint8_t> out(131, 0);
    out[0] = 0x7C;
    // The answer's 28th byte on, counting its sub-id byte as the first.
    for (size_t i = 0; i < 126; ++i) {
        // Report bytes 27 to 152 go to payload bytes 1 to 126; those a short report lacks become
        // 0.
        size_t from = 27 + i;
        out[1 + i] = from < reported.size() ? reported[from] : 0;
    }
    if (step == 30) {
        out[49] = 1;
        out[50] = 2;
    } else {
        // Any step other than 30 comes here. Parity above 2 is sent as 0, and data bits other than
        // 5, 6 or 7 as code 3.
        out[41] = 4;
        out[42] = 3;
        out[43] = out[44] = BaudCode(line.baud);
        out[45] = line.parity <= 2 ? line.parity : 0;
        out[46] = line.data_bits == 5 ? 0 : line.data_bits == 6 ? 1 : line.data_bits == 7 ? 2 : 3;
        out[47] = line.stop_bits == 2 ? 1 : 0;
    }
    // The first sum is negated, so that adding it to the sum of the 126 bytes gives 0 modulo
    // 65536: 0x0123 is stored as 0xFEDD. The second sum covers the first as well, so this order
    // must stay.
    put16(out, 127, static_cast<uint16_t>(-sum16(std::span(out).subspan(1, 126))));
    put16(out, 129, sum16(std::span(out).first(129)));
    return out;
}

std::vector<uint8_t> ZbexSubCommand89(int32_t vrs_point_kind) {
    std::vector<uint8_t> out(29, 0);
    out[0] = 0x89;
    out[2] = vrs_point_kind == 0 ? 1 : 4;
    put_float(out, 17, 2400.0f);
    put16(out, 27, sum16(std::span(out).first(27)));
    return out;
}

std::vector<uint8_t> ZbexFixDimension(uint8_t fix_dimension) {
    return {static_cast<uint8_t>(fix_dimension == 2 ? 3 : 4)};
}

std::vector<uint8_t> ZbexOperatingParameters(uint8_t elevation_mask_degrees) {
    std::vector<uint8_t> out(17, 0);
    // The mask is sent in radians: 10 degrees becomes about 0.1745.
    put_float(out, 1, static_cast<float>(elevation_mask_degrees * 0.017453292));
    put_float(out, 5, -1.0f);
    put_float(out, 9, 12.0f);
    put_float(out, 13, -1.0f);
    return out;
}

} // namespace olza::gnss
