#pragma once
// What the serial receive harnesses share: a scratch device with the coordinate list, a port that
// hands the computer's bytes over chunk by chunk, and the run stepped as its screen's timer steps
// it. The input's first byte chooses the run's settings (bit 0: XYZ); then each chunk is a length
// byte (1 + byte % 64 bytes follow).
// Whatever the computer sends, nothing may crash or read past a buffer, every point the list holds
// afterwards has finite X and Y (no name is left without its coordinates) and a number of its own,
// an APA run lists exactly the points it counted as stored, and a block run no more.

#include <cstddef>
#include <cstdint>

namespace olza::filexfer::fuzz {

enum class ReceiveKind { kSima, kApa, kBlock };

void RunReceive(ReceiveKind kind, const uint8_t* data, size_t size);

} // namespace olza::filexfer::fuzz
