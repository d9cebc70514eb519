// The receiving computer against bytes written out by hand.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/tests/heard_wire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pcpeer::Answer;
using pcpeer::Protocol;
using pcpeer::Receiver;

// "L1" CR "/EOF" CR and 1016 blanks: 0x4C + 0x31 + 0x0D + 0x2F + 0x45 + 0x4F + 0x46 + 0x0D
// + 1016 x 0x20 = 416 + 32512 = 32928; & 0x3F = 0x20; + 0x20 = 0x40 '@'.
std::string Block() {
    // A 0x01, 1024 characters of data (8 of text and 1016 blanks) and the check character make
    // 1026 bytes; the 0x01 is not in the sum.
    return "\x01"
           "L1\r/EOF\r" +
           std::string(1016, ' ') + "@";
}

// In each `heard`, the first 0x15 answers poll_start(), the next byte the block and the last one
// the 0x04. The script replaces answers in order, and 0x06 follows once it runs out. In the last
// case the silent answer falls on the 0x04, so the text is accepted but done() stays false.
TEST(Receiver, Blocks) {
    struct Case {
        const char* what;
        std::deque<Answer> script;
        std::string heard;
        std::string accepted;
        bool done;
    } cases[] = {
        {"accepted", {}, "\x15\x06\x06", "L1\r\n/EOF\r\n", true},
        {"refused block", {Answer::nak}, "\x15\x15\x06", "", true},
        {"wrong answer", {Answer::wrong}, "\x15?\x06", "", true},
        {"silence at the end", {Answer::ok, Answer::silent}, "\x15\x06", "L1\r\n/EOF\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wire w;
        Receiver r(Protocol::block, w.sink());
        r.script(c.script);
        r.poll_start();
        r.on_bytes("\x06");
        r.poll_start(); // started: no more NAKs
        r.on_bytes(Block());
        r.on_bytes("\x04");
        EXPECT_EQ(w.heard, c.heard);
        EXPECT_EQ(r.accepted(), c.accepted);
        EXPECT_EQ(r.done(), c.done);
        EXPECT_FALSE(r.failed());
    }
    // Damage is reported, not accepted.
    for (const std::string& bad : {std::string("\x01"
                                               "L1\r/EOF\r") +
                                       std::string(1016, ' ') + "A",
                                   std::string("\x01"
                                               "L1\r/EOF\rx") +
                                       std::string(1015, ' ') + "X",
                                   std::string("X")}) {
        // The first block has the wrong check character. The second has a correct one (the x adds
        // 0x58, giving 33016; & 0x3F = 0x38; + 0x20 = 'X') but text after /EOF where blanks
        // belong. The third does not begin with 0x01.
        Wire w;
        Receiver r(Protocol::block, w.sink());
        r.on_bytes("\x06" + bad);
        EXPECT_TRUE(r.failed());
        EXPECT_TRUE(r.accepted().empty());
    }
}

TEST(Receiver, Lines) {
    Wire w;
    Receiver r(Protocol::line, w.sink());
    r.script({Answer::nak, Answer::ok, Answer::wrong});
    // The check character comes from the same sum as in a block, taken over all that stands before
    // it: 3260 & 0x3F = 0x3C, + 0x20 = 0x5C. A change to the text normally needs a new one.
    const std::string start = "A,02,Morvane Field Computer Sysytem,,\x5C,\r\n";
    r.on_bytes(start);      // refused
    r.on_bytes(start);      // accepted
    r.on_bytes("L1],\r\n"); // wrong answer
    // Two lines in one call get an answer each. The script has run out by now, so both are
    // acknowledged.
    r.on_bytes("L1],\r\nZ,&,\r\n");
    EXPECT_EQ(w.heard, "\x15\r\n\x06\r\n?\r\n\x06\r\n\x06\r\n");
    EXPECT_EQ(r.accepted(), start + "L1],\r\nZ,&,\r\n");
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.failed());

    Receiver bad(Protocol::line, w.sink());
    // "L1" sums to 0x7D, which gives ']', so 'X' is a damaged line.
    bad.on_bytes("L1X,\r\n");
    EXPECT_TRUE(bad.failed());
}

} // namespace
