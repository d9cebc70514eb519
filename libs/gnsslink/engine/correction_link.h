#pragma once
// The rover's correction link: corrections from the caster relayed to the receiver (RTCM 3 frames
// wrapped in a receiver packet), and the texts for modems and the network service wrapped for the
// receiver's pass-through port. What one relay call cuts goes to the port in writes of up to
// kRelayWriteBytes, frames whole and in their order.

#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "protocols/rtcmrelay/correction_relay.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gnss {

// The most a relay write carries: what the relay gathers plain frames to.
inline constexpr size_t kRelayWriteBytes = 1024;

// Shown on the status strip by each relay step that dropped corrections it could not relay in time:
// a backlog past what the line carries, or a frame whose bytes were cut by a stall.
inline constexpr std::u16string_view kLateCorrectionsNotice = u"補正遅延\n転送できない補正データを破棄";

inline constexpr std::u16string_view kNoRtcm3Message =
    u"補正データを転送できません。\n\n接続中の受信機は、RTCM 3.0\nに対応していません。";

// Data of the pass-through packet (type 0x85): collector port, radio port, text kind (0 modem
// command, 1 empty command, 4 NMEA text for the network service), 0, then the 8-bit text, at most
// 250 characters.
std::vector<uint8_t> PassThroughData(uint8_t collector_port, uint8_t radio_port, uint8_t kind,
                                     std::string_view text);

class CorrectionLink : private RelaySink {
public:
    CorrectionLink(ReceiverProtocol& link, StepHost& host) : m_link(&link), m_host(&host) {}

    // When the correction link is (re)established: the cutter starts afresh for the stream kind.
    void reset(bool rtcm_stream);
    // Relays what the caster sent; a step result (0, -1 write failure, 99 receiver without RTCM 3).
    int relay(int step, std::span<const uint8_t> bytes, uint8_t rtcm_byte);
    // Bytes of the caster's that a step took and could not relay in time: a frame cut by them
    // cannot be completed, so the cutter starts afresh.
    void drop(uint64_t bytes);
    uint64_t late_bytes() const { return m_late; }
    // The status text of a step that dropped corrections; empty when the last one dropped none.
    std::u16string take_late_notice();
    // Too long RTCM 3 frames seen since the last reset; the status line tells the user once.
    uint32_t oversize_frames() const { return m_oversize; }
    // The status text to show, once per connection; empty when there is nothing (new) to say.
    std::u16string take_oversize_notice();

private:
    int send_raw(std::span<const uint8_t> bytes) override;
    int send_rtcm3(std::span<const uint8_t> frame) override;
    // Writes what is queued when `size` more bytes would not fit beside it.
    int make_room(size_t size);
    int write_queued();

    ReceiverProtocol* m_link;
    StepHost* m_host;
    CorrectionRelay m_relay;
    std::array<uint8_t, kRelayWriteBytes> m_queued{};
    size_t m_queued_size = 0;
    int m_step = 0;
    uint8_t m_rtcm_byte = 0;
    uint32_t m_oversize = 0;
    bool m_noticed = false;
    uint64_t m_late = 0;
    bool m_dropped_now = false;
};

} // namespace olza::gnss
