// The stored records and the safety payload of program 301 against bytes written out from the
// format by hand.

#include "common/records/xsec_records.h"
#include "programs/profobs/tests/byte_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace olza::xsecobs {
namespace {

using namespace records;
using profobs::Bytes;

// Taking the array by reference lets N follow the field's declared size, so no length is passed by
// hand. A char16_t array of 7 takes at most 6 characters.
template <size_t N>
void Put(char16_t (&field)[N], const std::u16string& text) {
    // copy writes no terminator, so the last unit keeps the zero the record was created with.
    // Longer text is cut to N - 1 characters without an error.
    text.copy(field, N - 1);
}

// The expected bytes set only the named offsets and leave the rest zero, so a shifted field, a
// wrong width or a record that does not start out zeroed fails the comparison. The station's
// fields end at byte 20; the remaining 4 bring it to 24.
TEST(XsecRecords, StationAndKnownPointsAsWrittenOnCreation) {
    XsecStationRecord s;
    s.addedDistance = 25.0;
    s.year = 2026;
    s.month = 12;
    s.day = 14;
    s.hour = 4;
    s.minute = 30;
    s.second = 59;
    EXPECT_EQ(
        Bytes::Of(s),
        Bytes(24).f64(0, 25.0).u16(8, 2026).u16(10, 12).u16(12, 14).u16(14, 4).u16(16, 30).u16(18, 59).b);

    // The centre point "CL" of a new work record: everything else zero.
    XsecKnownPoint cl;
    Put(cl.name, u"CL");
    EXPECT_EQ(Bytes::Of(cl), Bytes(120).text(0, u"CL").b);

    // A right-hand point from the elevation observation, sighted with the instrument.
    XsecKnownPoint k;
    // Six characters and the terminator take 7 × 2 = 14 bytes, so the name is full and side
    // follows directly at byte 14.
    Put(k.name, u"R1ABCD");
    k.side = 1;
    k.crossDistance = 7.25;
    k.groundHeight = 12.5;
    k.pileElevation = 12.75;
    // This flag is four bytes wide at 40, while sighted below is a single byte at 80, with the
    // next double at 88.
    k.fromElevationObs = 1;
    k.bmElevation = 10.0;
    k.bmTargetHeight = 1.5;
    k.bmVertical = 89.5930;
    k.bmSlope = 30.125;
    k.sighted = 1;
    k.pileLength = 0.25;
    k.height = 1.6;
    k.vertical = 90.1015;
    k.slope = 8.5;
    EXPECT_EQ(Bytes::Of(k), Bytes(120)
                                .text(0, u"R1ABCD")
                                .u8(14, 1)
                                .f64(16, 7.25)
                                .f64(24, 12.5)
                                .f64(32, 12.75)
                                .u32(40, 1)
                                .f64(48, 10.0)
                                .f64(56, 1.5)
                                .f64(64, 89.5930)
                                .f64(72, 30.125)
                                .u8(80, 1)
                                .f64(88, 0.25)
                                .f64(96, 1.6)
                                .f64(104, 90.1015)
                                .f64(112, 8.5)
                                .b);
}

TEST(XsecRecords, AConnectionPointKeepsTheBytesTheProgramDoesNotRead) {
    Bytes in(80);
    in.text(0, u"L2").text(14, u"法肩").f64(48, -6.5).f64(56, 11.0).f64(64, 11.2).u8(72, 2).u8(73, 1);
    // Bytes 74 to 79 get the distinct values 0xEA to 0xEF, so a lost, zeroed or swapped byte shows
    // up in the final comparison.
    for (size_t i = 74; i < 80; ++i)
        in.u8(i, static_cast<uint8_t>(0xA0 + i));
    XsecConnPoint p;
    std::memcpy(&p, in.b.data(), sizeof p);
    EXPECT_EQ(std::u16string(p.name), u"L2");
    EXPECT_EQ(std::u16string(p.memo), u"法肩");
    EXPECT_EQ(p.crossDistance, -6.5);
    EXPECT_EQ(p.pointClass, 2);
    EXPECT_EQ(p.section, 1);
    // Comparing the whole image also checks that the record is exactly 80 bytes long and that the
    // six tail bytes survive the trip.
    EXPECT_EQ(Bytes::Of(p), in.b);
}

TEST(XsecRecords, SetUpAndObservationRecordsShareTheirHead) {
    // TS indirect: backsight name, target height and the backsight's angles and distance.
    XsecSetupRecord s;
    s.method = kXsecTsIndirect;
    Put(s.name, u"BM1");
    s.height = 1.55;
    // Angles are packed as degrees, then two digits each of minutes and seconds: 123.4520 is
    // 123°45'20", not a decimal fraction of a degree.
    s.horizontal = 123.4520;
    s.vertical = 88.1005;
    s.slope = 45.678;
    EXPECT_EQ(Bytes::Of(s), Bytes(104)
                                .u8(4, 1)
                                .text(6, u"BM1")
                                .f64(24, 1.55)
                                .f64(32, 123.4520)
                                .f64(40, 88.1005)
                                .f64(48, 45.678)
                                .b);

    // A TS observation of a TP with a memo over the set-up's height field.
    XsecObsRecord o;
    // The method constant is 0 here, so byte 4 has no entry in the expected bytes. The 1 at offset
    // 0 is never assigned by the test: it is the observation record's default, where a set-up has
    // 0.
    o.method = kXsecTsObs;
    o.tp = 1;
    Put(o.tpName, u"TP1");
    // Sixteen characters are the most the memo holds. They fill bytes 20 to 51, across bytes 24 to
    // 31 where a set-up keeps its height.
    Put(o.memo, u"１２３４５６７８９０１２３４５６");
    o.continuous = 1;
    // The one zero among flags set to 1 makes an exchange with a neighbour visible.
    o.auxiliary = 0;
    o.connect = 1;
    o.side = 1;
    o.height = 1.6;
    o.pileLength = 0.3;
    o.horizontal = 90.0;
    o.vertical = 89.3821;
    o.distance = 12.345;
    EXPECT_EQ(Bytes::Of(o), Bytes(104)
                                .u32(0, 1)
                                .u8(5, 1)
                                .text(6, u"TP1")
                                .text(20, u"１２３４５６７８９０１２３４５６")
                                .u8(54, 1)
                                .u8(56, 1)
                                .u8(57, 1)
                                .f64(64, 1.6)
                                .f64(72, 0.3)
                                .f64(80, 90.0)
                                .f64(88, 89.3821)
                                .f64(96, 12.345)
                                .b);
    // The memo's terminator is the last of its 34 bytes, just before the flags.
    EXPECT_EQ(Bytes::Of(o)[52], 0);
    EXPECT_EQ(Bytes::Of(o)[53], 0);
}

TEST(XsecRecords, TheSafetyPayloadCarriesTheWorkRecordTheStationAndTheRecord) {
    XsecObsRecord o;
    o.method = kXsecLevelObs;
    o.height = 1.234;
    o.distance = 5.5;
    XsecSafetyPayload p;
    p.workRecord = 17;
    p.addedDistance = 40.0;
    // The record travels as raw bytes from offset 16, and 16 + 104 gives the payload's 120 bytes.
    std::memcpy(p.record, &o, sizeof o);
    Bytes want(120);
    // Offsets inside the record are its own plus 16: the default 1 from its offset 0 lands at 16,
    // the method from 4 at 20, the height from 64 at 80.
    want.u32(0, 17).f64(8, 40.0).u32(16, 1).u8(20, 1).f64(16 + 64, 1.234).f64(16 + 96, 5.5);
    EXPECT_EQ(Bytes::Of(p), want.b);
}

} // namespace
} // namespace olza::xsecobs
