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

// The receiver ages corrections from their arrival, and the relay keeps what it passes on within
// the receiver's correction time-out of 5 s. A frame whose last byte was taken more than this
// after its first is dropped, never relayed as fresh.
inline constexpr uint64_t kMostFrameSpanMs = 5000;

enum class StreamKind : uint8_t { stx_framed = 0, rtcm = 1 };

class StreamCutter {
public:
    StreamCutter();

    void set_kind(StreamKind kind) { m_kind = kind; }
    StreamKind kind() const { return m_kind; }
    // The time (ms) at which the bytes cut from now on were taken.
    void set_time(uint64_t taken_ms) { m_now = taken_ms; }
    // No frame in progress, the decoder reset for any station.
    void reset();
    // One byte of the stream; true when the frame buffer now holds one complete frame, which ends
    // with this byte.
    bool cut_byte(uint8_t byte);
    // Takes from the front of `bytes` what cut_byte would only store (bytes of RTCM 3 frames whose
    // lengths are known, up to the next 0xD3 or the nearest frame's last byte) and returns how
    // many; the rest goes byte by byte.
    size_t take_body(std::span<const uint8_t> bytes);

    std::span<const uint8_t> frame() const { return {m_frame.data(), static_cast<size_t>(m_count)}; }
    bool frame_is_rtcm3() const { return m_rtcm3; }
    // RTCM 3 frames with a good CRC that were too long to relay, since the count was last taken.
    uint32_t take_oversize_count();
    // Whole frames dropped because their bytes took longer than kMostFrameSpanMs to come, since
    // the count was last taken.
    uint32_t take_stale_count();

private:
    bool cut_rtcm(uint8_t byte);
    bool check_rtcm3();
    // The first 0xD3 held at or after `from`, or m_count.
    int32_t next_preamble(int32_t from) const;
    // One past the last byte of the RTCM 3 frame that a 0xD3 held at `at` opens.
    static constexpr int32_t kLengthNotHeld = -1;
    static constexpr int32_t kNeverWhole = -2; // its length is past what cut_rtcm holds
    int32_t rtcm3_end(int32_t at) const;
    bool cut_stx(uint8_t byte);
    // Notes the time of the byte about to be stored at the end of what is held.
    void note_arrival();
    void store(uint8_t byte);
    // Drops the first `n` bytes held.
    void drop_front(int32_t n);
    // A whole frame is held: true to relay it, false when it came too slowly (dropped and counted).
    bool whole_in_time();

    // Where a run of the held bytes taken at one time begins.
    struct Arrival {
        int32_t at;
        uint64_t ms;
    };

    StreamKind m_kind = StreamKind::rtcm;
    bool m_rtcm3 = false;
    int32_t m_count = 0;
    std::array<uint8_t, 1024> m_frame{};
    Rtcm2Decoder m_decoder;
    uint32_t m_oversize = 0;
    uint32_t m_stale = 0;
    uint64_t m_now = 0;
    // In the order of the bytes: the first starts at byte 0 while bytes are held.
    std::array<Arrival, 1024> m_arrivals{};
    int32_t m_arrival_count = 0;
};

} // namespace olza::gnss
