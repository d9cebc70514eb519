// The two 48-byte blocks of program 113 against bytes written out by hand.

#include "common/records/grab_records.h"
#include "common/records/vertical_zero.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace olza::records {
namespace {

// Copies exactly 48 bytes whatever T is, so T must be trivially copyable and no smaller than that,
// or the copy would read past the block.
template <typename T>
std::array<uint8_t, 48> Bytes(const T& block) {
    std::array<uint8_t, 48> out{};
    std::memcpy(out.data(), &block, 48);
    return out;
}

// Pins the offsets: the double starts at byte 16 after four reserved bytes, the single-byte fields
// fill 24 to 34, and 13 zero bytes complete the 48. The reserved and trailing bytes are never
// assigned here, so a default-constructed header must already hold zeros there.
TEST(GrabRecords, HeaderBytes) {
    GrabHeader h;
    h.kind = 0;
    h.stationNo = 1;
    h.backsightNo = 2;
    h.instrumentHeight = 1.5;
    h.measure3D = 1;
    h.startYear = 26;
    h.startMonth = 12;
    h.startDay = 13;
    h.startHour = 23;
    h.startMinute = 58;
    h.startSecond = 7;
    h.endHour = 1;
    h.endMinute = 2;
    h.endSecond = 3;
    h.verticalZero = kVerticalZeroHorizon;
    const std::array<uint8_t, 48> expected{
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // kind, station, backsight
        0x00, 0x00, 0x00, 0x00,                                                 // reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,                         // 1.5
        0x01, 0x1A, 0x0C, 0x0D, 0x17, 0x3A, 0x07,                               // 3-D, 26-12-13 23:58:07
        0x01, 0x02, 0x03,                                                       // end 01:02:03
        0x02,                                                                   // read with horizon zero
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(Bytes(h), expected);
}

// Four different doubles make any swap of height, angles and distance visible; 2.0 and -2.0 differ
// only in the sign bit, 0x40 against 0xC0 in the last byte. Point 0x1234 stored as 34 12 shows the
// low byte comes first, and -30 gives 256 - 30 = 226 = 0xE2 followed by FF bytes, a signed 32-bit
// value.
TEST(GrabRecords, ObservationBytes) {
    GrabObservation o;
    o.kind = 1;
    o.pointNo = 0x1234;
    o.targetHeight = 2.0;
    o.horizontalAngle = -2.0;
    o.verticalAngle = 0.5;
    o.slopeDistance = 1.0;
    o.recordMode = 2;
    o.prismConstant = -30;
    const std::array<uint8_t, 48> expected{
        0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00, // kind 1, point 4660
        0,    0,    0,    0,    0,    0,    0x00, 0x40, // 2.0
        0,    0,    0,    0,    0,    0,    0x00, 0xC0, // -2.0
        0,    0,    0,    0,    0,    0,    0xE0, 0x3F, // 0.5
        0,    0,    0,    0,    0,    0,    0xF0, 0x3F, // 1.0
        0x02, 0x00, 0x00, 0x00,                         // Z only
        0xE2, 0xFF, 0xFF, 0xFF};                        // -30 mm
    EXPECT_EQ(Bytes(o), expected);
}

} // namespace
} // namespace olza::records
