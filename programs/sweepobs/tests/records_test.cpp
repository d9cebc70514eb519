// The four records of the work record against bytes written out by hand: defaults, and a
// filled set-up record.

#include "common/records/face_records.h"
#include "common/records/vertical_zero.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace olza::records {
namespace {

// Copies the record as it lies in memory, padding included, so a comparison also catches a changed
// size or a gap that is not zero.
template <typename T>
std::vector<uint8_t> Bytes(const T& record) {
    std::vector<uint8_t> out(sizeof record);
    std::memcpy(out.data(), &record, sizeof record);
    return out;
}

// 999999999.0 as a little-endian double.
constexpr std::array<uint8_t, 8> kNone = {0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41};

// Each default record must match byte for byte, so reordering or resizing a field fails here. The
// set-up record takes 32 bytes, and its "none" is the integer 999999999, low byte first.
TEST(FaceRecords, DefaultsAsStored) {
    const std::vector<uint8_t> setup = {0,    0,    0,    0,    0, 0, 0, 0, // instrument height 0.0
                                        0xFF, 0xC9, 0x9A, 0x3B,             // station: none
                                        0xFF, 0xC9, 0x9A, 0x3B,             // backsight: none
                                        0,    0,    0,    0,                // assumed coordinates off
                                        0,    0,    0,    0,    0, 0, 0, 0,
                                        0,    0,    0,    0}; // start, end, reserved
    EXPECT_EQ(Bytes(FaceSetupRecord{}), setup);

    // The method fills two bytes and six zero bytes bring the doubles to offset 8. Nine doubles
    // follow, making 80 bytes.
    std::vector<uint8_t> def = {0x02, 0x00, 0, 0, 0, 0, 0, 0}; // method: not chosen
    for (int i = 0; i < 9; ++i)
        def.insert(def.end(), kNone.begin(), kNone.end());
    EXPECT_EQ(Bytes(FaceDefRecord{}), def);

    std::vector<uint8_t> grid(16, 0); // both extents 0.0
    grid.insert(grid.end(), kNone.begin(), kNone.end());
    grid.insert(grid.end(), kNone.begin(), kNone.end());
    // Rows and columns start at 1, not 0, which agrees with GridCount giving 1 for a pitch of
    // none.
    const std::vector<uint8_t> counts = {1, 0, 0, 0, 1, 0, 0, 0};
    grid.insert(grid.end(), counts.begin(), counts.end());
    EXPECT_EQ(Bytes(FaceGridRecord{}), grid);

    EXPECT_EQ(Bytes(FacePointRecord{}), std::vector<uint8_t>(40, 0));
}

TEST(FaceRecords, FilledFieldsAtTheirOffsets) {
    FaceSetupRecord s;
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    // Four different bytes make the byte order visible: they are stored as 4, 3, 2, 1.
    s.backsightNo = 0x01020304;
    s.assumed = 1;
    s.startYear = 26;
    s.startMonth = 12;
    s.startDay = 14;
    s.startHour = 9;
    s.startMinute = 30;
    s.startSecond = 59;
    s.endHour = 10;
    s.endMinute = 1;
    s.endSecond = 2;
    const std::vector<uint8_t> want = {0,  0,  0,  0, 0,  0,  0xF8, 0x3F, // 1.5
                                       1,  0,  0,  0, 4,  3,  2,    1,    // station, backsight
                                       1,  0,  0,  0,                     // flag at 16
                                       26, 12, 14, 9, 30, 59,             // start at 20-25
                                       10, 1,  2,                         // end at 26-28
                                       0,  0,  0};
    EXPECT_EQ(Bytes(s), want);

    FacePointRecord p;
    p.status = kFacePointUnmeasurable;
    p.verticalZero = kVerticalZeroHorizon;
    p.pointNo = 101;
    p.slopeDistance = 2.0;
    p.prismConstant = -30;
    // Starting from zeros also checks the fields left unset, such as the two angles, and the bytes
    // after the prism constant.
    std::vector<uint8_t> point(40, 0);
    point[0] = 2;
    point[2] = 2; // read with horizon zero
    point[4] = 101;
    // 2.0 as a double has only its top byte set, which is the last of the eight in little-endian
    // order, hence 31 for a field at 24.
    point[31] = 0x40; // 2.0 at 24
    // -30 is 0xFFFFFFE2 as a 32-bit integer, so E2 comes first and the sign fills the other three
    // bytes.
    point[32] = 0xE2; // -30 at 32
    point[33] = point[34] = point[35] = 0xFF;
    EXPECT_EQ(Bytes(p), point);
}

} // namespace
} // namespace olza::records
