/*
 * Drives the receiver protocol's send and read steps against a fake port and a fake host, with a
 * clock the tests move by hand. A test sends a request, lets bytes arrive at the port and runs a
 * read step, whose result says whether the answer is complete, still awaited, malformed, refused
 * or timed out. Completed frames, texts and lines reach the overridden hooks, which record them
 * for comparison. A send also resets the reader, so most tests begin with one.
 */
#include "libs/gnsslink/protocol/frames.h"
#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace olza::gnss {
namespace {

using testkit::hex;

class RecordingProtocol : public ReceiverProtocol {
public:
    using ReceiverProtocol::ReceiverProtocol;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<std::u16string> texts;
    std::vector<std::string> lines;

protected:
    // The frame is copied, so that later reads cannot change what a test compares.
    void OnPacket(int) override { packets.emplace_back(frame().begin(), frame().end()); }
    void OnDlePacket(int) override { packets.emplace_back(frame().begin(), frame().end()); }
    int OnTextReply(int step, const std::u16string& text) override {
        texts.push_back(text);
        // The base class still decides the step's result; only the text is noted on the way.
        return ReceiverProtocol::OnTextReply(step, text);
    }
    int OnGsvLine(int, const std::string& line) override {
        lines.push_back(line);
        return 0;
    }
};

class ReceiverProtocolTest : public ::testing::Test {
protected:
    // With the clock set by hand, the time-out tests can stand exactly on a limit and then one
    // millisecond past it.
    void SetUp() override { clock_set_manual(true); }
    void TearDown() override { clock_reset_for_tests(); }

    test::FakePort port;
    test::FakeHost host;
    // Declared after port and host because members are built in that order and link is constructed
    // from both.
    RecordingProtocol link{port, host};
};

TEST_F(ReceiverProtocolTest, SendResetsReaderAndFailsOnShortWrite) {
    EXPECT_EQ(link.SendStx(13, 0x4A, {}), kStepDone);
    ASSERT_EQ(port.writes.size(), 1u);
    // The checksum before the closing 03 is the sum of the bytes after the 02: 00 + 4A + 00 = 4A.
    EXPECT_EQ(port.writes[0], hex("02 00 4A 00 4A 03"));
    EXPECT_EQ(link.SendDleSub(28, 0x8E, 0x7B), kStepDone);
    EXPECT_EQ(port.writes[1], hex("10 8E 7B 00 7B 10 03"));
    port.fail_writes = true;
    EXPECT_EQ(link.SendStx(13, 0x4A, {}), kStepMalformed);
}

TEST_F(ReceiverProtocolTest, StxAnswerAcrossRuns) {
    link.SendStx(13, 0x4A, {});
    std::vector<uint8_t> answer = BuildStxFrame(0x4B, hex("01 02 03"));
    // The first four bytes end with the length, so the first run stops before any data and the
    // reader must keep its place until the next one.
    port.arrive(std::vector<uint8_t>(answer.begin(), answer.begin() + 4));
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepWaiting);
    // While waiting, the step posts its own number to the host, which is how it gets run again.
    EXPECT_EQ(host.messages.back(), std::make_pair(int{kFrontPriority}, 14));
    port.arrive(std::vector<uint8_t>(answer.begin() + 4, answer.end()));
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepDone);
    ASSERT_EQ(link.packets.size(), 1u);
    EXPECT_EQ(link.packets[0], answer);
}

TEST_F(ReceiverProtocolTest, BadStxFramesAreMalformed) {
    std::vector<uint8_t> bad = BuildStxFrame(0x4B, hex("01"));
    // With one data byte the frame is 02, 00, type, length, data, checksum, 03, which puts the
    // checksum at index 5.
    bad[5] ^= 1; // checksum
    struct Case {
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {bad, kStepMalformed},
        {BuildStxFrame(0x4C, {}), kStepMalformed}, // another type
        {hex("06"), kStepMalformed},               // ACK where a frame should start
        {hex("41"), kStepMalformed},
    };
    for (const Case& c : cases) {
        link.SendStx(13, 0x4A, {});
        // A refused frame may leave bytes unread at the port, and they must not run into the next
        // case.
        port.incoming.clear();
        port.arrive(c.bytes);
        EXPECT_EQ(link.ReadStx(14, 0x4B), c.result);
    }
    EXPECT_TRUE(link.packets.empty());
    link.SendStx(13, 0x4A, {});
    port.arrive(hex("15"));
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepNak);
    ASSERT_EQ(host.errors.size(), 1u);
    // The number in the message is the reading step in hexadecimal: 14 is 0E.
    EXPECT_EQ(host.errors[0], u"通信エラー [0E]");
}

TEST_F(ReceiverProtocolTest, StreamSkipsAckAndReadsFramesOneByOne) {
    link.SendStx(75, 0x4A, {});
    // The stream reader passes over an ACK and goes on waiting, where ReadStx calls the same byte
    // malformed.
    port.arrive(hex("06"));
    EXPECT_EQ(link.ReadStxStream(76, 0x4B, 10), kStepWaiting);
    std::vector<uint8_t> f1 = BuildStxFrame(0x4B, hex("01"));
    std::vector<uint8_t> f2 = BuildStxFrame(0x4B, hex("02"));
    port.arrive(f1);
    port.arrive(f2);
    // Both frames already wait at the port, yet one call delivers one frame; the second must stay
    // intact for the next call, with no send between.
    EXPECT_EQ(link.ReadStxStream(76, 0x4B, 10), kStepDone);
    EXPECT_EQ(link.ReadStxStream(76, 0x4B, 10), kStepDone);
    EXPECT_EQ(link.packets, (std::vector<std::vector<uint8_t>>{f1, f2}));
}

TEST_F(ReceiverProtocolTest, TimeOutAfterThreeSecondsWithoutBytes) {
    link.SendStx(13, 0x4A, {});
    // The limit itself still counts as waiting: 3000 ms is in time, 3001 ms is not.
    clock_advance(3000);
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepWaiting);
    clock_advance(1);
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepTimeout);
    // Bytes that arrived are read before the time is looked at.
    link.SendStx(13, 0x4A, {});
    clock_advance(5000);
    port.arrive(BuildStxFrame(0x4B, {}));
    EXPECT_EQ(link.ReadStx(14, 0x4B), kStepDone);
}

TEST_F(ReceiverProtocolTest, StreamAsksBeforeGivingUp) {
    link.SendStx(75, 0x4A, {});
    // One millisecond past a limit of 10 seconds. The host is then asked: a yes keeps the step
    // waiting, a no ends it with a time-out.
    clock_advance(10001);
    host.answer_yes = true;
    EXPECT_EQ(link.ReadStxStream(76, 0x4B, 10), kStepWaiting);
    EXPECT_EQ(host.asked, 1);
    clock_advance(10001);
    host.answer_yes = false;
    EXPECT_EQ(link.ReadStxStream(76, 0x4B, 10), kStepTimeout);
}

TEST_F(ReceiverProtocolTest, DleFrameWithDoubledDleIsNotEndedEarly) {
    link.SendDleSub(28, 0x8E, 0x7B);
    // Noise, a frame of another id, then the awaited one whose data hold 10 03.
    port.arrive(hex("55 AA 10 41 01 10 03 10 8F 7B 10 10 03 10 03"));
    EXPECT_EQ(link.ReadDle(29, 0x8F, 0x7B), kStepDone);
    ASSERT_EQ(link.packets.size(), 1u);
    EXPECT_EQ(link.packets[0], hex("10 8F 7B 10 03 10 03"));
}

TEST_F(ReceiverProtocolTest, DleSubIdMustMatch) {
    link.SendDleSub(28, 0x8E, 0x7B);
    port.arrive(hex("10 8F 7C 00 10 03"));
    // A frame with the right id but sub-id 7C is passed over and the wait goes on; it is not
    // treated as malformed.
    EXPECT_EQ(link.ReadDle(29, 0x8F, 0x7B), kStepWaiting);
    port.arrive(hex("10 8F 7B 00 10 03"));
    EXPECT_EQ(link.ReadDle(29, 0x8F, 0x7B), kStepDone);
}

TEST_F(ReceiverProtocolTest, TextReplyWithoutLineEnds) {
    link.SendRaw(162, hex("41 54 0D 0A"));
    port.arrive(std::string_view("\r\n"));
    // A bare line end makes no reply, so the step waits on for a line with text in it.
    EXPECT_EQ(link.ReadTextReply(163, 30), kStepWaiting);
    EXPECT_TRUE(link.texts.empty());
    port.arrive(std::string_view("OK\r\n"));
    EXPECT_EQ(link.ReadTextReply(163, 30), kStepDone);
    EXPECT_EQ(link.texts, std::vector<std::u16string>{u"OK"});
}

TEST_F(ReceiverProtocolTest, OverlongNmeaLineIsThrownAway) {
    port.arrive(std::string(300, 'x'));
    port.arrive(std::string_view("$GPGGA,1*00\r\n"));
    // Throwing away the long text may take more than one run, so the loop goes on until a line is
    // delivered, five runs at most.
    for (int run = 0; run < 5 && link.lines.empty(); ++run)
        link.ReadNmeaLine(244);
    ASSERT_EQ(link.lines.size(), 1u);
    EXPECT_EQ(link.lines[0], "$GPGGA,1*00");
    EXPECT_EQ(host.messages.back(), std::make_pair(int{kAppendMain}, 244));
}

TEST_F(ReceiverProtocolTest, AFrameAfterAnyOtherReadWithoutASendStartsAfresh) {
    // Whatever another reader left behind (a long text, a DLE frame, an NMEA line, a whole or a
    // refused frame), the longest frame read next fits the buffer and comes whole.
    const std::vector<uint8_t> longest = BuildStxFrame(0x4B, std::vector<uint8_t>(255, 0x20));
    std::vector<uint8_t> bad = BuildStxFrame(0x4B, hex("01"));
    bad[5] ^= 1;
    struct Case {
        const char* what;
        std::vector<uint8_t> before;
        std::function<void()> read;
    } cases[] = {
        {"text", std::vector<uint8_t>(300, 'A'), [&] { link.ReadTextReply(163, 30); }},
        {"dle", hex("10 8E 7B 00 7B 10 03"), [&] { link.ReadDle(29, 0x8E, 0x7B); }},
        {"nmea", std::vector<uint8_t>(200, '$'), [&] { link.ReadNmeaLine(244); }},
        {"frame", longest, [&] { link.ReadStx(14, 0x4B); }},
        {"stream", longest, [&] { link.ReadStxStream(224, 0x4B, 30); }},
        {"bad frame", bad, [&] { link.ReadStx(14, 0x4B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.SendStx(13, 0x4A, {});
        port.incoming.clear();
        port.arrive(c.before);
        // The results are ignored, since only what these runs leave in the reader matters; several
        // runs let a reader get through long input.
        for (int run = 0; run < 3; ++run)
            c.read();
        // Unread bytes and packets from the earlier reader are dropped, but no send follows, so
        // ReadStx itself has to start afresh.
        port.incoming.clear();
        link.packets.clear();
        port.arrive(longest);
        EXPECT_EQ(link.ReadStx(16, 0x4B), kStepDone);
        ASSERT_EQ(link.packets.size(), 1u);
        EXPECT_EQ(link.packets[0], longest);
    }
}

} // namespace
} // namespace olza::gnss
