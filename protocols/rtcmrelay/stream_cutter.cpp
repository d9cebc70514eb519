#include "protocols/rtcmrelay/stream_cutter.h"

#include "protocols/rtcmrelay/crc24q.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace olza::gnss {

namespace {

constexpr uint8_t kRtcm3Preamble = 0xD3;
// CMR and CMR+ frames open and close with the same bytes as the receiver's own STX frames.
constexpr uint8_t kCmrStx = 0x02;
constexpr uint8_t kCmrEtx = 0x03;

bool is_cmr_type(uint8_t type) {
    return type == 147 || type == 148 || type == 152;
}

} // namespace

StreamCutter::StreamCutter() {
    Rtcm2Reset(m_decoder, -1);
}

void StreamCutter::reset() {
    m_rtcm3 = false;
    m_count = 0;
    m_arrival_count = 0;
    Rtcm2Reset(m_decoder, -1);
}

uint32_t StreamCutter::take_oversize_count() {
    uint32_t n = m_oversize;
    m_oversize = 0;
    return n;
}

uint32_t StreamCutter::take_stale_count() {
    return std::exchange(m_stale, 0);
}

void StreamCutter::note_arrival() {
    if (m_count == 0)
        m_arrival_count = 0;
    if (m_arrival_count == 0 || m_arrivals[static_cast<size_t>(m_arrival_count - 1)].ms != m_now)
        m_arrivals[static_cast<size_t>(m_arrival_count++)] = {m_count, m_now};
}

void StreamCutter::store(uint8_t byte) {
    note_arrival();
    m_frame[static_cast<size_t>(m_count++)] = byte;
}

void StreamCutter::drop_front(int32_t n) {
    std::memmove(m_frame.data(), m_frame.data() + n, static_cast<size_t>(m_count - n));
    m_count -= n;
    // The run that held byte n now begins at byte 0.
    int32_t first = 0;
    while (first + 1 < m_arrival_count && m_arrivals[static_cast<size_t>(first + 1)].at <= n)
        ++first;
    std::copy(m_arrivals.begin() + first, m_arrivals.begin() + m_arrival_count, m_arrivals.begin());
    m_arrival_count -= first;
    for (int32_t i = 0; i < m_arrival_count; ++i) {
        Arrival& a = m_arrivals[static_cast<size_t>(i)];
        a.at = std::max(a.at - n, 0);
    }
}

bool StreamCutter::whole_in_time() {
    // A frame completed by bytes that came long after its first would reach the receiver as
    // fresh when it is not.
    const uint64_t first = m_arrival_count > 0 ? m_arrivals[0].ms : m_now;
    if (m_now <= first || m_now - first <= kMostFrameSpanMs)
        return true;
    ++m_stale;
    reset();
    return false;
}

bool StreamCutter::cut_byte(uint8_t byte) {
    return m_kind == StreamKind::rtcm ? cut_rtcm(byte) : cut_stx(byte);
}

bool StreamCutter::cut_rtcm(uint8_t byte) {
    if (byte == kRtcm3Preamble && !m_rtcm3) {
        m_rtcm3 = true;
        m_count = 0;
    }
    if (m_count >= static_cast<int32_t>(m_frame.size()) - 1) {
        reset();
        return false;
    }
    if (!m_rtcm3 && (byte < 0x40 || byte > 0x7F))
        return false;
    store(byte);
    if (m_rtcm3)
        return check_rtcm3();

    int result = Rtcm2Decode(1, byte, m_decoder);
    if (result == kRtcm2Message || result == kRtcm2OtherStation)
        return whole_in_time();
    // A forwarded message starts at the first byte of its own header word.
    if (result == kRtcm2Header1 && m_count >= 6)
        drop_front(m_count - 5);
    return false;
}

size_t StreamCutter::take_body(std::span<const uint8_t> bytes) {
    if (m_kind != StreamKind::rtcm || !m_rtcm3 || m_count < 3)
        return 0;
    // cut_rtcm stores a byte while the buffer has room for it and the one after, and only the
    // frame's last byte can make check_rtcm3 do anything.
    const int32_t length = (m_frame[1] & 3) * 256 + m_frame[2];
    const int32_t before_last = length + 6 - 1 - m_count;
    const int32_t room = static_cast<int32_t>(m_frame.size()) - 1 - m_count;
    const int32_t n =
        std::min({before_last, room, static_cast<int32_t>(std::min<size_t>(bytes.size(), 1024))});
    if (n <= 0)
        return 0;
    note_arrival();
    std::memcpy(m_frame.data() + m_count, bytes.data(), static_cast<size_t>(n));
    m_count += n;
    return static_cast<size_t>(n);
}

bool StreamCutter::check_rtcm3() {
    // The most cut_rtcm holds: a frame whose length says more can never be whole.
    const int32_t longest_held = static_cast<int32_t>(m_frame.size()) - 1;
    for (;;) {
        if (m_count < 3)
            return false;
        const int32_t length = (m_frame[1] & 3) * 256 + m_frame[2];
        if (length + 6 <= longest_held) {
            if (m_count < length + 6)
                return false;
            size_t body = static_cast<size_t>(m_count) - 3;
            uint32_t sent =
                (uint32_t{m_frame[body]} << 16) | (uint32_t{m_frame[body + 1]} << 8) | m_frame[body + 2];
            if (Rtcm3Crc(m_frame.data(), body) == sent) {
                if (m_count < kMaxRelayedRtcm3)
                    return whole_in_time();
                // A whole, good frame that no receiver packet can carry: dropped, but counted so
                // that the user learns that part of the corrections cannot reach the receiver.
                ++m_oversize;
                reset();
                return false;
            }
        }
        // A wrong CRC or a length past what is held: the hunt goes on from the byte after this
        // 0xD3, so that frames inside what it claimed are still found.
        int32_t next = 1;
        while (next < m_count && m_frame[static_cast<size_t>(next)] != kRtcm3Preamble)
            ++next;
        if (next == m_count) {
            reset();
            return false;
        }
        drop_front(next);
    }
}

bool StreamCutter::cut_stx(uint8_t byte) {
    if (m_count == 0 && byte != kCmrStx)
        return false;
    if (m_count >= static_cast<int32_t>(m_frame.size())) {
        reset();
        return false;
    }
    store(byte);
    if (m_count < 6 || m_count != m_frame[3] + 6)
        return false;
    if (byte == kCmrEtx && is_cmr_type(m_frame[2]))
        return whole_in_time();
    reset();
    return false;
}

} // namespace olza::gnss
