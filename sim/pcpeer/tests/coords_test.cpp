// The computer's side of the coordinate transfers against bytes written out by hand: APA lines
// received and answered by reply lines, the SIMA stream received to its "G99," line, the block
// protocol's frames answered and polled; APA and SIMA lines and block frames sent with scripted
// bad checksums and silence.

#include "sim/pcpeer/block_sender.h"
#include "sim/pcpeer/line_sender.h"
#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/tests/heard_wire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pcpeer::Answer;
using pcpeer::BlockSender;
using pcpeer::Fault;
using pcpeer::LineSender;
using pcpeer::Protocol;
using pcpeer::Receiver;

const std::string kAckLine = "\x06\x2C\x52\x2C\x0D\x0A";
const std::string kNakLine = "\x15\x2C\x21\x2C\x0D\x0A";
// The Z here is the checksum, not an end line: "A,01," sums to 0xFA, masked 0x3A, plus 0x20 is
// 0x5A.
const std::string kOpen = "A,01,Z,\r\n";
// The bytes before the C sum to 1187, which leaves 35 in the low six bits; 35 + 32 = 67, 'C'.
const std::string kPoint = "G,P1,100.0000,200.0000,,C,\r\n";
const std::string kClose = "Z,&,\r\n";

TEST(Coordinates, ApaLinesAreAnsweredByReplyLines) {
    EXPECT_EQ(pcpeer::ReplyLine(0x06), kAckLine);
    EXPECT_EQ(pcpeer::ReplyLine(0x15), kNakLine);
    Wire w;
    Receiver r(Protocol::apa, w.sink());
    // The opening line takes the ok, and the point takes the NAK and then the silence. From its
    // third sending on the script is empty and every answer is ok.
    r.script({Answer::ok, Answer::nak, Answer::silent});
    r.on_bytes(kOpen);
    r.on_bytes(kPoint); // refused
    r.on_bytes(kPoint); // no answer
    EXPECT_FALSE(r.done());
    // Two frames in one chunk must still be answered one by one.
    r.on_bytes(kPoint + kClose);
    // Five frames came but only four replies went out, as the second sending of the point got
    // none.
    EXPECT_EQ(w.heard, kAckLine + kNakLine + kAckLine + kAckLine);
    EXPECT_EQ(r.accepted(), kOpen + kPoint + kClose);
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.failed());

    // The same point with D for its checksum C: a wrong checksum ends the transfer instead of
    // asking for the line again.
    Receiver bad(Protocol::apa, w.sink());
    bad.on_bytes("G,P1,100.0000,200.0000,,D,\r\n");
    EXPECT_TRUE(bad.failed());
}

TEST(Coordinates, TheSimaStreamEndsOnG99) {
    Wire w;
    Receiver r(Protocol::sima, w.sink());
    const std::string lines = "G00,01,Genba1,\r\nA00,\r\nA01,    1,P1,1.0000,2.0000,,\r\nA99,\r\n";
    r.on_bytes(lines);
    EXPECT_FALSE(r.done());
    // The bytes behind the end line in the same chunk must not reach the accepted text.
    r.on_bytes("G99,\r\nafter");
    EXPECT_TRUE(r.done());
    EXPECT_EQ(r.accepted(), lines + "G99,\r\n");
    EXPECT_EQ(w.heard, "") << "SIMA is never answered";

    Receiver bad(Protocol::sima, w.sink());
    // An LF with no CR before it is an error, not a line end.
    bad.on_bytes("A00,\n");
    EXPECT_TRUE(bad.failed());
}

TEST(Coordinates, ApaLinesSentOneAtATime) {
    Wire w;
    LineSender s(Protocol::apa, kOpen + kPoint + kClose, w.sink());
    // Faults go by sending, not by line: the opening line is sent whole, the point's first sending
    // is spoilt, and its resend finds the script empty.
    s.script({Fault::ok, Fault::bad});
    s.start();
    EXPECT_EQ(w.heard, kOpen);
    s.on_bytes(kAckLine);
    EXPECT_EQ(w.heard, kOpen + "G,P1,100.0000,200.0000,,B,\r\n") << "a wrong checksum character";
    // The reply comes in two parts, so the sender has to gather a full line before acting on it.
    s.on_bytes(kNakLine.substr(0, 3));
    s.on_bytes(kNakLine.substr(3));
    EXPECT_EQ(w.heard, kOpen + "G,P1,100.0000,200.0000,,B,\r\n" + kPoint) << "the line again after a NAK";
    s.on_bytes(kAckLine);
    // The first ACK only released the closing line; the sender is done when that line is
    // acknowledged too.
    EXPECT_FALSE(s.done());
    s.on_bytes(kAckLine);
    EXPECT_TRUE(s.done());
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.naks(), 1);
    EXPECT_EQ(w.heard, kOpen + "G,P1,100.0000,200.0000,,B,\r\n" + kPoint + kClose);

    Wire quiet;
    LineSender silent(Protocol::apa, kOpen + kPoint, quiet.sink());
    silent.script({Fault::ok, Fault::silent});
    silent.start();
    silent.on_bytes(kAckLine);
    EXPECT_EQ(quiet.heard, kOpen) << "silence: the point never goes";
    EXPECT_FALSE(silent.done());

    LineSender odd(Protocol::apa, kOpen, quiet.sink());
    odd.start();
    // A reply line that is neither ACK nor NAK fails the transfer rather than causing a resend.
    odd.on_bytes("?\r\n");
    EXPECT_TRUE(odd.failed());
}

TEST(Coordinates, SimaLinesStreamed) {
    Wire w;
    const std::string lines = "G00,01,,\r\nA01,    1,P1,1.0000,2.0000,,\r\nG99,\r\n";
    LineSender s(Protocol::sima, lines, w.sink());
    // With no answers to wait for, start() sends every line and finishes before it returns.
    s.start();
    EXPECT_TRUE(s.done());
    EXPECT_EQ(w.heard, lines);

    Wire cut;
    LineSender silent(Protocol::sima, lines, cut.sink());
    // The third sending is the G99 line, so the stream lacks its end and the sender must not
    // report done.
    silent.script({Fault::ok, Fault::ok, Fault::silent});
    silent.start();
    EXPECT_EQ(cut.heard, "G00,01,,\r\nA01,    1,P1,1.0000,2.0000,,\r\n") << "a stream without its end";
    EXPECT_FALSE(silent.done());
}

const std::string kVer = std::string("\x01VER1\x03\x3E\x04");
const std::string kMain = std::string("\x01MAIN\x03\x45\x04");
const std::string kStart = std::string("\x01"
                                       "A234567890\x03\x3D\x04");
const std::string kEnd = std::string("\x01"
                                     "EOF456789012345678901234567890123456789\x03\x28\x04");
// Point 300 "P1" in 2D: type 29, number 300, name length 10 (the padded name), X 100, Y 200, Z 0; checksum
// 0x37.
const std::string kRecord = std::string("\x01\x1D\x00\x2C\x01\x0AP1        ", 16) +
                            std::string("\0\0\0\0\0\0\x59\x40\0\0\0\0\0\0\x69\x40\0\0\0\0\0\0\0\0", 24) +
                            "\x03\x37\x04";

TEST(Coordinates, BlockFramesAnsweredAndPolled) {
    // The parts are 16 + 24 + 3 bytes. The first two are given their lengths because they hold
    // zero bytes, which would otherwise end the string early. The checksum is at index 41, before
    // the closing 0x04.
    ASSERT_EQ(kRecord.size(), 43u);
    Wire w;
    Receiver r(Protocol::zhy, w.sink());
    r.script({Answer::ok, Answer::ok, Answer::ok, Answer::nak});
    r.on_bytes(kVer + kMain + kStart);
    // ACK alone for the version, then ACK and ENQ for each of the other two.
    EXPECT_EQ(w.heard, "\x06\x06\x05\x06\x05");
    // The record is cut inside its coordinates, so the receiver must hold the part until the rest
    // comes.
    r.on_bytes(kRecord.substr(0, 20));
    r.on_bytes(kRecord.substr(20)); // refused
    r.on_bytes(kRecord + kEnd);
    EXPECT_FALSE(r.done());
    r.on_bytes("\x17");
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.failed());
    // The new bytes are the NAK without a poll, ACK and ENQ for the repeated record, and a bare
    // ACK for the end of points. The closing ETB gets no answer.
    EXPECT_EQ(w.heard, "\x06\x06\x05\x06\x05\x15\x06\x05\x06");
    EXPECT_EQ(r.accepted(), kVer + kMain + kStart + kRecord + kEnd);

    // Three ways to fail after a good version: a record with a wrong checksum, an unknown kind,
    // and a byte that starts no frame. Only the record is 43 bytes long, which is how the loop
    // finds the one to spoil.
    for (std::string bad : {kRecord, std::string("\x01Q"), std::string("x")}) {
        if (bad.size() == 43)
            bad[41] = 0x30;
        Receiver b(Protocol::zhy, w.sink());
        b.on_bytes(kVer + bad);
        EXPECT_TRUE(b.failed()) << bad;
    }
}

TEST(Coordinates, BlockFramesSentOnePerPoll) {
    Wire w;
    BlockSender s(kVer + kMain + kStart + kRecord + kEnd, w.sink());
    ASSERT_TRUE(s.valid());
    // The fourth sending is the record, so its checksum goes out as 0x36 instead of 0x37.
    s.script({Fault::ok, Fault::ok, Fault::ok, Fault::bad});
    s.start();
    EXPECT_EQ(w.heard, kVer);
    s.on_bytes("\x06");
    EXPECT_EQ(w.heard, kVer + kMain) << "the data class goes without a poll";
    // Two ACK and ENQ pairs in one chunk release two frames, the start and the record.
    s.on_bytes("\x06\x05\x06\x05");
    std::string bad = kRecord;
    bad[41] ^= 0x01;
    EXPECT_EQ(w.heard, kVer + kMain + kStart + bad);
    // A NAK alone brings the resend; no poll is needed.
    s.on_bytes("\x15");
    EXPECT_EQ(w.heard, kVer + kMain + kStart + bad + kRecord) << "the frame again after a NAK";
    // The first pair releases the end of points. Its ACK alone doesn't finish the transfer; the
    // poll after it does, and ETB is sent then.
    s.on_bytes("\x06\x05\x06");
    EXPECT_FALSE(s.done());
    s.on_bytes("\x05");
    EXPECT_TRUE(s.done());
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.naks(), 1);
    EXPECT_EQ(w.heard, kVer + kMain + kStart + bad + kRecord + kEnd + "\x17");

    // The version must come first, and no stray byte may follow the last frame.
    EXPECT_FALSE(BlockSender(kMain + kVer, w.sink()).valid());
    EXPECT_FALSE(BlockSender(kVer + kMain + "x", w.sink()).valid());
    Wire quiet;
    BlockSender silent(kVer + kMain, quiet.sink());
    silent.script({Fault::silent});
    silent.start();
    EXPECT_EQ(quiet.heard, "");
    BlockSender odd(kVer + kMain, quiet.sink());
    odd.start();
    odd.on_bytes("\x05");
    EXPECT_TRUE(odd.failed()) << "a poll before the version was acknowledged";
}

} // namespace
