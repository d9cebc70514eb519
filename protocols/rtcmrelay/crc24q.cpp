#include "protocols/rtcmrelay/crc24q.h"

#include <array>

namespace olza::gnss {

namespace {

// The register is kept in the top 24 bits of 32 (the polynomial shifted up by 8), so that sixteen
// bytes at a time go through sixteen tables (slicing by 16): every frame of the stream is checked,
// and one table step per byte made the check most of the relay's work.
constexpr uint32_t kPoly = 0x864CFBu << 8;

using Tables = std::array<std::array<uint32_t, 256>, 16>;

constexpr Tables make_tables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ kPoly : crc << 1;
        t[0][i] = crc;
    }
    // Table k: the byte followed by k zero bytes.
    for (size_t k = 1; k < t.size(); ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}

constexpr Tables kTables = make_tables();

uint32_t load_be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

} // namespace

uint32_t Rtcm3Crc(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0;
    for (; count >= 16; bytes += 16, count -= 16) {
        const uint32_t a = load_be32(bytes) ^ crc;
        const uint32_t b = load_be32(bytes + 4);
        const uint32_t c = load_be32(bytes + 8);
        const uint32_t d = load_be32(bytes + 12);
        crc = kTables[15][a >> 24] ^ kTables[14][(a >> 16) & 0xFFu] ^ kTables[13][(a >> 8) & 0xFFu] ^
              kTables[12][a & 0xFFu] ^ kTables[11][b >> 24] ^ kTables[10][(b >> 16) & 0xFFu] ^
              kTables[9][(b >> 8) & 0xFFu] ^ kTables[8][b & 0xFFu] ^ kTables[7][c >> 24] ^
              kTables[6][(c >> 16) & 0xFFu] ^ kTables[5][(c >> 8) & 0xFFu] ^ kTables[4][c & 0xFFu] ^
              kTables[3][d >> 24] ^ kTables[2][(d >> 16) & 0xFFu] ^ kTables[1][(d >> 8) & 0xFFu] ^
              kTables[0][d & 0xFFu];
    }
    for (; count > 0; ++bytes, --count)
        crc = (crc << 8) ^ kTables[0][(crc >> 24) ^ *bytes];
    return crc >> 8;
}

} // namespace olza::gnss
