// The stored RTK records against bytes written out by hand from their layout.

#include "common/records/rtk_records.h"
#include "programs/gnss-common/formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace olza::records {
namespace {

using Bytes = std::vector<uint8_t>;

// A record image: zero everywhere except the given runs.
struct Image {
    Bytes bytes;
    explicit Image(size_t size) : bytes(size, 0) {}
    // Runs are laid down in call order and the image is returned, so calls chain and a later run
    // would overwrite an earlier one. The checked bytes.at throws when a run goes past the
    // record's end, so a wrong offset fails the test instead of writing outside the image.
    Image& at(size_t offset, std::initializer_list<uint8_t> run) {
        for (uint8_t b : run)
            bytes.at(offset++) = b;
        return *this;
    }
};

// Copies the whole object, padding included. Comparing the result with an Image therefore checks
// three things at once: the record's size, the place of each field, and that the gaps between
// fields are zero.
template <typename Record>
Bytes BytesOf(const Record& r) {
    Bytes out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

// 999.0 as a little-endian double, 0x408F380000000000: the value a geoid field holds when there is
// no correction.
const std::initializer_list<uint8_t> k999 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x8F, 0x40};

TEST(RtkRecords, WorkHeader) {
    RoverWorkHeader h;
    h.zone = 9;
    h.initMsg = 1;
    h.initCheck = 0;
    h.showDiff = 1;
    h.initMsg2 = 1;
    h.distLimit = 500;
    // The limit 500 is 0x01F4, so its low byte F4 comes first, at offset 8 after the four one-byte
    // flags.
    EXPECT_EQ(BytesOf(h), Image(12).at(0, {0x09, 0, 0, 0, 0x01, 0x00, 0x01, 0x01, 0xF4, 0x01, 0, 0}).bytes);
}

TEST(RtkRecords, VirtualBaseRecordAndItsBaseUse) {
    BaseStationRec b;
    b.number = 12345;
    b.kind = kPosDatum;
    b.a = 36.0;
    b.b = 140.0;
    b.c = 100.0;
    Image expected(160);
    // 12345 is 0x3039, stored as 39 30. The kind takes only byte 4; bytes 5 to 7 are a gap that
    // puts the first double at offset 8.
    expected.at(0, {0x39, 0x30, 0, 0, 0})
        .at(8, {0, 0, 0, 0, 0, 0, 0x42, 0x40})
        .at(16, {0, 0, 0, 0, 0, 0x80, 0x61, 0x40})
        .at(24, {0, 0, 0, 0, 0, 0, 0x59, 0x40})
        .at(32, k999); // no geoid correction; zeros from 40 on
    // The test sets no geoid, so the 999.0 at offset 32 must come from the record's own default.
    EXPECT_EQ(BytesOf(b), expected.bytes);

    const BaseUseRec use = BaseUseOf(b);
    // The base use is the first 40 bytes of the base record: number, kind, three coordinates and
    // geoid, without the receiver and antenna texts.
    EXPECT_EQ(BytesOf(use), Bytes(expected.bytes.begin(), expected.bytes.begin() + 40));
    EXPECT_FALSE(HasGeoid(use.geoid));
    // Just under the 999.0 marker still counts as a real geoid height.
    EXPECT_TRUE(HasGeoid(998.999));
}

TEST(RtkRecords, RealBaseRecordTexts) {
    BaseStationRec b;
    b.number = 7;
    b.kind = kPosEcef;
    b.geoid = 40.0;
    // Four bytes are two UTF-16 units without a terminator; the zeros expected after them come
    // from the fresh record.
    std::memcpy(b.receiverModel, u"R1", 4);
    std::memcpy(b.receiverSerial, u"S9", 4);
    b.antennaType = 0x102;
    std::memcpy(b.antennaSerial, u"A", 2);
    b.antennaHeight = 1.5;
    Image expected(160);
    // The kind is stored as 3 here. Antenna type 0x102 fills four bytes at 104, low byte first, so
    // the antenna serial starts at 108.
    expected.at(0, {7, 0, 0, 0, 3})
        .at(32, {0, 0, 0, 0, 0, 0, 0x44, 0x40})
        .at(40, {'R', 0, '1', 0})
        .at(62, {'S', 0, '9', 0})
        .at(104, {0x02, 0x01, 0, 0, 'A', 0})
        .at(152, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    EXPECT_EQ(BytesOf(b), expected.bytes);
}

TEST(RtkRecords, SessionRecord) {
    ObsRunRec r;
    r.id = 3;
    r.method = 1;
    r.baseNumber = 500;
    std::memcpy(r.baseReceiverModel, u"M", 2);
    std::memcpy(r.baseReceiverSerial, u"N", 2);
    r.baseAntennaType = 9;
    std::memcpy(r.baseAntennaSerial, u"B", 2);
    r.baseAntennaHeight = 2.0;
    r.roverAntennaType = 4;
    std::memcpy(r.roverAntennaSerial, u"Z", 2);
    r.date = 20241015;
    Image expected(184);
    // The 255 at offset 128 is a default, as the test sets no such field. The date 20241015 is
    // 0x0134DA77, stored from 77 upwards at offset 180.
    expected.at(0, {3, 0, 1, 0, 0xF4, 0x01, 0, 0, 'M', 0})
        .at(30, {'N', 0})
        .at(72, {9, 0, 0, 0, 'B', 0})
        .at(120, {0, 0, 0, 0, 0, 0, 0x00, 0x40})
        .at(128, {255})
        .at(132, {4, 0, 0, 0, 'Z', 0})
        .at(180, {0x77, 0xDA, 0x34, 0x01});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

TEST(RtkRecords, ObservationRecordAndItsSafetyCopy) {
    RtkObsRec o;
    o.id = 2;
    std::memcpy(o.roverModel, u"Q", 2);
    std::memcpy(o.roverSerial, u"W", 2);
    o.antennaHeight = 1.5;
    o.kind = 2;
    o.remeasure = 3;
    o.point = 0x01020304;
    o.checkStage = 1;
    o.secondOfPair = 0;
    o.inPointList = 1;
    o.baselineStart = 1;
    o.count = 5;
    o.latitude = 36.0;
    o.geoid = 999.0;
    o.initSats = 5;
    o.satellites = 12;
    o.initElevation = 15;
    o.statistics[0] = 0xAABBCCDD;
    o.pdop = 1.5f;
    o.epochs = 10;
    o.date = 20241015;
    o.daily = 258;
    o.start = 101112;
    o.end = 101213;
    o.attribute = 13;
    o.solution = 1;
    o.gpsSats = 8;
    o.glonassSats = 4;
    Image expected(208);
    // The run at 72 crosses several fields: the height 1.5 in eight bytes, a default 255, kind,
    // remeasure, a zero gap byte, the point number with its low byte 04 first, four one-byte flags
    // and the count.
    expected.at(0, {2, 0, 'Q', 0})
        .at(24, {'W', 0})
        .at(72, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 255, 2, 3, 0, 0x04, 0x03, 0x02, 0x01, 1, 0, 1, 1, 5, 0, 0, 0})
        .at(96, {0, 0, 0, 0, 0, 0, 0x42, 0x40})
        .at(120, k999)
        .at(128, {5, 12, 15, 0, 0xDD, 0xCC, 0xBB, 0xAA})
        .at(156, {0x00, 0x00, 0xC0, 0x3F})
        .at(176, {10, 0, 0, 0, 0x77, 0xDA, 0x34, 0x01, 0x02, 0x01, 0, 0})
        .at(188, {0xF8, 0x8A, 0x01, 0, 0x5D, 0x8B, 0x01, 0, 13, 0, 0, 0, 1, 8, 4});
    EXPECT_EQ(BytesOf(o), expected.bytes);

    RtkSafetyRec s;
    s.kind = kSafetyObservation;
    std::memcpy(s.record, static_cast<const void*>(&o), sizeof o);
    Image safety(216);
    safety.at(0, {0x02, 0x00, 0, 0, 0, 0, 0, 0});
    // The safety record is an eight-byte head with the kind in its first byte, then the
    // observation unchanged: 8 + 208 = 216 bytes.
    std::copy(expected.bytes.begin(), expected.bytes.end(), safety.bytes.begin() + 8);
    EXPECT_EQ(BytesOf(s), safety.bytes);
}

TEST(RtkRecords, BasePartNameIsCutToTwelve) {
    // The limit counts the number and colon too: "12345:" takes six of the twelve characters,
    // leaving six for the name.
    EXPECT_EQ(gnsscommon::BasePartName(12345, u"ABCDEFGHIJ"), u"12345:ABCDEF");
    EXPECT_EQ(gnsscommon::BasePartName(7, u"点A"), u"7:点A");
}

} // namespace
} // namespace olza::records
