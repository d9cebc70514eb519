// The stored records and the service entry of program 302 against bytes written out from the
// format by hand.

#include "common/records/prof_records.h"
#include "programs/profobs/tests/byte_builder.h"
#include "programs/profobs/work_record.h"

#include <gtest/gtest.h>

namespace olza::profobs {
namespace {

using namespace records;

// The shared sample gives every field but the kind a value of its own, so a swapped or shifted
// field shows in the bytes. The service entry test copies it and changes only what its case needs.
ProfObsRecord TsStation() {
    ProfObsRecord r;
    r.kind = kProfKindObs;
    r.method = kProfTotalStation;
    r.type = kProfStation;
    ProfPutText(r.name, u"No.12+3.500");
    r.distance = 243.5;
    // For a total station this is the target height; for a level the same field holds the staff
    // reading.
    r.reading = 1.6;
    r.horizontal = 123.4520;
    r.vertical = 91.0305;
    r.slope = 45.678;
    r.pile = 0.3;
    r.pileMode = 1;
    ProfPutText(r.memo, u"杭あり");
    r.tpList = 1;
    return r;
}

// Offsets and codes are written as plain numbers, not taken from the record types, so moving a
// field or renumbering a constant fails here.
TEST(ProfRecords, HeaderAndObservationBytes) {
    ProfHeaderRecord h;
    h.method = kProfLink;
    ProfPutText(h.startName, u"BM1");
    h.startHeight = 12.345;
    ProfPutText(h.arrivalName, u"BM2");
    h.arrivalHeight = 10.5;
    const uint16_t when[6] = {2026, 12, 13, 23, 59, 7};
    std::copy(std::begin(when), std::end(when), h.created);
    Bytes header(96);
    header.u8(0, 0).text(2, u"BM1").f64(32, 12.345).text(40, u"BM2").f64(72, 10.5);
    // Six 16-bit values fill bytes 80 to 91.
    for (size_t i = 0; i < 6; ++i)
        header.u16(80 + 2 * i, when[i]);
    EXPECT_EQ(Bytes::Of(h), header.b);

    Bytes obs(120);
    // The name's 12 characters and its zero take 26 bytes, from 6 to 31, so the distance follows
    // at 32 without a gap.
    obs.u32(0, 1).u8(4, 1).u8(5, 11).text(6, u"No.12+3.500").f64(32, 243.5).f64(40, 1.6);
    obs.f64(48, 123.4520)
        .f64(56, 91.0305)
        .f64(64, 45.678)
        .f64(72, 0.3)
        .u8(80, 1)
        .text(82, u"杭あり")
        .u32(116, 1);
    EXPECT_EQ(Bytes::Of(TsStation()), obs.b);

    // A name of 12 characters keeps its terminating zero; a longer one is cut.
    ProfObsRecord cut;
    ProfPutText(cut.name, u"ABCDEFGHIJKLMN");
    EXPECT_EQ(ProfText(cut.name), u"ABCDEFGHIJKL");
    EXPECT_EQ(cut.name[12], u'\0');
}

TEST(ProfRecords, ResultAndDefaultStationBytes) {
    ProfConnPoint p;
    ProfPutText(p.name, u"No.3");
    p.added = 60.0;
    p.ground = 12.25;
    p.pileHeight = 12.5;
    p.kind = 1;
    Bytes conn(64);
    conn.text(0, u"No.3").f64(32, 60.0).f64(40, 12.25).f64(48, 12.5).u8(56, 1);
    EXPECT_EQ(Bytes::Of(p), conn.b);

    ProfDefStation d;
    ProfPutText(d.name, u"No.4");
    d.added = 80.0;
    d.observed = 1;
    // The mark ends at byte 44, but the record is 48 bytes long.
    Bytes def(48);
    def.text(0, u"No.4").f64(32, 80.0).u32(40, 1);
    EXPECT_EQ(Bytes::Of(d), def.b);
}

// The service prepares its own bytes; the conversion leaves the ones it does not name.
void Prepared(int method, void* entry) {
    auto* b = static_cast<uint8_t*>(entry);
    // Carries the method passed in: 0xA1 for the total station, 0xA0 for the level.
    b[0] = static_cast<uint8_t>(0xA0 + method);
    b[119] = 0x5A;
}

TEST(ProfRecords, ServiceEntryForTotalStationAndLevel) {
    // Left uninitialised and reused by all three conversions, while all 120 bytes are compared:
    // the conversion must also clear what it does not fill, or an earlier entry shows through.
    uint8_t entry[120];
    ProfToServiceRecord(TsStation(), entry, Prepared);
    Bytes ts(120);
    ts.u8(0, 0xA1).u8(1, 11).text(2, u"No.12+3.500").f64(32, 243.5).f64(40, 1.6).f64(48, 123.4520);
    // The pile value ends at 80, where the memo starts, so the pile mode has no place in this
    // layout.
    ts.f64(56, 91.0305).f64(64, 45.678).f64(72, 0.3).text(80, u"杭あり").u8(119, 0x5A);
    EXPECT_EQ(std::vector<uint8_t>(entry, entry + 120), ts.b);

    ProfObsRecord lv = TsStation();
    lv.method = kProfLevel;
    lv.reading = 1.25;
    lv.pileMode = 0;
    lv.pile = 1.8;
    ProfToServiceRecord(lv, entry, Prepared);
    Bytes level(120);
    // The level layout has no angles or slope: the pile mode takes 48, the pile value 56, and the
    // memo moves up to 64.
    level.u8(0, 0xA0).u8(1, 11).text(2, u"No.12+3.500").f64(32, 243.5).f64(40, 1.25).u8(48, 0).f64(56, 1.8);
    level.text(64, u"杭あり").u8(119, 0x5A);
    EXPECT_EQ(std::vector<uint8_t>(entry, entry + 120), level.b);

    // A TP record passes only its backsight: angles and distance for a total station, the
    // staff reading for a level.
    ProfObsRecord tp = TsStation();
    tp.kind = kProfKindTp;
    tp.type = kProfBackTp;
    // Without a preparing function bytes 0 and 119 must not keep the level entry's marks. The
    // copied pile value and memo must not be passed either.
    ProfToServiceRecord(tp, entry, nullptr);
    Bytes tpTs(120);
    tpTs.u8(1, 2).text(2, u"No.12+3.500").f64(32, 243.5).f64(40, 1.6).f64(48, 123.4520).f64(56, 91.0305);
    tpTs.f64(64, 45.678);
    EXPECT_EQ(std::vector<uint8_t>(entry, entry + 120), tpTs.b);
}

} // namespace
} // namespace olza::profobs
