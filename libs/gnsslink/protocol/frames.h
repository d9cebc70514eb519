#pragma once
// The two frame formats of the receiver link and its handshake bytes.
//
// STX frame (data-collector protocol): STX, status, type, length n, n data bytes, checksum (sum of
// status, type, length and data modulo 256), ETX: n + 6 bytes.
// DLE frame (packet protocol ZBEX): DLE, id, data with every 0x10 doubled, DLE, ETX; no checksum.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace olza::gnss {

inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kDle = 0x10;
inline constexpr uint8_t kNak = 0x15;

// Longest data part either frame carries.
inline constexpr size_t kMaxFrameData = 255;

// Sum of the bytes modulo 256; 0 for a count below 1.
uint8_t FrameChecksum(const uint8_t* bytes, int count);

// Writes the STX frame whose data are `head` then `data` at the start of `out`: its length, or 0
// when the data are longer than one frame holds or `out` is too short.
size_t WriteStxFrame(std::span<uint8_t> out, uint8_t type, std::span<const uint8_t> head,
                     std::span<const uint8_t> data);
// Empty when the data are longer than one frame holds.
std::vector<uint8_t> BuildStxFrame(uint8_t type, std::span<const uint8_t> data);
std::vector<uint8_t> BuildDleFrame(uint8_t id, std::span<const uint8_t> data);

// Undoubles the DLE bytes of a complete DLE frame in place, from byte 1 on; the leading DLE, the
// id, the data and the closing DLE ETX stay. Returns the new length.
size_t UnstuffDleFrame(uint8_t* frame, size_t length);

} // namespace olza::gnss
