#pragma once
// CRC-24Q, the check of RTCM 3 frames: polynomial 0x864CFB (x^24 implicit), initial value 0, no
// final inversion, most significant bit first.

#include <cstddef>
#include <cstdint>

namespace olza::gnss {

uint32_t Rtcm3Crc(const uint8_t* bytes, size_t count);

} // namespace olza::gnss
