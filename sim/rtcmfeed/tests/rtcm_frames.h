#pragma once
// Hand-made RTCM 3 frames for the feed's tests: a message of bit fields, framed with its CRC.

#include "sim/gnss/collector_responder.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace rtcmfeed::test {

// Fields of (bit count, value) from the message's first bit, padded with `extra` zero bytes.
inline std::vector<uint8_t> Message(std::initializer_list<std::pair<int, uint32_t>> fields,
                                    size_t extra = 0) {
    std::vector<uint8_t> bytes;
    size_t bit = 0;
    for (const auto& [count, value] : fields)
        for (int i = count - 1; i >= 0; --i, ++bit) {
            if (bit % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>(((value >> i) & 1u) << (7 - bit % 8));
        }
    bytes.insert(bytes.end(), extra, 0);
    return bytes;
}

inline std::vector<uint8_t> Frame(const std::vector<uint8_t>& message) {
    std::vector<uint8_t> f = {0xD3, static_cast<uint8_t>(message.size() >> 8),
                              static_cast<uint8_t>(message.size())};
    f.insert(f.end(), message.begin(), message.end());
    const uint32_t crc = gnsssim::Crc24q(f);
    f.push_back(static_cast<uint8_t>(crc >> 16));
    f.push_back(static_cast<uint8_t>(crc >> 8));
    f.push_back(static_cast<uint8_t>(crc));
    return f;
}

// A GPS observation message (MSM7 1077, or legacy 1004) of station 7 at a time of week.
inline std::vector<uint8_t> GpsObservation(uint32_t tow_ms, uint32_t type = 1077, size_t body = 20) {
    return Frame(Message({{12, type}, {12, 7}, {30, tow_ms}}, body));
}
// A message that starts no epoch (a GLONASS MSM, an ephemeris, station data).
inline std::vector<uint8_t> Other(uint32_t type, size_t body = 10) {
    return Frame(Message({{12, type}, {12, 7}}, body));
}

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace rtcmfeed::test
