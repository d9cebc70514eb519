#pragma once
// Builds RTCM 2 messages word by word, with parity and the 6-of-8 byte form, and RTCM 3 frames
// with their CRC, for tests of the cutter.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace olza::gnss::test {

struct Rtcm2Writer {
    // The parity bits D29, D30 of the last word sent.
    uint32_t d29 = 0, d30 = 0;
    std::vector<uint8_t> bytes;

    // One 30-bit word of 24 data bits; d29_star overrides the carried-over D29 used for the parity
    // (to send a word whose parity only fits a flipped D29*).
    void word(uint32_t data24, int d29_star = -1);
    void message(int type, int station, int z_count, int sequence, const std::vector<uint32_t>& data);
};

// CRC-24Q by the division bit by bit, as the polynomial 0x864CFB defines it: the tests' own
// check, apart from the relay's table-driven one.
uint32_t crc24q_by_bits(const uint8_t* bytes, size_t count);

// 0xD3, the 10-bit length, the payload and its CRC (crc24q_by_bits).
std::vector<uint8_t> rtcm3_frame(const std::vector<uint8_t>& payload);

} // namespace olza::gnss::test
