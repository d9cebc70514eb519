// The root block and side records of program 32 against bytes written out by hand.

#include "common/records/bound_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::records {
namespace {

// Copies the whole object out and slices it, so T must be trivially copyable and from + count must
// stay within sizeof block; nothing here checks the range.
template <typename T>
std::vector<uint8_t> Bytes(const T& block, size_t from, size_t count) {
    std::vector<uint8_t> all(sizeof block);
    std::memcpy(all.data(), &block, sizeof block);
    return {all.begin() + long(from), all.begin() + long(from + count)};
}

// The offsets are literals and the values all differ, so a field that is moved, resized or swapped
// with a neighbour fails here. The bytes are little-endian: 2000 is 0x07D0, expected as D0 07 00
// 00.
TEST(BoundRecords, ConditionsInTheRootBlock) {
    BoundRootBlock root;
    root.conditions.meanElevation = 100.0;
    root.conditions.scaleFactor = 0.9999;
    root.conditions.toleranceDivisor = 2000;
    root.conditions.minimumLength = 20;
    root.conditions.standardTemperature = 15;
    root.conditions.expansionCoefficient = 1.16e-05;
    root.conditions.constantCorrection = -1.5;
    // Never assigned above, so this holds only if a new block starts out zeroed; the same goes for
    // the 64 bytes from 56.
    EXPECT_EQ(Bytes(root, 0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(root, 8, 8), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40}));
    EXPECT_EQ(Bytes(root, 16, 8), (std::vector<uint8_t>{0x1E, 0xA7, 0xE8, 0x48, 0x2E, 0xFF, 0xEF, 0x3F}));
    EXPECT_EQ(Bytes(root, 24, 4), (std::vector<uint8_t>{0xD0, 0x07, 0x00, 0x00}));
    EXPECT_EQ(Bytes(root, 28, 4), (std::vector<uint8_t>{0x14, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(root, 32, 4), (std::vector<uint8_t>{0x0F, 0x00, 0x00, 0x00}));
    // The double starts at 40, not right after the int32 at 32; bytes 36 to 39 are not compared.
    EXPECT_EQ(Bytes(root, 40, 8), (std::vector<uint8_t>{0xDA, 0xFE, 0x3A, 0xDC, 0xB3, 0x53, 0xE8, 0x3E}));
    EXPECT_EQ(Bytes(root, 48, 8), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xBF}));
    EXPECT_EQ(Bytes(root, 56, 64), std::vector<uint8_t>(64, 0));
}

TEST(BoundRecords, SideOfTwoSidesAndOfTheTape) {
    SideRecord two;
    two.method = kSideTwoSides;
    two.pointA = 101;
    // Needs more than 16 bits: 70000 is 0x11170, so a point number cut to a short would lose the
    // 01 in the third byte.
    two.pointB = 70000;
    two.obs1 = {45.3015, 90.0, 12.5, 12.5};
    two.obs2 = {0, 0, 0, -2.0};
    two.stationHa = 1.0;
    two.verticalZero = 2; // horizon zero
    EXPECT_EQ(Bytes(two, 0, 16),
              (std::vector<uint8_t>{0x01, 0, 0, 0, 0x65, 0, 0, 0, 0x70, 0x11, 0x01, 0x00, 0x02, 0, 0, 0}));
    EXPECT_EQ(Bytes(two, 24, 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x56, 0x40})); // 90
    EXPECT_EQ(Bytes(two, 32, 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x29, 0x40})); // 12.5
    // The fourth double of obs2: obs1 starts at 16 and takes 32 bytes, so obs2 starts at 48 and
    // this value is at 48 + 24.
    EXPECT_EQ(Bytes(two, 72, 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0})); // -2
    EXPECT_EQ(Bytes(two, 112, 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})); // 1

    SideRecord tape;
    tape.method = kSideTape;
    tape.tape.elevationA = 0.5;
    tape.tape.elevationB = -0.25;
    tape.tape.airTemperature = -3;
    tape.tape.tapeLength = 25.0;
    EXPECT_EQ(Bytes(tape, 0, 4), (std::vector<uint8_t>{0x04, 0, 0, 0}));
    // The tape data starts at 16, the same place as obs1 in the other methods, so the method at
    // offset 0 decides how these bytes are to be read.
    EXPECT_EQ(Bytes(tape, 16, 8), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F}));
    EXPECT_EQ(Bytes(tape, 24, 8), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF}));
    EXPECT_EQ(Bytes(tape, 32, 4), (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF}))
        << "int32 temperature at 32";
    EXPECT_EQ(Bytes(tape, 40, 8), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0x40}));
}

} // namespace
} // namespace olza::records
