#pragma once
// Cuts a correction stream into whole frames: CMR and CMR+ frames (STX framed), RTCM 2 messages
// (found by the word decoder) and RTCM 3 frames (0xD3, 10-bit length, CRC-24Q).

#include "protocols/rtcmrelay/rtcm2_decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace olza::gnss {

// The receiver takes an RTCM 3 frame inside one STX frame with a 2-byte prefix, so a frame must
// stay below this length to be relayed.
inline constexpr int32_t kMaxRelayedRtcm3 = 254;

enum class StreamKind : uint8_t { stx_framed = 0, rtcm = 1 };

class StreamCutter {
public:
    StreamCutter();

    void set_kind(StreamKind kind) { m_kind = kind; }
    StreamKind kind() const { return m_kind; }
    // No frame in progress, the decoder reset for any station.
    void reset();
    // One byte of the stream; true when the frame buffer now holds one complete frame.
    bool cut_byte(uint8_t byte);
    // Takes from the front of `bytes` what cut_byte would only store (the body of an RTCM 3 frame
    // whose length is known, up to its last byte) and returns how many; the rest goes byte by byte.
    size_t take_body(std::span<const uint8_t> bytes);

    std::span<const uint8_t> frame() const { return {m_frame.data(), static_cast<size_t>(m_count)}; }
    bool frame_is_rtcm3() const { return m_rtcm3; }
    // RTCM 3 frames with a good CRC that were too long to relay, since the count was last taken.
    uint32_t take_oversize_count();

private:
    bool cut_rtcm(uint8_t byte);
    bool check_rtcm3();
    bool cut_stx(uint8_t byte);

    StreamKind m_kind = StreamKind::rtcm;
    bool m_rtcm3 = false;
    int32_t m_count = 0;
    std::array<uint8_t, 1024> m_frame{};
    Rtcm2Decoder m_decoder;
    uint32_t m_oversize = 0;
};

} // namespace olza::gnss
