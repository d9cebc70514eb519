#include "protocols/rtcmrelay/crc24q.h"

#include <array>

namespace olza::gnss {

namespace {

constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000u)
                crc ^= 0x1864CFBu;
        }
        table[i] = crc & 0xFFFFFFu;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = make_table();

} // namespace

uint32_t Rtcm3Crc(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = ((crc << 8) & 0xFFFFFFu) ^ kTable[((crc >> 16) ^ bytes[i]) & 0xFFu];
    return crc;
}

} // namespace olza::gnss
