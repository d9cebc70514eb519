#pragma once
// Payloads of the set-up commands sent to a receiver of the packet protocol ZBEX. Numbers are
// big-endian, floats IEEE single.

#include "libs/gnsslink/protocol/command_packets.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace olza::gnss {

// The receiver's baud-rate code: 110 1, 300 2, 600 3, 1200 4, 2400 5, 9600 7, 19200 8, 38400 9;
// 4800 and any other rate 6.
uint8_t BaudCode(int32_t baud);

// Steps 30 and 38 (id 0x8E): 131 bytes from the port configuration the receiver reported (the
// 157 bytes after the id of its 0x8F-0x7B answer); step 38 carries the correction port's line.
std::vector<uint8_t> ZbexPortConfiguration(int step, std::span<const uint8_t> reported,
                                           const LineSetting& line);
// Step 32 (id 0x8E): 29 bytes.
std::vector<uint8_t> ZbexSubCommand89(int32_t vrs_point_kind);
// Step 40 (id 0x22): 1 byte.
std::vector<uint8_t> ZbexFixDimension(uint8_t fix_dimension);
// Step 41 (id 0x2C): 17 bytes of operating parameters.
std::vector<uint8_t> ZbexOperatingParameters(uint8_t elevation_mask_degrees);

} // namespace olza::gnss
