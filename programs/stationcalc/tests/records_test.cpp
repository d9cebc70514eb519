// The three blocks of program 111 against bytes written out by hand.

#include "common/records/station_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::records {
namespace {

// Copies the raw object bytes, padding included, so comparing the vectors checks a block's size as
// well as the offset and byte order of its fields.
template <typename T>
std::vector<uint8_t> Bytes(const T& block) {
    std::vector<uint8_t> out(sizeof block);
    std::memcpy(out.data(), &block, sizeof block);
    return out;
}

// The layout is four little-endian doubles, 32 bytes in the order knownElevation, verticalAngle,
// slopeDistance, targetHeight. A reordered, inserted or narrowed field fails here, and records
// already stored would then be misread.
TEST(StationRecords, ElevationObservationBytes) {
    ElevationObservation e;
    e.knownElevation = 100.25;
    e.verticalAngle = 999999999.0; // none
    e.slopeDistance = 1.5;
    e.targetHeight = -2.0;
    const std::vector<uint8_t> expected{
        0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x59, 0x40, // 100.25
        0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41, // none
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // -2.0
    };
    EXPECT_EQ(Bytes(e), expected);
    // A fresh one marks all four missing.
    const std::vector<uint8_t> none = Bytes(ElevationObservation{});
    // The offsets at which the four doubles start.
    for (size_t at : {0u, 8u, 16u, 24u})
        EXPECT_EQ(std::vector<uint8_t>(none.begin() + long(at), none.begin() + long(at) + 8),
                  std::vector<uint8_t>({0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41}))
            << at;
}

TEST(StationRecords, RegistrationBytes) {
    StationRegistration r;
    r.instrumentHeight = 1.5;
    r.pointNo = 0x0102;
    const char16_t name[] = u"ST1器";
    // sizeof name counts the terminator, so 10 bytes are copied: four units of text and one zero
    // unit.
    std::memcpy(r.pointName, name, sizeof name);
    std::vector<uint8_t> expected{
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // ih 1.5
        0x02, 0x01, 0x00, 0x00,                         // point 258
        'S',  0x00, 'T',  0x00, '1',  0x00, 0x68, 0x56, // "ST1器"
    };
    // The bytes above come to 8 + 4 + 8 = 20; the block has 8 + 4 + 18 * 2 = 48. The zeros also
    // require a fresh name field to be cleared, not left with stray memory.
    expected.resize(48, 0x00); // terminator and the rest of the 18-unit field
    EXPECT_EQ(Bytes(r), expected);
    // None: 999999999 at 8.
    const std::vector<uint8_t> fresh = Bytes(StationRegistration{});
    // The point number is an int, so its missing mark is 0x3B9AC9FF, low byte first, and not the
    // double pattern used for lengths and angles.
    EXPECT_EQ(std::vector<uint8_t>(fresh.begin() + 8, fresh.begin() + 12),
              std::vector<uint8_t>({0xFF, 0xC9, 0x9A, 0x3B}));
}

// verticalZero sits at offset 4, right after the point number, although it is set last here. The
// two flags close the 48-byte block as separate ints at 40 and 44.
TEST(StationRecords, KnownPointObservationBytes) {
    KnownPointObservation o;
    o.pointNo = 12;
    o.horizontalAngle = 1.5;
    o.verticalAngle = 100.25;
    o.slopeDistance = 999999999.0;
    o.targetHeight = -2.0;
    o.distanceMeasured = 0;
    o.elevationPoint = 1;
    o.verticalZero = 2; // horizon zero
    const std::vector<uint8_t> expected{
        0x0C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // point 12, horizon zero, reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x59, 0x40, // 100.25
        0x00, 0x00, 0x80, 0xFF, 0x64, 0xCD, 0xCD, 0x41, // none
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // -2.0
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // no distance, elevation point
    };
    EXPECT_EQ(Bytes(o), expected);
}

} // namespace
} // namespace olza::records
