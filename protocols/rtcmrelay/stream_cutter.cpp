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

int32_t StreamCutter::next_preamble(int32_t from) const {
    if (from >= m_count)
        return m_count;
    const void* found =
        std::memchr(m_frame.data() + from, kRtcm3Preamble, static_cast<size_t>(m_count - from));
    return found == nullptr ? m_count
                            : static_cast<int32_t>(static_cast<const uint8_t*>(found) - m_frame.data());
}

int32_t StreamCutter::rtcm3_end(int32_t at) const {
    if (at + 3 > m_count)
        return kLengthNotHeld;
    const int32_t length =
        (m_frame[static_cast<size_t>(at) + 1] & 3) * 256 + m_frame[static_cast<size_t>(at) + 2];
    // The most cut_rtcm holds: a frame whose length says more can never be whole.
    return length + 6 <= static_cast<int32_t>(m_frame.size()) - 1 ? at + length + 6 : kNeverWhole;
}

size_t StreamCutter::take_body(std::span<const uint8_t> bytes) {
    if (m_kind != StreamKind::rtcm || !m_rtcm3)
        return 0;
    // Only a byte that completes a frame a held 0xD3 opens, a 0xD3, or a byte of a length makes
    // check_rtcm3 do anything; the bytes before the nearest of them are only stored, while the
    // buffer has room for them and the one after (what cut_rtcm stores).
    int32_t last = -1; // the nearest last byte of a frame still open
    for (int32_t at = 0; at < m_count; at = next_preamble(at + 1)) {
        const int32_t end = rtcm3_end(at);
        if (end == kLengthNotHeld)
            return 0;
        if (end > m_count && (last < 0 || end - 1 < last))
            last = end - 1;
    }
    if (last < 0)
        return 0;
    const int32_t room = static_cast<int32_t>(m_frame.size()) - 1 - m_count;
    const size_t most =
        std::min<size_t>(bytes.size(), static_cast<size_t>(std::max(0, std::min(last - m_count, room))));
    const void* preamble = std::memchr(bytes.data(), kRtcm3Preamble, most);
    const size_t n = preamble == nullptr
                         ? most
                         : static_cast<size_t>(static_cast<const uint8_t*>(preamble) - bytes.data());
    if (n == 0)
        return 0;
    note_arrival();
    std::memcpy(m_frame.data() + m_count, bytes.data(), n);
    m_count += static_cast<int32_t>(n);
    return n;
}

bool StreamCutter::check_rtcm3() {
    // Every 0xD3 held may open a frame: the one at the front and any inside the bytes it claims,
    // which may be a false header's. The first frame whose last byte has come with a good CRC is
    // taken as soon as it is whole: what is held before it is no frame (a header there claims
    // bytes of this one), and nothing is held after it.
    int32_t first_open = -1;
    for (int32_t at = 0; at < m_count; at = next_preamble(at + 1)) {
        const int32_t end = rtcm3_end(at);
        if (end == m_count) {
            const size_t body = static_cast<size_t>(end) - 3;
            const uint32_t sent =
                (uint32_t{m_frame[body]} << 16) | (uint32_t{m_frame[body + 1]} << 8) | m_frame[body + 2];
            if (Rtcm3Crc(m_frame.data() + at, body - static_cast<size_t>(at)) == sent) {
                drop_front(at);
                if (m_count < kMaxRelayedRtcm3)
                    return whole_in_time();
                // A whole, good frame that no receiver packet can carry: dropped, but counted so
                // that the user learns that part of the corrections cannot reach the receiver.
                ++m_oversize;
                reset();
                return false;
            }
        }
        if (first_open < 0 && (end == kLengthNotHeld || end > m_count))
            first_open = at;
    }
    // A wrong CRC or a length past what can be held: the hunt goes on from the first 0xD3 after it
    // that may still open a frame.
    if (first_open < 0) {
        reset();
        return false;
    }
    if (first_open > 0)
        drop_front(first_open);
    return false;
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
