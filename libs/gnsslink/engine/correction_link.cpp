#include "libs/gnsslink/engine/correction_link.h"

#include <algorithm>
#include <string>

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
}

int CorrectionLink::relay(int step, std::span<const uint8_t> bytes, uint8_t rtcm_byte) {
    m_step = step;
    m_rtcm_byte = rtcm_byte;
    int result = m_relay.relay(bytes, *this);
    m_oversize += m_relay.cutter().take_oversize_count();
    return result;
}

std::u16string CorrectionLink::take_oversize_notice() {
    if (m_oversize == 0 || m_noticed)
        return {};
    m_noticed = true;
    std::string count = std::to_string(m_oversize);
    // The receiver cannot take RTCM 3 frames of 254 bytes or more through its packet.
    return u"長い補正データを転送できません(" + std::u16string(count.begin(), count.end()) + u"件)";
}

int CorrectionLink::send_raw(std::span<const uint8_t> bytes) {
    return m_link->SendRaw(m_step, bytes);
}

int CorrectionLink::send_rtcm3(std::span<const uint8_t> frame) {
    if (!(m_rtcm_byte & 0x20)) {
        m_host->show_error(kNoRtcm3Message);
        return kStepNotServed;
    }
    std::vector<uint8_t> data(2 + frame.size());
    data[0] = 0x06;
    data[1] = 0x03;
    std::copy(frame.begin(), frame.end(), data.begin() + 2);
    return m_link->SendStx(m_step, kRtcm3PacketType, data);
}

} // namespace olza::gnss
