#include "libs/gnsslink/engine/correction_link.h"
#include "libs/gnsslink/protocol/frames.h"
#include "platform/kernel/clock.h"

#include <algorithm>
#include <string>
#include <utility>

namespace olza::gnss {

std::vector<uint8_t> PassThroughData(uint8_t collector_port, uint8_t radio_port, uint8_t kind,
                                     std::string_view text) {
    text = text.substr(0, 250);
    std::vector<uint8_t> data(4 + text.size(), 0);
    data[0] = collector_port;
    data[1] = radio_port;
    data[2] = kind;
    std::copy(text.begin(), text.end(), data.begin() + 4);
    return data;
}

void CorrectionLink::reset(bool rtcm_stream) {
    m_relay.cutter().set_kind(rtcm_stream ? StreamKind::rtcm : StreamKind::stx_framed);
    m_relay.cutter().reset();
    m_relay.cutter().take_oversize_count();
    m_oversize = 0;
    m_noticed = false;
    m_late = 0;
    m_dropped_now = false;
}

int CorrectionLink::relay(int step, std::span<const uint8_t> bytes, uint8_t rtcm_byte) {
    m_step = step;
    m_rtcm_byte = rtcm_byte;
    int result = m_relay.relay(bytes, olza::clock_now_ms(), *this);
    // The frames cut before a refusal still go; after a failed write nothing is queued.
    if (int written = write_queued(); result == kStepDone)
        result = written;
    m_oversize += m_relay.cutter().take_oversize_count();
    // A frame cut by a stall came too slowly to relay: said as a backlog dropped by amount is.
    if (m_relay.cutter().take_stale_count() > 0)
        m_dropped_now = true;
    return result;
}

void CorrectionLink::drop(uint64_t bytes) {
    m_dropped_now = bytes > 0;
    if (bytes == 0)
        return;
    m_late += bytes;
    m_relay.cutter().reset();
}

std::u16string CorrectionLink::take_late_notice() {
    if (!std::exchange(m_dropped_now, false))
        return {};
    return std::u16string(kLateCorrectionsNotice);
}

std::u16string CorrectionLink::take_oversize_notice() {
    if (m_oversize == 0 || m_noticed)
        return {};
    m_noticed = true;
    std::string count = std::to_string(m_oversize);
    // The receiver cannot take RTCM 3 frames of 254 bytes or more through its packet.
    return u"長い補正データを転送できません(" + std::u16string(count.begin(), count.end()) + u"件)";
}

int CorrectionLink::make_room(size_t size) {
    return m_queued_size + size > m_queued.size() ? write_queued() : kStepDone;
}

int CorrectionLink::write_queued() {
    if (m_queued_size == 0)
        return kStepDone;
    const size_t size = m_queued_size;
    m_queued_size = 0;
    return m_link->SendRaw(m_step, std::span(m_queued).first(size));
}

int CorrectionLink::send_raw(std::span<const uint8_t> bytes) {
    if (int result = make_room(bytes.size()); result != kStepDone)
        return result;
    // The relay gathers plain frames to no more than a write carries; anything longer goes alone.
    if (bytes.size() > m_queued.size())
        return m_link->SendRaw(m_step, bytes);
    std::copy(bytes.begin(), bytes.end(), m_queued.begin() + static_cast<std::ptrdiff_t>(m_queued_size));
    m_queued_size += bytes.size();
    return kStepDone;
}

int CorrectionLink::send_rtcm3(std::span<const uint8_t> frame) {
    if (!(m_rtcm_byte & 0x20)) {
        m_host->show_error(kNoRtcm3Message);
        return kStepNotServed;
    }
    static constexpr uint8_t kPrefix[] = {0x06, 0x03};
    if (sizeof kPrefix + frame.size() > kMaxFrameData)
        return kStepMalformed;
    // The packet is built where it is queued.
    if (int result = make_room(sizeof kPrefix + frame.size() + 6); result != kStepDone)
        return result;
    m_queued_size +=
        WriteStxFrame(std::span(m_queued).subspan(m_queued_size), kRtcm3PacketType, kPrefix, frame);
    return kStepDone;
}

} // namespace olza::gnss
