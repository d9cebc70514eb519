// Frames of the link: the collector's bytes against bytes written out by hand, and the rules of
// reception.

#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/tests/link_fixture.h"

namespace olza::tstab::extlink::test {
namespace {

using namespace std::string_literals;

// How many short frames of this kind the bytes hold.
int short_frames(const std::string& bytes, char kind) {
    int n = 0;
    // The kind stands three bytes after SOH, behind the two address characters. The size test
    // keeps a frame cut off at the end from being read past the string.
    for (size_t at = bytes.find(kSoh); at != std::string::npos; at = bytes.find(kSoh, at + 1))
        n += at + 3 < bytes.size() && bytes[at + 3] == kind;
    return n;
}

// The check byte in the expected frames is the low six bits of the sum of the bytes after SOH,
// plus 0x20: 0x54 + 0x43 + 0x06 = 0x9D, low six bits 0x1D, hence 0x3D. sent() returns the bytes
// written since the call before it, so the second frame is compared alone.
TEST_F(LinkTest, CollectorFramesByteForByte) {
    EXPECT_EQ(SendFrameText(tab, "\x06", false), 0);
    EXPECT_EQ(sent(), "\x01\x54\x43\x06\x3D\x04\x0D\x0A"s);
    SendFrameText(tab, "\x15", false);
    EXPECT_EQ(sent(), "\x01\x54\x43\x15\x4C\x04\x0D\x0A"s);
    EXPECT_EQ(SendFrameText(tab, "", false), -1);
    EXPECT_EQ(sent(), "");

    // "?LPT" from address 'C' in the first protocol: the ACK frame, then LPT:1 with checksum 'W'.
    tab.m_protocol = 1;
    ts->laser = 1;
    feed(device_frame(kStx, "?LPT", 'C'));
    EXPECT_EQ(sent(), "\x01\x54\x43\x06\x3D\x04\x0D\x0A"
                      "\x01TC\x02LPT:1\x03W\x04\r\n"s);
    EXPECT_EQ(tab.reply, "LPT:1");
}

TEST_F(LinkTest, ReceptionRules) {
    tab.m_protocol = 1;
    const std::string query = device_frame(kStx, "?TGT");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        int acks, naks, replies;
    };
    // Some literals are split after \x01 or \x03 because the hex escape would swallow the 'D' or
    // 'a' that follows. The two length cases lie either side of the limit: with EOT as the 128th
    // byte the frame is dropped without even a NAK.
    const Case cases[] = {
        {"junk before SOH", {"xy\x04z" + query}, 1, 0, 1},
        {"a second SOH restarts",
         {"\x01"
          "Dx\x02?BA" +
          query},
         1,
         0,
         1},
        {"split frame", {query.substr(0, 5), query.substr(5)}, 1, 0, 1},
        {"127 bytes", {device_frame(kStx, "?TGT" + std::string(116, ' '))}, 1, 0, 1},
        {"EOT as 128th byte", {device_frame(kStx, "?TGT" + std::string(117, ' ')) + "zz"}, 0, 0, 0},
        {"bad checksum", {query.substr(0, query.size() - 2) + "!\x04"}, 0, 1, 0},
        {"three bytes",
         {"\x01"
          "D\x04"},
         0,
         0,
         0},
        {"short STX frame",
         {"\x01"
          "Dx\x02\x03"
          "a\x04"},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        // Four bytes stand before the text and three after it, so 120 characters of text make 127;
        // both length cases depend on that sum.
        ASSERT_EQ(device_frame(kStx, "?TGT" + std::string(116, ' ')).size(), 127u);
        for (const std::string& chunk : c.chunks)
            feed(chunk);
        const std::string out = sent();
        EXPECT_EQ(short_frames(out, kAck), c.acks) << c.name;
        EXPECT_EQ(short_frames(out, kNak), c.naks) << c.name;
        EXPECT_EQ(short_frames(out, kStx), c.replies) << c.name;
        tab.receive.clear();
    }
}

TEST_F(LinkTest, DeviceNakResendsTheLastReply) {
    for (int protocol : {0, 1}) {
        tab.m_protocol = protocol;
        tab.reply = "TGT:P";
        feed(device_frame(kNak, {}, 'E'));
        // The resent frame carries the address the NAK came from, 'E', and its checksum covers the
        // bytes from 'T' through ETX.
        EXPECT_EQ(sent(),
                  "\x01TE\x02TGT:P\x03" + std::string(1, FrameChecksum("TE\x02TGT:P\x03", 0)) + "\x04\r\n")
            << protocol;
    }
    // The ACK frame of the first protocol leaves the reply to resend as it was.
    feed(device_frame(kStx, "!TGTP"));
    sent();
    feed(device_frame(kNak));
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"TGT:P"});
}

TEST_F(LinkTest, ChecksumErrorsByProtocol) {
    const std::string bad = device_frame(kStx, "#J").substr(0, 7) + "!\x04";
    feed(bad);
    EXPECT_EQ(tab.checksum_errors, 1);
    EXPECT_EQ(sent(), "") << "plain mode: a box, no answer";

    tab.m_protocol = 2;
    feed(bad);
    EXPECT_EQ(sent(), "") << "robotic, not keyed: nothing";
    key_device();
    // The first five bytes keep the frame's head and the '0' that goes ahead of the cipher; that
    // '0' is the character the last check speaks of.
    feed(device_frame(kStx, "0" + device.Encrypt("@?BAT")).substr(0, 5) + "\x03!\x04");
    const std::vector<std::string> texts = sent_texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(device.Decrypt(texts[0]), "@_ERR0010") << "the rejected frame's fifth character";
}

TEST_F(LinkTest, RoboticFramesNeedTheKeyedChannel) {
    tab.m_protocol = 2;
    // An end without keys cannot encrypt, so the device is keyed against a channel other than the
    // tab's. Its frame is well formed and still gets no answer.
    hm::ScbrChannel other_local(0);
    device.Decrypt(other_local.Negotiate("0000000000000000SN12345"));
    feed(device_frame(kStx, "0" + device.Encrypt("@?BAT")));
    EXPECT_EQ(sent(), "") << "the tab's channel is not keyed";

    key_device();
    ts->battery = 4;
    EXPECT_EQ(robo("@?BAT"), std::vector<std::string>{"@_BAT04"});
    // A changed character: a beep, no answer; a replayed frame likewise.
    const std::string frame = device_frame(kStx, "0" + device.Encrypt("@$REV"));
    std::string changed = frame;
    changed[6] = changed[6] == '!' ? '"' : '!';
    // The four head bytes and three tail bytes come off and device_frame() puts new ones on, so
    // the frame checksum is right again and the change is left for the channel to find.
    feed(device_frame(kStx, std::string_view(changed).substr(4, changed.size() - 7)));
    feed(frame);
    feed(frame);
    EXPECT_EQ(sent(), "");
    // The device's NAK: the last reply again, under a new counter.
    feed(device_frame(kNak));
    const std::vector<std::string> again = sent_texts();
    ASSERT_EQ(again.size(), 1u);
    // Decrypt refuses a counter it has already taken, so this passes because the reply was
    // encrypted anew, not sent again as stored bytes.
    EXPECT_EQ(device.Decrypt(again[0]), "@_BAT04");
}

TEST_F(LinkTest, WithoutAProviderTheRoboticProtocolGoesUnanswered) {
    EXPECT_EQ(MakeChannel([] { return HCRYPTPROV{0}; }), nullptr);
    tab.link_channel.reset();
    tab.m_protocol = 2;
    feed(device_frame(kAck));
    feed(device_frame(kStx, "0" + hm::BuildCounterTail(hm::Bytes(6, 0x41), 1, hm::kKindData)));
    ReportStatus(tab, 1);
    EXPECT_EQ(sent(), "");
}

TEST_F(LinkTest, OverlongDecryptedCommandIsDropped) {
    key_device();
    // Zeros pack four to a nibble: a short frame that decrypts to more than the buffer holds.
    const std::string frame = device_frame(kStx, "0" + device.Encrypt("@!MSG" + std::string(200, '0')));
    // 200 zeros take 50 nibbles, or 25 bytes, so the frame stays within the 127 bytes that
    // reception allows and it is the decrypted length that stops the command.
    ASSERT_LE(frame.size(), 127u);
    feed(frame);
    EXPECT_TRUE(tab.calls.empty());
    feed(device_frame(kStx, "0" + device.Encrypt("@!MSG" + std::string(20, '0'))));
    EXPECT_EQ(tab.calls, std::vector<std::string>{"name " + std::string(20, '0')});
}

} // namespace
} // namespace olza::tstab::extlink::test
