// The two blocks of the coordinate check work record against bytes written out by hand.

#include "common/records/check_records.h"
#include "common/records/vertical_zero.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace olza::records {
namespace {

// N is given by the caller and checked at compile time, so a changed block size stops the build.
// The whole object is copied, so reserved bytes are compared too.
template <size_t N, typename T>
std::array<uint8_t, N> Bytes(const T& block) {
    static_assert(sizeof(T) == N);
    std::array<uint8_t, N> out{};
    std::memcpy(out.data(), &block, N);
    return out;
}

// Station and backsight start at 999999999, which is 0x3B9AC9FF and is stored low byte first. Zero
// would not do as the mark for "no point" in these bytes.
TEST(CheckRecords, NewSetupHasNoPointsAndNoStamps) {
    const std::array<uint8_t, 32> expected{
        0, 0, 0, 0, 0, 0, 0, 0,                         // instrument height 0.0
        0xFF, 0xC9, 0x9A, 0x3B, 0xFF, 0xC9, 0x9A, 0x3B, // 999999999 twice
        0, 0, 0, 0, 0, 0, 0, 0, 0,                      // no stamps
        0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes<32>(CheckSetupRecord{}), expected);
}

// The values differ from field to field, so two swapped fields would show. Backsight 258 is 0x0102
// and must appear as 02 01, which fixes the byte order.
TEST(CheckRecords, SetupBytes) {
    CheckSetupRecord s;
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    s.backsightNo = 258;
    s.setupYear = 26;
    s.setupMonth = 12;
    s.setupDay = 14;
    s.setupHour = 6;
    s.setupMinute = 5;
    s.setupSecond = 59;
    s.endHour = 7;
    s.endMinute = 30;
    s.endSecond = 1;
    // The last reserved byte is at offset 8 + 8 + 9 + 6 = 31, so it pins the end of the 32-byte
    // block.
    s.reserved[6] = 0xAB;
    const std::array<uint8_t, 32> expected{
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
        0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, // 1, 258
        0x1A, 0x0C, 0x0E, 0x06, 0x05, 0x3B,             // 26-12-14 06:05:59
        0x07, 0x1E, 0x01,                               // 07:30:01
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAB};
    EXPECT_EQ(Bytes<32>(s), expected);
}

// All the doubles are exact in binary, so their bytes are free of rounding. The target constant is
// a signed 32-bit value at offset 56, and four more bytes bring the target height to offset 64.
TEST(CheckRecords, PointBytes) {
    CheckPointRecord p;
    p.pointNo = 99999;
    p.state = kCheckMeasured;
    p.verticalZero = kVerticalZeroZenith;
    p.horizontalAngle = 1.0;
    p.verticalAngle = -2.0;
    p.slopeDistance = 0.5;
    p.x = 2.0;
    p.y = 4.0;
    p.z = -0.25;
    p.targetConstant = -30;
    p.targetHeight = 1.25;
    const std::array<uint8_t, 72> expected{
        0x9F, 0x86, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, // 99999, state 1, zenith zero, reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // HA 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // VA -2.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // SD 0.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, // X 2.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40, // Y 4.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF, // Z -0.25
        0xE2, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, // -30 mm, reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x3F, // target height 1.25
    };
    EXPECT_EQ(Bytes<72>(p), expected);
}

} // namespace
} // namespace olza::records
