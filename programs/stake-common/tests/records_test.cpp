// The records of program 112 against bytes written out by hand from their published layout.

#include "common/records/stake_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::records {
namespace {

// Copies a record's memory into a byte list so that each test can compare it with a layout written
// by hand. This covers field order, sizes, gaps and byte order at once, which matters because the
// records go to the data store as raw bytes. T must be trivially copyable for the copy to be
// valid.
template <typename T>
std::vector<uint8_t> Bytes(const T& r) {
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

TEST(StakeRecords, NewSetupRecordOf2D) {
    // The defaults describe a 2D set-up without points. The 16 bytes after the range must be zero,
    // which makes 40 in all.
    const StakeSetupRecord r;
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41, // no instrument height
        0xFF, 0xC9, 0x9A, 0x3B,                         // no instrument point
        0xFF, 0xC9, 0x9A, 0x3B,                         // no backsight
        0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41, // no range
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(r), expected);
}

TEST(StakeRecords, SetupRecordByHand) {
    StakeSetupRecord r;
    r.instrumentHeight = 1.5;
    r.instrumentPoint = 1;
    // Two different bytes make the order visible: the low byte 0x02 is stored before 0x01.
    r.backsightPoint = 0x0102;
    r.radius = 2.25;
    const uint8_t created[6] = {26, 12, 13, 23, 59, 7};
    std::memcpy(r.created, created, 6);
    // Six bytes of creation time are followed by three of end time; the last seven bytes stay
    // zero.
    r.ended[0] = 8;
    r.ended[1] = 9;
    r.ended[2] = 10;
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F, // 1.5
        0x01, 0, 0, 0,                //
        0x02, 0x01, 0, 0,             //
        0, 0, 0, 0, 0, 0, 0x02, 0x40, // 2.25
        26, 12, 13, 23, 59, 7,        // 2026-12-13 23:59:07
        8, 9, 10,                     // ended 08:09:10
        0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(r), expected);
}

TEST(StakeRecords, StakeRecordByHandKeepsItsPadding) {
    StakeRecord r;
    r.pointNo = 9;
    r.done = 1;
    r.targetHeight = 1.5;
    // A negative value shows that the field is signed and fills all four bytes.
    r.reflectorMm = -30;
    // These four bytes bring the next double to offset 24, a multiple of 8. Being a named field,
    // they are copied with the record, so what was stored there survives a rewrite.
    const uint8_t pad[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(r.pad, pad, 4);
    r.horizontal = 2.25;
    r.vertical = 1.5;
    r.slope = 2.25;
    r.longitudinal = -2.0;
    r.lateral = 0.5;
    r.height = 1.0;
    const std::vector<uint8_t> expected = {
        0x09, 0, 0, 0,                   //
        0x01, 0, 0, 0,                   //
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,    // 1.5
        0xE2, 0xFF, 0xFF, 0xFF,          // -30 mm
        0xAA, 0xBB, 0xCC, 0xDD,          // padding, as it was
        0, 0, 0, 0, 0, 0, 0x02, 0x40,    // 2.25
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,    // 1.5
        0, 0, 0, 0, 0, 0, 0x02, 0x40,    // 2.25
        0, 0, 0, 0, 0, 0, 0x00, 0xC0,    // -2.0
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,    // 0.5
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F};   // 1.0
    EXPECT_EQ(Bytes(r), expected);
}

TEST(StakeRecords, NewStakeRecordIsItsNumberAndZeros) {
    StakeRecord r;
    // Four different digits pin down the byte order of the number.
    r.pointNo = 0x01020304;
    // 72 is the length the work record code reads and writes per block, so a change in size would
    // no longer match stored data.
    std::vector<uint8_t> expected(72, 0);
    expected[0] = 0x04;
    expected[1] = 0x03;
    expected[2] = 0x02;
    expected[3] = 0x01;
    EXPECT_EQ(Bytes(r), expected);
}

} // namespace
} // namespace olza::records
