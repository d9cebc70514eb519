// The stored records against bytes written out by hand from the layout.

#include "programs/planeobs/plane_obs_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

namespace olza::planeobs {
namespace {

using Bytes = std::array<uint8_t, kRecordSize>;

// A record image: zero everywhere except the given runs of bytes.
struct Image {
    Bytes bytes{};
    // Offsets count from the start of the record, so each run stands alone and gaps between runs
    // stay zero. Returning the image lets runs be chained; a run must end within kRecordSize,
    // since the index is not checked.
    Image& at(size_t offset, std::initializer_list<uint8_t> run) {
        for (uint8_t b : run)
            bytes[offset++] = b;
        return *this;
    }
};

// Copies the raw object, so a comparison covers the bytes between fields too, and a stray value
// there fails the test. Record must be exactly kRecordSize bytes: the copy length comes from the
// record, and out starts uninitialised.
template <typename Record>
Bytes BytesOf(const Record& r) {
    Bytes out;
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

TEST(PlaneObsRecord, ConditionsKindZero) {
    ConditionsRecord r;
    r.types[0] = {2, 1, 2};
    r.types[2] = {1, 1, 1};
    r.types[3] = {3, 0, 1};
    Image expected;
    // Each type takes three bytes from offset 4, so types[2] lands at 4 + 2 * 3 = 10 and types[3]
    // at 13. The zeros at 7 to 9 are types[1], left at its default.
    expected.at(4, {2, 1, 2, 0, 0, 0, 1, 1, 1, 3, 0, 1});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

TEST(PlaneObsRecord, RouteKindOne) {
    RouteRecord r;
    r.order = 3;
    r.startPoint = 1;
    r.backsightPoint = 2;
    r.arrivalPoint = 300;
    r.attachPoint = 0;
    // Replaces the default of 1, which is why offset 24 is absent from the first image but present
    // in the defaults.
    r.attachUsed = 0;
    Image expected;
    // Integers are stored low byte first: 300 is 0x012C, hence 2C 01 at offset 16.
    expected.at(0, {1, 0, 0, 0, 3}).at(8, {1, 0, 0, 0, 2, 0, 0, 0, 0x2C, 0x01, 0, 0});
    EXPECT_EQ(BytesOf(r), expected.bytes);
    // Defaults when no route record exists: order 1, attach flag 1.
    Image defaults;
    defaults.at(0, {1, 0, 0, 0, 1}).at(24, {1, 0, 0, 0});
    EXPECT_EQ(BytesOf(RouteRecord{}), defaults.bytes);
}

TEST(PlaneObsRecord, StationKindTwo) {
    StationRecord r;
    const uint8_t start[6] = {26, 12, 13, 5, 10, 7};
    std::memcpy(r.start, start, 6);
    r.end[0] = 6;
    r.end[1] = 30;
    r.stationPoint = 1;
    r.scale = 1.0;
    r.elevation = 100.0;
    // Four different bytes, so a swapped byte order would show.
    r.carried = 0x11223344;
    r.ppm = -2.0;
    r.weather = 1;
    r.wind = 2;
    r.temperature = 20.0;
    r.pressure = 1013.0;
    r.instrumentHeight = 1.5;
    r.endWritten = 1;
    Image expected;
    // Doubles are IEEE 754, low byte first: 1.0 is 0x3FF0000000000000, so only F0 3F at its end is
    // non-zero.
    expected.at(0, {2, 0, 0, 0, 0x1A, 0x0C, 0x0D, 0x05, 0x0A, 0x07, 0x06, 0x1E, 0x00})
        .at(16, {1, 0, 0, 0})
        .at(24, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F})
        .at(32, {0, 0, 0, 0, 0, 0, 0x59, 0x40})
        .at(40, {0x44, 0x33, 0x22, 0x11})
        .at(48, {0, 0, 0, 0, 0, 0, 0x00, 0xC0})
        .at(56, {1, 2})
        .at(64, {0, 0, 0, 0, 0, 0, 0x34, 0x40})
        .at(72, {0, 0, 0, 0, 0, 0xA8, 0x8F, 0x40})
        .at(80, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F})
        .at(88, {1, 0, 0, 0});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

// Kinds 3 to 6 share one layout; the kind word is the only difference.
TEST(PlaneObsRecord, ObservationKindsThreeToSix) {
    for (int32_t kind : {3, 4, 5, 6}) {
        ObservationRecord r;
        r.kind = kind;
        r.pointType = 1;
        r.faceStep = 2;
        r.pointNo = 1234;
        r.targetHeight = 1.5;
        r.distanceFlag = 1;
        r.attribute = 7;
        r.ha = 90.5;
        r.va = 88.25;
        r.sd1 = 12.5;
        r.sd2 = 12.75;
        r.source = 9;
        r.prismConstant = -30;
        r.serial = 5;
        Image expected;
        // The negative prism constant is a 32-bit two's complement value: -30 is 0xFFFFFFE2,
        // stored as E2 FF FF FF, with the serial right after it at 72.
        expected.at(0, {static_cast<uint8_t>(kind), 0, 0, 0, 1, 2})
            .at(8, {0xD2, 0x04, 0, 0})
            .at(16, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F})
            .at(24, {1})
            .at(28, {7, 0, 0, 0})
            .at(32, {0, 0, 0, 0, 0, 0xA0, 0x56, 0x40})
            .at(40, {0, 0, 0, 0, 0, 0x10, 0x56, 0x40})
            .at(48, {0, 0, 0, 0, 0, 0, 0x29, 0x40})
            .at(56, {0, 0, 0, 0, 0, 0x80, 0x29, 0x40})
            .at(64, {9})
            .at(68, {0xE2, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0});
        EXPECT_EQ(BytesOf(r), expected.bytes) << "kind " << kind;
    }
}

TEST(PlaneObsRecord, KindWordOfABuffer) {
    Image img;
    img.at(0, {4, 0, 0, 0});
    EXPECT_EQ(RecordKindOf(img.bytes.data(), kRecordSize), 4);
    // One byte short is refused although the kind word itself is there: the length must cover a
    // whole record. The answer is -1 because 0 is a valid kind.
    EXPECT_EQ(RecordKindOf(img.bytes.data(), kRecordSize - 1), -1);
    EXPECT_EQ(RecordKindOf(nullptr, kRecordSize), -1);
}

} // namespace
} // namespace olza::planeobs
