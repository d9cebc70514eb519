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

TEST(Frames, ChecksumWrapsAtEveryLength) {
    // All 0xFF: the sum of n bytes is -n modulo 256; the lengths cross the 8-byte steps and the
    // 1,024-byte blocks of the sum.
    std::vector<uint8_t> ones(2100, 0xFF);
    for (int n : {1, 7, 8, 9, 15, 16, 17, 255, 256, 257, 1023, 1024, 1025, 1031, 2100})
        EXPECT_EQ(FrameChecksum(ones.data(), n), static_cast<uint8_t>(-n)) << n;
    // Any bytes from any start: the plain sum.
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int start : {0, 1, 5})
        for (int n = 0; n + start <= 300; n += 13) {
            unsigned sum = 0;
            for (int i = 0; i < n; ++i)
                sum += bytes[static_cast<size_t>(start + i)];
            EXPECT_EQ(FrameChecksum(bytes.data() + start, n), static_cast<uint8_t>(sum)) << start << " " << n;
        }
}

TEST(Frames, StxFrameWrittenFromTwoPartsInPlace) {
    std::vector<uint8_t> out(12, 0xEE);
    EXPECT_EQ(WriteStxFrame(out, 0x99, hex("06 03"), hex("D3 00 00")), 11u);
    EXPECT_EQ(out, hex("02 00 99 05 06 03 D3 00 00 7A 03 EE"));
    // Too little room, or more data than one frame holds: nothing written.
    std::vector<uint8_t> short_out(10, 0xEE);
    EXPECT_EQ(WriteStxFrame(short_out, 0x99, hex("06 03"), hex("D3 00 00")), 0u);
    EXPECT_EQ(short_out, std::vector<uint8_t>(10, 0xEE));
    std::vector<uint8_t> big(300);
    EXPECT_EQ(WriteStxFrame(big, 0x99, hex("06 03"), std::vector<uint8_t>(254)), 0u);
    EXPECT_EQ(WriteStxFrame(big, 0x99, hex("06 03"), std::vector<uint8_t>(253)), 261u);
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
