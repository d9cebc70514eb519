// The records of program 360 against bytes written out by hand from their published layout.

#include "common/records/fix_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::records {
namespace {

// Copies a record's raw memory into a byte vector and compares it with literal bytes, which pins
// field offsets, widths and byte order. The larger records are filled field by field, turned into
// an image by Bytes and cut up by Slice at fixed offsets. The image includes the gaps between
// fields, so T must be trivially copyable and the gaps that are compared must hold zero.
template <typename T>
std::vector<uint8_t> Bytes(const T& r) {
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

// Does no bounds check: at + n must not pass b.size(). The size assertions ahead of the slices
// stop a test before a shrunken record is read past its end.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
    return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n)};
}

// 999999999.0, little-endian.
const std::vector<uint8_t> kHand = {0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41};
// 1.5 and 2.25, little-endian.
const std::vector<uint8_t> k1_5 = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
const std::vector<uint8_t> k2_25 = {0, 0, 0, 0, 0, 0, 0x02, 0x40};

TEST(FixRecords, ConditionsRecord) {
    FixCondRecord c{2, 2, 1};
    EXPECT_EQ(Bytes(c), (std::vector<uint8_t>{0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0}));
}

TEST(FixRecords, StationRecordByHand) {
    FixStationRecord s;
    // Four different bytes make the byte order visible: the image must begin 04 03 02 01.
    s.stationPoint = 0x01020304;
    s.instrumentHeight = 1.5;
    s.year = 2024;
    s.month = 10;
    s.day = 15;
    s.elevationDetermined = 1;
    s.useElevation = 1;
    s.elevation = 2.25;
    s.elevationSource = 1;
    s.benchmarkElevation = s.benchmarkTargetHeight = s.benchmarkVertical = s.benchmarkSlope = kFixHandEntered;
    const auto b = Bytes(s);
    ASSERT_EQ(b.size(), 80u);
    EXPECT_EQ(Slice(b, 0, 8), (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 8, 8), k1_5);
    // 2024 is 0x07E8, stored low byte first as E8 07; month and day take one byte each, 0A and 0F.
    EXPECT_EQ(Slice(b, 16, 4), (std::vector<uint8_t>{0xE8, 0x07, 0x0A, 0x0F}));
    // Two 32-bit flags fill bytes 20 to 27; four zero bytes then bring the elevation to offset 32.
    EXPECT_EQ(Slice(b, 20, 12), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 32, 8), k2_25);
    EXPECT_EQ(Slice(b, 40, 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    for (size_t at : {48u, 56u, 64u, 72u})
        EXPECT_EQ(Slice(b, at, 8), kHand) << "offset " << at;
}

TEST(FixRecords, PointRecordByHand) {
    FixPointRecord p;
    p.kind = 1;
    p.status = 2;
    p.method = 1;
    p.pointNo = 7;
    p.targetHeight = 1.5;
    p.reflectorMm = -30;
    // The empty braces zero the member between the flag and x, so bytes 28 to 31 compare as zero.
    p.reference = {1, {}, 1.5, 2.25, 1.5};
    p.observed = {1, {}, 2.25, 1.5, 2.25};
    p.face[0].observed = 1;
    p.face[0].horizontal = 1.5;
    p.face[0].vertical = 2.25;
    p.face[0].slope1 = 1.5;
    p.face[0].slope2 = 2.25;
    p.face[0].hour = 13;
    p.face[0].minute = 4;
    p.face[0].second = 59;
    p.face[0].distanceMeasured = 1;
    p.face[1].observed = 1;
    p.face[1].hour = 14;
    p.face[1].distanceMeasured = 0;
    p.meanHorizontal = 1.5;
    p.meanVertical = 2.25;
    p.meanSlope = 1.5;
    p.dx = 2.25;
    p.dy = 1.5;
    p.dz = 2.25;
    p.difference3d = 1.5;
    const auto b = Bytes(p);
    ASSERT_EQ(b.size(), 240u);
    EXPECT_EQ(Slice(b, 0, 8), (std::vector<uint8_t>{1, 2, 1, 0, 7, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 8, 8), k1_5);
    // −30 as a 32-bit two's complement number is 0xFFFFFFE2, low byte first.
    EXPECT_EQ(Slice(b, 16, 8), (std::vector<uint8_t>{0xE2, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 24, 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 32, 8), k1_5);
    EXPECT_EQ(Slice(b, 40, 8), k2_25);
    EXPECT_EQ(Slice(b, 56, 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 64, 8), k2_25);
    EXPECT_EQ(Slice(b, 80, 8), k2_25);
    // Face left at 88, face right at 136.
    EXPECT_EQ(Slice(b, 88, 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 96, 8), k1_5);
    EXPECT_EQ(Slice(b, 104, 8), k2_25);
    EXPECT_EQ(Slice(b, 112, 8), k1_5);
    EXPECT_EQ(Slice(b, 120, 8), k2_25);
    EXPECT_EQ(Slice(b, 128, 8), (std::vector<uint8_t>{13, 4, 59, 1, 0, 0, 0, 0}));
    // A face takes 48 bytes: 88 + 48 = 136, and its hour lies 40 bytes in, at 128 for the first
    // face and 176 for the second.
    EXPECT_EQ(Slice(b, 136, 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 176, 8), (std::vector<uint8_t>{14, 0, 0, 0, 0, 0, 0, 0}));
    // Seven doubles from 184 close the record: 184 + 7 × 8 = 240.
    EXPECT_EQ(Slice(b, 184, 8), k1_5);
    EXPECT_EQ(Slice(b, 192, 8), k2_25);
    EXPECT_EQ(Slice(b, 200, 8), k1_5);
    EXPECT_EQ(Slice(b, 208, 8), k2_25);
    EXPECT_EQ(Slice(b, 216, 8), k1_5);
    EXPECT_EQ(Slice(b, 224, 8), k2_25);
    EXPECT_EQ(Slice(b, 232, 8), k1_5);
}

// Gaps count as well: a byte left unset between two fields would fail here.
TEST(FixRecords, FreshPointRecordIsZeroButItsKind) {
    const auto b = Bytes(FixPointRecord{});
    EXPECT_EQ(b[0], 1);
    for (size_t i = 1; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0) << "byte " << i;
}

} // namespace
} // namespace olza::records
