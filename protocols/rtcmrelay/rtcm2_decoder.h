#pragma once
// Word decoder of RTCM version 2 streams: finds message boundaries by the 30-bit word parity of
// the GPS navigation message, which RTCM 2 uses unchanged. Each stream byte carries six data
// bits, least significant first, under the marker bits 01.

#include <array>
#include <cstdint>

namespace olza::gnss {

struct Rtcm2Decoder {
    int32_t state = 0; // 0 hunting for a header, 1 header word 1 seen, 2 reading data words
    int32_t bit_count = 0;
    int32_t word_index = 0;
    int32_t synchronised = 0;
    // Bit 31 the previous word's D29, bit 30 its D30, bits 29..0 the current word.
    uint32_t word = 0;
    int32_t station_filter = -1;
    int32_t previous_station = -1;
    int32_t message_type = 0;
    int32_t station = -1;
    int32_t z_count = 0;
    int32_t word_count = 0;
    int32_t layout = 2; // 2 standard, 1 alternative header layout
    int32_t sequence = 0;
    int32_t health = 0;
    std::array<uint32_t, 32> data{};
};

enum Rtcm2Result : int {
    kRtcm2Nothing = 0,
    kRtcm2Message = 1,      // a message of the filtered (or the previous) station ended
    kRtcm2OtherStation = 2, // a message of another station ended
    kRtcm2Header1 = 3,
    kRtcm2Header2 = 4,
    kRtcm2ParityError = 5,
};

void Rtcm2Reset(Rtcm2Decoder& decoder, int32_t station_filter);
// rtcm_bytes 1: the byte holds 6 data bits under the marker 01; 0: all 8 bits are data.
int Rtcm2Decode(int rtcm_bytes, uint8_t byte, Rtcm2Decoder& decoder);

// The six parity bits of a word held as the decoder holds it (bits 31..6).
uint32_t Rtcm2Parity(uint32_t word);

} // namespace olza::gnss
