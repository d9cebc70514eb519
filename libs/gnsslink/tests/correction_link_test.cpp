#include "libs/gnsslink/engine/correction_link.h"
#include "libs/gnsslink/protocol/frames.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/hex_bytes.h"
#include "platform/testkit/shared_data.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using testkit::hex;

class CorrectionLinkTest : public ::testing::Test {
protected:
    void SetUp() override { clock_set_manual(true); }
    void TearDown() override { clock_reset_for_tests(); }
    test::FakePort port;
    test::FakeHost host;
    ReceiverProtocol protocol{port, host};
    CorrectionLink link{protocol, host};
};

TEST_F(CorrectionLinkTest, Rtcm3FrameGoesInAPacketWithItsPrefix) {
    link.reset(true);
    std::vector<uint8_t> frame = test::rtcm3_frame({0x3E, 0xD0, 0x00});
    ASSERT_EQ(frame, hex("D3 00 03 3E D0 00 7A 79 FE"));
    EXPECT_EQ(link.relay(79, frame, 0x20), 0);
    ASSERT_EQ(port.writes.size(), 1u);
    // STX, status 0, type 0x99, length 11, 06 03 and the frame, the sum, ETX.
    EXPECT_EQ(port.writes[0], hex("02 00 99 0B 06 03 D3 00 03 3E D0 00 7A 79 FE 82 03"));
}

TEST_F(CorrectionLinkTest, ReceiverWithoutRtcm3) {
    link.reset(true);
    EXPECT_EQ(link.relay(79, test::rtcm3_frame({1, 2, 3}), 0x00), kStepNotServed);
    EXPECT_TRUE(port.writes.empty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], kNoRtcm3Message);
}

TEST_F(CorrectionLinkTest, OversizeFramesAreToldOncePerConnection) {
    link.reset(true);
    std::vector<uint8_t> big = test::rtcm3_frame(std::vector<uint8_t>(300, 0x41));
    link.relay(79, big, 0x20);
    link.relay(79, big, 0x20);
    EXPECT_EQ(link.oversize_frames(), 2u);
    EXPECT_EQ(link.take_oversize_notice(), u"長い補正データを転送できません(2件)");
    link.relay(79, big, 0x20);
    EXPECT_EQ(link.take_oversize_notice(), u"");
    EXPECT_TRUE(port.writes.empty());
    link.reset(true);
    EXPECT_EQ(link.take_oversize_notice(), u"");
    link.relay(79, big, 0x20);
    EXPECT_EQ(link.take_oversize_notice(), u"長い補正データを転送できません(1件)");
}

// Twenty frames of 13 to 241 bytes, the stream taken whole or in pieces of 7 or 100 bytes: the
// port gets every packet whole and in order, none over the bound; taken whole, the 2,670 bytes
// of packets go in at most four writes.
TEST_F(CorrectionLinkTest, FramesGoInBatchedWritesWholeAndInOrder) {
    std::vector<uint8_t> stream, packets;
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> frame =
            test::rtcm3_frame(std::vector<uint8_t>(static_cast<size_t>(7 + 12 * i), 0x40));
        stream.insert(stream.end(), frame.begin(), frame.end());
        frame.insert(frame.begin(), {0x06, 0x03});
        std::vector<uint8_t> packet = BuildStxFrame(kRtcm3PacketType, frame);
        packets.insert(packets.end(), packet.begin(), packet.end());
    }
    for (size_t piece : {stream.size(), size_t{7}, size_t{100}}) {
        SCOPED_TRACE(piece);
        port.writes.clear();
        link.reset(true);
        for (size_t at = 0; at < stream.size(); at += piece)
            ASSERT_EQ(
                link.relay(79, std::span(stream).subspan(at, std::min(piece, stream.size() - at)), 0x20), 0);
        std::vector<uint8_t> written;
        for (const std::vector<uint8_t>& w : port.writes) {
            EXPECT_LE(w.size(), kRelayWriteBytes);
            // Whole packets only: each length byte leads to the next packet or the write's end.
            size_t at = 0;
            while (at < w.size())
                at += w[at + 3] + 6u;
            EXPECT_EQ(at, w.size());
            written.insert(written.end(), w.begin(), w.end());
        }
        EXPECT_EQ(written, packets);
        if (piece == stream.size()) {
            EXPECT_LE(port.writes.size(), 4u);
        }
    }
    port.fail_writes = true;
    EXPECT_EQ(link.relay(79, stream, 0x20), kStepMalformed);
}

// The MSM7 recording taken in pieces of several sizes: the writes (their count, and a hash of each
// write's length and bytes in order) are those the link gave before its packets were built in
// place, and 514 frames too long for the receiver are counted.
TEST_F(CorrectionLinkTest, RecordedStreamGoesOutInTheSameWrites) {
    OLZA_SHARED_DATA_OR_SKIP(data, "gnss/GMSD7_20121014.rtcm3");
    struct Case {
        size_t piece, writes;
        uint64_t hash;
    } cases[] = {{7, 629, 0x45597942E67DA59Bull},
                 {1024, 256, 0x0B775CB72F26128Aull},
                 {65536, 105, 0x76EFE707E79EEA3Bull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        port.writes.clear();
        link.reset(true);
        for (size_t at = 0; at < data.size(); at += c.piece)
            ASSERT_EQ(link.relay(79, std::span(data).subspan(at, std::min(c.piece, data.size() - at)), 0x20),
                      0);
        // FNV-1a over each write's length (2 bytes, high first) and its bytes.
        uint64_t hash = 14695981039346656037ull;
        auto add = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
        size_t bytes = 0;
        for (const std::vector<uint8_t>& w : port.writes) {
            EXPECT_LE(w.size(), kRelayWriteBytes);
            bytes += w.size();
            add(static_cast<uint8_t>(w.size() >> 8));
            add(static_cast<uint8_t>(w.size()));
            for (uint8_t byte : w)
                add(byte);
        }
        EXPECT_EQ(port.writes.size(), c.writes);
        EXPECT_EQ(bytes, 93091u);
        EXPECT_EQ(hash, c.hash);
        EXPECT_EQ(link.oversize_frames(), 514u);
    }
}

TEST(PassThrough, ModemAndNetworkTexts) {
    EXPECT_EQ(PassThroughData(1, 3, 0, "ATDT0123\r\n"), hex("01 03 00 00 41 54 44 54 30 31 32 33 0D 0A"));
    EXPECT_EQ(PassThroughData(1, 3, 4, std::string(300, 'x')).size(), 254u);
}

} // namespace
} // namespace olza::gnss
