// The simulated device against a collector played by the test: its frames, its answers to the
// collector's frames, and the line script.

#include "sim/extdevice/ext_device.h"
#include "sim/extdevice/line_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace extdev {
namespace {

using namespace std::string_literals;

// A frame as the collector sends it.
std::string collector_frame(char kind, std::string_view text = {}) {
    // The sum runs over "TD", the kind and, for kind 0x02, the text with its closing 0x03; for
    // other kinds the text argument is ignored.
    std::string body{'T', 'D', kind};
    if (kind == 0x02) {
        body += text;
        body.push_back(0x03);
    }
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    // The low six bits plus 0x20 keep the checksum printable. For a NAK, 0x54 + 0x44 + 0x15 =
    // 0xAD, so 0x2D + 0x20 = 'M'.
    return "\x01"s + body + static_cast<char>((sum & 0x3F) + 0x20) + "\x04\r\n";
}

// The device's callback points at this object, so a Wire must stay where it was built; sent comes
// before device so that it exists when the device is constructed.
struct Wire {
    std::string sent;
    ExtDevice device;
    explicit Wire(int protocol) : device(protocol, [this](const std::string& b) { sent += b; }) {}
};

TEST(ExtDevice, FramesAndAnswers) {
    Wire w(1);
    ASSERT_TRUE(w.device.send("?TGT"));
    // 'D' 0x44 + '0' 0x30 + STX + "?TGT" + ETX = 0x1A7: checksum 0x27 + 0x20 = 'G'.
    EXPECT_EQ(w.sent, "\x01"
                      "D0\x02?TGT\x03"
                      "G\x04"s);
    w.sent.clear();
    w.device.on_bytes(collector_frame(0x06) + collector_frame(0x02, "TGT:P"));
    EXPECT_EQ(w.device.received(), (std::deque<std::string>{"ACK", "TGT:P"}));
    w.device.on_bytes(collector_frame(0x15));
    EXPECT_EQ(w.sent, "\x01"
                      "D0\x02?TGT\x03"
                      "G\x04"s)
        << "the collector's NAK: the last frame again";
    w.sent.clear();
    std::string bad = collector_frame(0x02, "TGT:P");
    // The frame ends with checksum, 0x04, CR, LF, so the fourth byte from the end is the checksum;
    // flipping one bit spoils it and leaves the framing whole.
    bad[bad.size() - 4] ^= 1;
    w.device.on_bytes(bad);
    EXPECT_EQ(w.device.received().back(), "BAD FRAME");
    EXPECT_EQ(w.sent, DeviceFrame('D', 0x15)) << "a bad frame is answered with NAK";
    EXPECT_FALSE(w.device.send(std::string(121, 'x'))) << "longer than the collector takes";
}

TEST(ExtDevice, RoboticGreetingAndNegotiation) {
    Wire w(2);
    hm::ScbrChannel collector(0);
    w.device.on_bytes(collector_frame(0x15));
    EXPECT_EQ(w.sent, DeviceFrame('D', 0x06)) << "the greeting NAK is answered with ACK";
    EXPECT_FALSE(w.device.send("?BAT")) << "nothing goes out before the negotiation";
    w.device.on_bytes(collector_frame(0x02, "0" + collector.Negotiate("00000000000000SN1234121309")));
    EXPECT_TRUE(w.device.keyed());
    w.sent.clear();
    ASSERT_TRUE(w.device.send("?BAT"));
    const std::string frame = w.sent;
    // Cuts off five characters in front (0x01, 'D', the address, STX and the one before the cipher
    // text, which the collector's own frames carry as "0") and three behind (ETX, checksum, 0x04).
    EXPECT_EQ(collector.Decrypt(frame.substr(5, frame.size() - 8)), "@?BAT");
    w.device.on_bytes(collector_frame(0x02, "0" + collector.Encrypt("@_BAT10")));
    EXPECT_EQ(w.device.received(), (std::deque<std::string>{"NAK", "NEGOTIATED", "@_BAT10"}));
}

TEST(ExtDevice, LineScript) {
    Wire w(1);
    std::ostringstream out;
    // The collector answers every frame with ACK and, for "?TGT", with "TGT:P".
    ScriptIo io{[&w](int) {
                    if (w.sent.empty())
                        return;
                    // The query is looked for before sent is cleared; the clearing keeps the next
                    // pump from answering the same frame twice, and comes before on_bytes so that
                    // a reply of the device is kept.
                    const bool query = w.sent.find("?TGT") != std::string::npos;
                    w.sent.clear();
                    w.device.on_bytes(collector_frame(0x06));
                    if (query)
                        w.device.on_bytes(collector_frame(0x02, "TGT:P"));
                },
                out};
    std::istringstream good(
        "# a query\nsend ?TGT\nexpect ACK\nexpect TGT:P\naddress E\nsend $DON\nexpect ACK\n");
    EXPECT_EQ(RunScript(good, w.device, io, 200), 0) << out.str();
    EXPECT_EQ(out.str(), "< ACK\n< TGT:P\n< ACK\n");
    std::istringstream bad("send ?TGT\nexpect TGT:N\n");
    // io holds out by reference, so emptying it leaves just the second run's text for the search
    // below.
    out.str("");
    EXPECT_EQ(RunScript(bad, w.device, io, 100), 1);
    EXPECT_NE(out.str().find("line 2 failed: expect TGT:N"), std::string::npos) << out.str();
    std::istringstream unknown("jump\n");
    EXPECT_EQ(RunScript(unknown, w.device, io, 100), 1);
}

} // namespace
} // namespace extdev
