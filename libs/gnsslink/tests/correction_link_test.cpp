#include "libs/gnsslink/engine/correction_link.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/hex_bytes.h"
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

TEST(PassThrough, ModemAndNetworkTexts) {
    EXPECT_EQ(PassThroughData(1, 3, 0, "ATDT0123\r\n"), hex("01 03 00 00 41 54 44 54 30 31 32 33 0D 0A"));
    EXPECT_EQ(PassThroughData(1, 3, 4, std::string(300, 'x')).size(), 254u);
}

} // namespace
} // namespace olza::gnss
