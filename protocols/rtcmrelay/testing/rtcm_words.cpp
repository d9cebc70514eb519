/*
 * Encodes test streams as the decoder and cutter expect to receive them. Each RTCM 2 word takes
 * its parity and polarity from the last two bits of the word before, kept in the writer, so words
 * must be written in stream order. RTCM 3 frames are built whole, independently of that state.
 */
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include "protocols/rtcmrelay/rtcm2_decoder.h"

#include <algorithm>

namespace olza::gnss::test {

void Rtcm2Writer::word(uint32_t data24, int d29_star) {
    uint32_t star29 = d29_star < 0 ? d29 : static_cast<uint32_t>(d29_star);
    // Parity is taken over the data before inversion, with the carried-over bits on top.
    uint32_t held = (star29 << 31) | (d30 << 30) | ((data24 & 0xFFFFFFu) << 6);
    uint32_t parity = Rtcm2Parity(held);
    // Sent data bits are inverted when the previous word ended with D30 = 1.
    uint32_t sent = ((d30 ? ~data24 : data24) & 0xFFFFFFu) << 6 | parity;
    for (int i = 0; i < 5; ++i) {
        uint8_t six = static_cast<uint8_t>((sent >> (24 - 6 * i)) & 0x3F);
        uint8_t reversed = 0;
        for (int b = 0; b < 6; ++b)
            if (six & (1u << b))
                reversed |= static_cast<uint8_t>(1u << (5 - b));
        bytes.push_back(static_cast<uint8_t>(0x40 | reversed));
    }
    d29 = (parity >> 1) & 1;
    d30 = parity & 1;
}

void Rtcm2Writer::message(int type, int station, int z_count, int sequence,
                          const std::vector<uint32_t>& data) {
    word((0x66u << 16) | (static_cast<uint32_t>(type & 0x3F) << 10) | static_cast<uint32_t>(station & 0x3FF));
    // The three health bits stay 0. The count has five bits, so pass at most 31 data words.
    word((static_cast<uint32_t>(z_count & 0x1FFF) << 11) | (static_cast<uint32_t>(sequence & 7) << 8) |
         (static_cast<uint32_t>(data.size() & 0x1F) << 3));
    for (uint32_t d : data)
        word(d);
}

uint32_t crc24q_by_bits(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            // Each message bit meets the register's top bit, so no zero bytes need to follow the
            // data.
            const bool top = ((crc >> 23) ^ (bytes[i] >> bit)) & 1u;
            crc = ((crc << 1) & 0xFFFFFFu) ^ (top ? 0x864CFBu : 0u);
        }
    return crc;
}

std::vector<uint8_t> rtcm3_frame(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(3 + payload.size());
    frame[0] = 0xD3;
    // A payload of 300 bytes gives 0x01, 0x2C; the ten bits hold up to 1023.
    frame[1] = static_cast<uint8_t>((payload.size() >> 8) & 3);
    frame[2] = static_cast<uint8_t>(payload.size() & 0xFF);
    std::copy(payload.begin(), payload.end(), frame.begin() + 3);
    uint32_t crc = crc24q_by_bits(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc >> 16));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc));
    return frame;
}

} // namespace olza::gnss::test
