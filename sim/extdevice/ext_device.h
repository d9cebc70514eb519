#pragma once
// ExtDevice: the external device's end of the collector's serial link. It frames commands as
// the device sends them, reads the collector's frames (acknowledgements, replies, the
// negotiation of the robotic protocol), answers the collector's NAK and keeps what it received
// as texts for a script or a test to read.

#include "shell/tstab/extlink/scbr_channel.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace extdev {

class ExtDevice {
public:
    using Writer = std::function<void(const std::string& bytes)>;
    // protocol: 0 plain, 1 first protocol, 2 robotic (encrypted).
    ExtDevice(int protocol, Writer writer);

    int protocol() const { return m_protocol; }
    void set_address(char address) { m_address = address; }
    bool keyed() const { return m_channel->IsKeyed(); }

    // Bytes from the collector; whole frames are acted upon.
    void on_bytes(std::string_view bytes);
    // A command: framed (encrypted with '@' in front in the robotic protocol) and sent. False
    // when the frame would be longer than the collector takes.
    bool send(std::string_view text);
    void send_ack();
    void send_nak();
    // A frame sent as it is (tests of the collector's reception).
    void send_raw(const std::string& bytes);

    // What came in, oldest first: "ACK", "NAK", "NEGOTIATED", "BAD FRAME" or a reply's text.
    std::deque<std::string>& received() { return m_received; }

    static constexpr size_t kFrameLimit = 127;

private:
    void on_frame(std::string_view frame);
    void write_frame(const std::string& frame);

    int m_protocol;
    Writer m_writer;
    char m_address = 'D';
    std::unique_ptr<hm::ScbrChannel> m_channel;
    std::string m_buffer;
    std::string m_last;
    std::deque<std::string> m_received;
};

// The frame of a command as the device sends it (checksum over address through ETX).
std::string DeviceFrame(char address, char kind, std::string_view payload = {});

} // namespace extdev
