#include "libs/gnsslink/protocol/frames.h"
#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using testkit::hex;

TEST(Frames, StxFrameCarriesTypeLengthAndSum) {
    EXPECT_EQ(BuildStxFrame(0x4A, {}), hex("02 00 4A 00 4A 03"));
    EXPECT_EQ(BuildStxFrame(0x4A, hex("01")), hex("02 00 4A 01 01 4C 03"));
    // The sum wraps modulo 256: 0x32 + 2 + 0xFF + 0xFF = 0x232.
    EXPECT_EQ(BuildStxFrame(0x32, hex("FF FF")), hex("02 00 32 02 FF FF 32 03"));
    EXPECT_TRUE(BuildStxFrame(0x99, std::vector<uint8_t>(256)).empty());
    EXPECT_EQ(BuildStxFrame(0x99, std::vector<uint8_t>(255)).size(), 261u);
}

TEST(Frames, ChecksumOfNothingIsZero) {
    const uint8_t bytes[] = {1, 2};
    EXPECT_EQ(FrameChecksum(bytes, 0), 0);
    EXPECT_EQ(FrameChecksum(bytes, -1), 0);
    EXPECT_EQ(FrameChecksum(bytes, 2), 3);
}

TEST(Frames, DleFrameDoublesDleInData) {
    // Data 10 03 inside the frame is sent as 10 10 03 so that it does not end it.
    EXPECT_EQ(BuildDleFrame(0x8E, hex("7B 10 03")), hex("10 8E 7B 10 10 03 10 03"));
    EXPECT_EQ(BuildDleFrame(0x37, {}), hex("10 37 10 03"));
    // The worst case doubles every byte.
    EXPECT_EQ(BuildDleFrame(0x2C, std::vector<uint8_t>(255, 0x10)).size(), 2u + 510u + 2u);
}

TEST(Frames, UnstuffKeepsFrameEnds) {
    std::vector<uint8_t> frame = hex("10 8E 7B 10 10 03 10 10 10 03");
    frame.resize(UnstuffDleFrame(frame.data(), frame.size()));
    EXPECT_EQ(frame, hex("10 8E 7B 10 03 10 10 03"));
}

} // namespace
} // namespace olza::gnss
