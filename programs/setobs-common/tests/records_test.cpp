// The records of programs 350, 351 and 352 against bytes written out by hand from the layout, and
// the rules every stored observation follows.

#include "common/records/setobs_records.h"
#include "programs/setobs-common/field_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

namespace olza::setobs {
namespace {

using namespace records;

// A record image: zero everywhere except the given runs of bytes.
template <size_t N>
struct Image {
    // Starts as zeros, so a byte that no run names is expected to be zero, gaps between fields
    // included.
    std::array<uint8_t, N> bytes{};
    // Writes the run from offset upwards and returns the image itself, which lets calls be
    // chained. The offset plus the run's length must stay within N, because operator[] does not
    // check it.
    Image& at(size_t offset, std::initializer_list<uint8_t> run) {
        for (uint8_t b : run)
            bytes[offset++] = b;
        return *this;
    }
};
using Record = Image<kSetObsRecordSize>;

// Takes the object's bytes as they lie in memory, gaps included, so a comparison pins each field's
// offset and width and not just its value. T must be trivially copyable for memcpy.
template <typename T>
std::array<uint8_t, sizeof(T)> BytesOf(const T& r) {
    std::array<uint8_t, sizeof(T)> out;
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

TEST(SetObsRecords, RouteConditionsDefaultsAndValues) {
    Record defaults;
    // Bytes 6 to 12 are the non-zero defaults: sets 2, verticalSets 1, distanceSets 2, then the
    // limits 20, 30, 60 and 15.
    defaults.at(0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x14, 0x1E, 0x3C, 0x0F});
    EXPECT_EQ(BytesOf(RouteConditionsRecord{}), defaults.bytes);

    RouteConditionsRecord r; // 細部図根 乙一
    r.observationClass = 1;
    r.accuracyClass = 3;
    r.sets = 1;
    r.verticalSets = 1;
    r.distanceSets = 1;
    r.observationLimit = 60;
    r.doubleAngleLimit = 0;
    r.constantLimit = 90;
    r.distanceLimit = 30;
    Record expected;
    // The run starts at 4 because the leading four bytes stay zero. The limits follow one byte
    // each: 60 is 0x3C, 0 stays 0x00, 90 is 0x5A and 30 is 0x1E.
    expected.at(4, {0x01, 0x03, 0x01, 0x01, 0x01, 0x3C, 0x00, 0x5A, 0x1E});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

TEST(SetObsRecords, RouteDefinition) {
    Record defaults;
    // A fresh definition already has order 1 at offset 4 and attachUsed 1 at offset 24.
    defaults.at(0, {0x01, 0, 0, 0, 0x01}).at(24, {0x01, 0, 0, 0});
    EXPECT_EQ(BytesOf(RouteDefinitionRecord{}), defaults.bytes);

    RouteDefinitionRecord r;
    r.order = 12;
    r.startPoint = 1;
    r.backsightPoint = 2;
    r.arrivalPoint = 300;
    r.attachPoint = 70000;
    r.attachUsed = 1;
    r.reverse = 1;
    Record expected;
    // Integers are four bytes, low byte first: 300 is 0x012C and gives 2C 01 00 00, 70000 is
    // 0x00011170 and gives 70 11 01 00.
    expected.at(0, {0x01, 0, 0, 0, 0x0C, 0, 0, 0})
        .at(8, {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x70, 0x11, 0x01, 0x00})
        .at(24, {0x01, 0, 0, 0, 0x01, 0, 0, 0});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

// Sets the fields both programs share and leaves kind and the bytes from 88 on to the test.
// StationImage spells out the same values, so the two have to be changed together.
StationRecord FilledStation() {
    StationRecord r;
    const uint8_t stamp[9] = {26, 12, 13, 9, 5, 30, 10, 45, 0};
    std::memcpy(r.date, stamp, 9);
    r.stationPoint = 1001;
    r.scale = 1.0;
    r.elevation = 100.0;
    r.carried = 7;
    r.ppm = -2.0;
    r.weather = 1;
    r.wind = 2;
    r.temperature = 20.0;
    r.pressure = 1013.0;
    r.instrumentHeight = 1.5;
    return r;
}

Record StationImage(uint8_t kind) {
    Record img;
    // The nine stamp bytes follow kind directly and end at 12; the point number starts at 16.
    // Doubles are IEEE 754 with the low byte first, so 1.0 ends in F0 3F and -2.0 in 00 C0.
    img.at(0, {kind, 0, 0, 0, 0x1A, 0x0C, 0x0D, 0x09, 0x05, 0x1E, 0x0A, 0x2D, 0x00})
        .at(16, {0xE9, 0x03, 0, 0})
        .at(24, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F})
        .at(32, {0, 0, 0, 0, 0, 0, 0x59, 0x40})
        .at(40, {0x07, 0, 0, 0})
        .at(48, {0, 0, 0, 0, 0, 0, 0x00, 0xC0})
        .at(56, {0x01, 0x02})
        .at(64, {0, 0, 0, 0, 0, 0, 0x34, 0x40})
        .at(72, {0, 0, 0, 0, 0, 0xA8, 0x8F, 0x40})
        .at(80, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    return img;
}

TEST(SetObsRecords, StationOfTheControlProgramEndFlagAt88) {
    StationRecord r = FilledStation();
    r.kind = kCtrlStation;
    r.ctrlEndFlag = 1;
    Record expected = StationImage(2);
    // Here offset 88 holds the end flag itself.
    expected.at(88, {0x01, 0, 0, 0});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

TEST(SetObsRecords, StationOfTheProjectionProgramGradeAt88FlagAt92) {
    StationRecord r = FilledStation();
    r.kind = kSpurStation;
    r.spurAccuracyClass = 5;
    r.spurEndFlag = 1;
    Record expected = StationImage(0);
    // The same offset 88 now holds the accuracy class and pushes the end flag to 92, so these
    // bytes can only be read once the program is known.
    expected.at(88, {0x05, 0, 0, 0, 0x01, 0, 0, 0});
    EXPECT_EQ(BytesOf(r), expected.bytes);
}

TEST(SetObsRecords, ObservationWithRemark) {
    ObservationRecord r;
    r.kind = kSpurPoint;
    r.setIndex = 1;
    r.pointType = 1;
    r.pointNo = 1234;
    r.targetHeight = 1.5;
    r.distanceFlag = 1;
    r.signClass = 3;
    r.materialClass = 4;
    r.ha = 90.5;
    r.va = 88.25;
    r.sd1 = 12.5;
    r.sd2 = 12.75;
    r.source = 1;
    r.prismConstant = -30;
    r.sequence = 5;
    const char16_t remark[] = u"備考A";
    // sizeof counts the terminator as well: four UTF-16 units, eight bytes.
    std::memcpy(r.remark, remark, sizeof remark);
    Record expected;
    // Checks a negative integer, -30 as E2 FF FF FF at 68, and UTF-16 text with the low byte
    // first, U+5099 as 99 50 at 76.
    expected.at(0, {0x02, 0, 0, 0, 0x01, 0x01})
        .at(8, {0xD2, 0x04, 0, 0})
        .at(16, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F})
        .at(24, {0x01, 0x03, 0x04})
        .at(32, {0, 0, 0, 0, 0, 0xA0, 0x56, 0x40})
        .at(40, {0, 0, 0, 0, 0, 0x10, 0x56, 0x40})
        .at(48, {0, 0, 0, 0, 0, 0, 0x29, 0x40})
        .at(56, {0, 0, 0, 0, 0, 0x80, 0x29, 0x40})
        .at(64, {0x01})
        .at(68, {0xE2, 0xFF, 0xFF, 0xFF, 0x05, 0, 0, 0})
        .at(76, {0x99, 0x50, 0x03, 0x80, 0x41, 0x00});
    EXPECT_EQ(BytesOf(r), expected.bytes);
    // A new record: from the instrument.
    Record fresh;
    // A default record is not all zero: kind is 4 and source is 9.
    fresh.at(0, {0x04}).at(64, {0x09});
    EXPECT_EQ(BytesOf(ObservationRecord{}), fresh.bytes);
}

TEST(SetObsRecords, SafetyBlockOfTheControlProgram) {
    ControlSafetyBlock b;
    b.workRecord = 5;
    b.name[0] = u'R';
    b.name[1] = u'1';
    RouteDefinitionRecord d;
    std::memcpy(b.record, &d, sizeof d);
    // Arrays of different length do not compare, so the 136 also fixes the block's size at compile
    // time. The embedded definition starts at 32, which puts its attachUsed default at 32 + 24 =
    // 56.
    Image<136> expected;
    expected.at(0, {0x05, 0, 0, 0, 0x52, 0x00, 0x31, 0x00}).at(32, {0x01, 0, 0, 0, 0x01}).at(56, {0x01});
    EXPECT_EQ(BytesOf(b), expected.bytes);
}

// One stored observation before and after ApplyFieldRules; what is printed with a failed check to
// tell the rows apart.
struct RuleCase {
    const char* what;
    bool control;
    int kind, setIndex, flag;
    double sd1, sd2;
    // Expected.
    int flagOut;
    double sd1Out, sd2Out;
    // firstValuesKept covers targetHeight and prismConstant, classesKept covers signClass and
    // materialClass.
    bool firstValuesKept, classesKept;
};

TEST(SetObsRecords, FieldRulesOfStoredObservations) {
    // The rows show the rules together. Distances need both the flag and a distance, and in the
    // control program a setIndex below 2. Target height and prism constant survive only at
    // setIndex 0, the classes only there and not on a backsight.
    const RuleCase cases[] = {
        {"1r foresight with a distance", true, kCtrlForesight, 0, 1, 10, 10.002, 1, 10, 10.002, true, true},
        {"1L keeps distances, drops first values", true, kCtrlForesight, 1, 1, 10, 0, 1, 10, 0, false, false},
        {"2L without distances", true, kCtrlForesight, 2, 1, 10, 10, 0, 0, 0, false, false},
        {"2r without distances", true, kCtrlBacksight, 3, 1, 10, 10, 0, 0, 0, false, false},
        {"backsight has no classes", true, kCtrlBacksight, 0, 1, 10, 0, 1, 10, 0, true, false},
        {"flag set without a distance", true, kCtrlForesight, 0, 1, 0, 0, 0, 0, 0, true, true},
        {"distances without the flag", true, kCtrlForesight, 1, 0, 10, 10, 0, 0, 0, false, false},
        {"351 face right keeps distances", false, kSpurPoint, 1, 1, 20, 20, 1, 20, 20, false, false},
        {"351 backsight face left", false, kSpurBacksight, 0, 1, 20, 0, 1, 20, 0, true, false},
        {"351 point face left", false, kSpurPoint, 0, 0, 20, 0, 0, 0, 0, true, true},
    };
    for (const RuleCase& c : cases) {
        ObservationRecord r;
        r.kind = c.kind;
        r.setIndex = static_cast<uint8_t>(c.setIndex);
        r.distanceFlag = static_cast<uint8_t>(c.flag);
        r.sd1 = c.sd1;
        r.sd2 = c.sd2;
        // These four start non-zero in each row, so a field that gets cleared can be told from one
        // that was never set.
        r.targetHeight = 1.6;
        r.prismConstant = -30;
        r.signClass = 2;
        r.materialClass = 3;
        // Works on the record in place; the second argument selects the control program's rules.
        ApplyFieldRules(&r, c.control);
        EXPECT_EQ(r.distanceFlag, c.flagOut) << c.what;
        EXPECT_EQ(r.sd1, c.sd1Out) << c.what;
        EXPECT_EQ(r.sd2, c.sd2Out) << c.what;
        EXPECT_EQ(r.targetHeight, c.firstValuesKept ? 1.6 : 0.0) << c.what;
        EXPECT_EQ(r.prismConstant, c.firstValuesKept ? -30 : 0) << c.what;
        EXPECT_EQ(r.signClass, c.classesKept ? 2 : 0) << c.what;
        EXPECT_EQ(r.materialClass, c.classesKept ? 3 : 0) << c.what;
    }
}

} // namespace
} // namespace olza::setobs
