/*
 * Cuts a correction stream into frames and hands them to a sink, RTCM 3 frames one to a call and
 * plain frames gathered while they fit in 1024 bytes. Whatever has been gathered is flushed before
 * relay returns, so no finished frame waits for the next call.
 */
#include "protocols/rtcmrelay/correction_relay.h"

#include <cstring>

namespace olza::gnss {

int CorrectionRelay::flush(RelaySink& sink) {
    std::span<const uint8_t> out(m_output.data(), static_cast<size_t>(m_length));
    m_length = 0;
    return m_kind == OutputKind::rtcm3 ? sink.send_rtcm3(out) : sink.send_raw(out);
}

int CorrectionRelay::relay(std::span<const uint8_t> bytes, uint64_t taken_ms, RelaySink& sink) {
    m_cutter.set_time(taken_ms);
    m_length = 0;
    for (size_t at = 0; at < bytes.size();) {
        at += m_cutter.take_body(bytes.subspan(at));
        // The end test comes first, so at++ never reads past the input.
        if (at == bytes.size() || !m_cutter.cut_byte(bytes[at++]))
            continue;
        std::span<const uint8_t> frame = m_cutter.frame();
        OutputKind kind = m_cutter.frame_is_rtcm3() ? OutputKind::rtcm3 : OutputKind::plain;
        // Pending frames of the other kind are written first, never dropped.
        if (m_length > 0 && (m_kind == OutputKind::rtcm3 || m_kind != kind ||
                             m_length + static_cast<int32_t>(frame.size()) > 1024)) {
            // With 600 plain bytes pending, a 500-byte frame would make 1100, so the 600 go out
            // first.
            if (int result = flush(sink); result != 0)
                return result;
        }
        m_kind = kind;
        std::memcpy(m_output.data() + m_length, frame.data(), frame.size());
        m_length += static_cast<int32_t>(frame.size());
        m_cutter.reset();
    }
    if (m_length > 0)
        return flush(sink);
    return 0;
}

} // namespace olza::gnss
