/*
 * Checks the frame layout in both directions against literal bytes. One test expects the writers
 * to produce the two hex strings, another feeds the same strings to FrameReader, so a mistake
 * shared by writer and reader still shows. The other tests use malformed input and values at the
 * limits.
 */
#include "protocols/tstcp/tcp_frame.h"

#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using olza::testkit::hex;

namespace {

// Length 13 = type 1 + node 4 + name 3 + count 1 + two interfaces 4.
const char* const kHelloBytes = "0D 00 00 00  01  03 54 53 31  02 41 42  02 01 00 03 02";
// Length 7 = type 1 + interfaces 4 + message 2; 0x0102 travels as 02 01.
const char* const kMessageBytes = "07 00 00 00  02  02 01  04 03  AA BB";

std::vector<tstcp::Frame> read_all(tstcp::FrameReader& reader) {
    std::vector<tstcp::Frame> frames;
    tstcp::Frame frame;
    // Ends both when bytes are lacking and when the stream is broken; broken() tells which.
    while (reader.next(frame))
        frames.push_back(frame);
    return frames;
}

} // namespace

TEST(TcpFrame, WritersLayOutTheDocumentedBytes) {
    EXPECT_EQ(tstcp::hello_frame({"TS1", "AB", {1, 0x0203}}), hex(kHelloBytes));
    const std::vector<uint8_t> message = hex("AA BB");
    EXPECT_EQ(tstcp::message_frame(0x0102, 0x0304, message.data(), message.size()), hex(kMessageBytes));
}

TEST(TcpFrame, ReaderCutsFramesFedAByteAtATime) {
    std::vector<uint8_t> stream = hex(kHelloBytes);
    const std::vector<uint8_t> message = hex(kMessageBytes);
    stream.insert(stream.end(), message.begin(), message.end());

    tstcp::FrameReader reader;
    std::vector<tstcp::Frame> frames;
    for (uint8_t b : stream) {
        // One byte per feed splits the length as well as the payload, so next must return false on
        // each partial frame and keep what it holds.
        reader.feed(&b, 1);
        for (tstcp::Frame& f : read_all(reader))
            frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(reader.broken());

    tstcp::Hello hello;
    ASSERT_TRUE(tstcp::read_hello(frames[0], hello));
    EXPECT_EQ(hello.node, "TS1");
    EXPECT_EQ(hello.name, "AB");
    EXPECT_EQ(hello.interfaces, (std::vector<int>{1, 0x0203}));

    int destination = 0, source = 0;
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    ASSERT_TRUE(tstcp::read_message(frames[1], destination, source, bytes, count));
    EXPECT_EQ(destination, 0x0102);
    EXPECT_EQ(source, 0x0304);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), hex("AA BB"));
}

TEST(TcpFrame, LengthOutsideTheLimitBreaksTheStreamForGood) {
    struct Case {
        const char* name;
        const char* bytes;
        bool broken;
    } cases[] = {
        {"empty frame", "00 00 00 00 01", true},
        {"one byte over 1 MiB", "01 00 10 00 01", true},
        {"exactly 1 MiB waits for its bytes", "00 00 10 00 01", false},
    };
    // Little-endian 01 00 10 00 is 0x100001 = 1048577, one more than kMaxFrameBytes; 00 00 10 00
    // is 1048576, which is allowed and merely incomplete.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tstcp::FrameReader reader;
        const std::vector<uint8_t> head = hex(c.bytes);
        reader.feed(head.data(), head.size());
        EXPECT_TRUE(read_all(reader).empty());
        EXPECT_EQ(reader.broken(), c.broken);
        // A broken stream stays broken: a good frame after it is not read.
        const std::vector<uint8_t> good = hex(kMessageBytes);
        reader.feed(good.data(), good.size());
        // In the unbroken case the good frame's bytes count as payload of the pending one, so
        // nothing is expected of them.
        if (c.broken) {
            EXPECT_TRUE(read_all(reader).empty());
        }
    }
}

TEST(TcpFrame, ReadersRefuseFramesNotLaidOutAsDocumented) {
    struct Case {
        const char* name;
        uint8_t type;
        const char* payload;
    } hellos[] = {
        {"message type", 2, "03 54 53 31 02 41 42 00"},
        {"node runs past the end", 1, "05 54 53 31"},
        {"no interface count", 1, "01 54 01 41"},
        {"fewer interfaces than counted", 1, "01 54 01 41 02 01 00"},
        {"bytes after the interfaces", 1, "01 54 01 41 01 01 00 FF"},
    };
    // The first payload is a well-formed hello without interfaces, refused for its type alone. In
    // the fourth, the count 2 needs 5 + 4 = 9 bytes and only 7 are there; in the last, 5 + 2 = 7
    // of 8 are used.
    for (const Case& c : hellos) {
        SCOPED_TRACE(c.name);
        tstcp::Hello hello;
        EXPECT_FALSE(tstcp::read_hello({c.type, hex(c.payload)}, hello));
    }
    const Case messages[] = {
        {"hello type", 1, "02 01 04 03 AA"},
        {"interfaces cut short", 2, "02 01 04"},
    };
    for (const Case& c : messages) {
        SCOPED_TRACE(c.name);
        int destination = 0, source = 0;
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        EXPECT_FALSE(tstcp::read_message({c.type, hex(c.payload)}, destination, source, bytes, count));
    }
    int destination = 0, source = 0;
    const uint8_t* bytes = nullptr;
    // Four bytes are the two interfaces and an empty message, which is allowed; starting at 1
    // shows that the 0 was really written.
    size_t count = 1;
    EXPECT_TRUE(tstcp::read_message({2, hex("02 01 04 03")}, destination, source, bytes, count));
    EXPECT_EQ(count, 0u);
}

TEST(TcpFrame, AddressIsANumericIpv4HostAndAPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1:7001", true, "127.0.0.1", 7001},
        {"127.0.0.1:0", true, "127.0.0.1", 0},
        {"10.1.2.3:65535", true, "10.1.2.3", 65535},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},
        {"127.0.0.1:70x", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1", false, "", 0},
        {":7001", false, "", 0},
        {"localhost:7001", false, "", 0},
        {"", false, "", 0},
    };
    // Port 0 is accepted; host names are not, because inet_pton reads only dotted addresses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host;
        // A value that no case expects, so the port 0 case proves that port was set.
        uint16_t port = 1;
        ASSERT_EQ(tstcp::split_address(c.text, host, port), c.ok);
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}
