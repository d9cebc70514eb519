/*
 * Plays the device side of the link: it wraps commands into frames for the writer and picks the
 * collector's frames out of a byte stream that may arrive in pieces of any size. Each whole frame
 * is checked, noted in the received queue and, where the protocol asks for it, answered straight
 * away through the same writer. The last command frame is kept so that a NAK can have it sent
 * again.
 */
#include "sim/extdevice/ext_device.h"

namespace extdev {
namespace {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
// The collector's encrypted replies may be longer than the frames it takes.
constexpr size_t kReceiveLimit = 1024;

// The result lies between 0x20 and 0x5F, so it can never be taken for SOH or EOT by a reader
// looking for the frame's ends.
char checksum(std::string_view bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<char>((sum & 0x3F) + 0x20);
}

} // namespace

// An ACK for address 'D' sums 0x44 + 0x30 + 0x06 = 0x7A, whose low six bits 0x3A plus 0x20 give
// 'Z', so the frame is SOH, "D0", ACK, 'Z', EOT. The payload is used only with STX.
std::string DeviceFrame(char address, char kind, std::string_view payload) {
    std::string body{address, '0', kind};
    if (kind == kStx) {
        body += payload;
        body.push_back(kEtx);
    }
    return std::string(1, kSoh) + body + checksum(body) + std::string(1, kEot);
}

ExtDevice::ExtDevice(int protocol, Writer writer)
    : m_protocol(protocol), m_writer(std::move(writer)), m_channel(std::make_unique<hm::ScbrChannel>(1)) {}

void ExtDevice::write_frame(const std::string& frame) {
    m_last = frame;
    m_writer(frame);
}

void ExtDevice::send_raw(const std::string& bytes) {
    m_writer(bytes);
}

void ExtDevice::send_ack() {
    // Goes past write_frame so that m_last stays the last command; otherwise a later NAK would
    // bring back this ACK.
    m_writer(DeviceFrame(m_address, kAck));
}

void ExtDevice::send_nak() {
    m_writer(DeviceFrame(m_address, kNak));
}

bool ExtDevice::send(std::string_view text) {
    std::string payload(text);
    if (m_protocol == 2) {
        if (!keyed())
            return false;
        std::string plain = text.starts_with('@') ? std::string(text) : "@" + std::string(text);
        payload = "0" + m_channel->Encrypt(plain);
    }
    const std::string frame = DeviceFrame(m_address, kStx, payload);
    // Framing adds seven bytes, so a payload of up to 120 fits; in the robotic protocol that
    // counts the leading '0' and the encrypted text.
    if (frame.size() > kFrameLimit)
        return false;
    write_frame(frame);
    return true;
}

void ExtDevice::on_bytes(std::string_view bytes) {
    for (char c : bytes) {
        // Bytes between frames are dropped, such as the CR and LF the collector puts after EOT.
        if (m_buffer.empty() && c != kSoh)
            continue;
        // SOH inside a frame starts afresh, so a frame cut short does not spoil the next one.
        if (c == kSoh)
            m_buffer.clear();
        m_buffer.push_back(c);
        if (m_buffer.size() > kReceiveLimit) {
            m_buffer.clear();
            continue;
        }
        if (c == kEot) {
            const std::string frame = std::move(m_buffer);
            m_buffer.clear();
            on_frame(frame);
        }
    }
}

void ExtDevice::on_frame(std::string_view frame) {
    if (frame.size() < 5 || frame[1] != 'T')
        return;
    const size_t n = frame.size();
    if (frame[3] == kAck) {
        m_received.push_back("ACK");
        return;
    }
    if (frame[3] == kNak) {
        m_received.push_back("NAK");
        // In the robotic protocol the collector sends NAK only when it starts: the device answers
        // ACK and the collector negotiates. Otherwise the NAK asks for the last frame again.
        if (m_protocol == 2)
            send_ack();
        else if (!m_last.empty())
            m_writer(m_last);
        return;
    }
    // With the text "AB" the frame has n = 9: bytes 1 to 6 are summed, byte 7 holds the checksum,
    // and the text is the n - 7 = 2 bytes from index 4.
    if (frame[3] != kStx || n < 7 || checksum(frame.substr(1, n - 3)) != frame[n - 2]) {
        m_received.push_back("BAD FRAME");
        if (m_protocol == 1)
            send_nak();
        return;
    }
    std::string_view text = frame.substr(4, n - 7);
    if (m_protocol != 2) {
        m_received.emplace_back(text);
        return;
    }
    try {
        // The first character is the '0' the collector puts before the encrypted text, so it is
        // skipped.
        const std::string plain = m_channel->Decrypt(text.substr(1));
        m_received.push_back(plain.starts_with("@_ACK") ? std::string("NEGOTIATED") : plain);
    } catch (const hm::scbr_exception&) {
        m_received.push_back("BAD FRAME");
    }
}

} // namespace extdev
