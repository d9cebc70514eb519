#pragma once
// Batches the frames the cutter finds into writes to the receiver: plain frames (CMR, CMR+,
// RTCM 2) are gathered up to 1024 bytes into one raw write; each RTCM 3 frame goes alone, wrapped
// in a receiver packet.

#include "protocols/rtcmrelay/stream_cutter.h"

#include <array>
#include <cstdint>
#include <span>

namespace olza::gnss {

class RelaySink {
public:
    virtual ~RelaySink() = default;
    // Step results: 0 written, nonzero ends the relay step with that result.
    virtual int send_raw(std::span<const uint8_t> bytes) = 0;
    virtual int send_rtcm3(std::span<const uint8_t> frame) = 0;
};

class CorrectionRelay {
public:
    StreamCutter& cutter() { return m_cutter; }
    // Cuts the bytes, taken from the stream at `taken_ms`, and writes what is whole; a partial
    // frame waits for the next call, and is dropped when it is not whole within kMostFrameSpanMs.
    int relay(std::span<const uint8_t> bytes, uint64_t taken_ms, RelaySink& sink);

private:
    enum class OutputKind : int32_t { plain = 0, rtcm3 = 1 };
    int flush(RelaySink& sink);

    StreamCutter m_cutter;
    OutputKind m_kind = OutputKind::plain;
    int32_t m_length = 0;
    std::array<uint8_t, 1024> m_output{};
};

// Data of the receiver packet that carries one RTCM 3 frame: 0x06, 0x03, then the frame.
inline constexpr uint8_t kRtcm3PacketType = 0x99;

} // namespace olza::gnss
