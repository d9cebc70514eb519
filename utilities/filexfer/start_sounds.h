#pragma once
// The beeper's sound that starts a transfer, one for a receive and one for a send, kept once so
// that the runs can share a unity batch.

namespace olza::filexfer {

inline constexpr int kReceiveStartSound = 41;
inline constexpr int kSendStartSound = 48;

} // namespace olza::filexfer
