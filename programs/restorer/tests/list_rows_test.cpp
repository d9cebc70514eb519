// The rows of the nine safety-log lists from records written out by hand at the offsets the
// observation programs log them, the date text read back, the degree text, and the base
// stations' positions through the geodetic library against values worked out with PROJ's cs2cs.

#include "programs/restorer/list_cells.h"
#include "programs/restorer/list_rows.h"
#include "programs/restorer/tests/list_records.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace olza::restorer::test {
namespace {

using Cells = std::vector<std::u16string>;
using Row = std::optional<Cells>;

// Passes the bytes to the list as one log record. The rows object comes in by reference because a
// list can carry state between records: kind 6 gives no rows until a base has gone through the
// same object.
Row RowOf(SafetyListRows& rows, const Bytes& b) {
    return rows.Row(rules::Record(b.data(), static_cast<int>(b.size())));
}

// Text for failure messages. A missing row gives "(no row)" and an empty row an empty string, so
// the two stay distinct; the bar after each cell keeps blank cells visible, so {"", "12"} prints
// as "|12|".
std::string Show(const Row& row) {
    if (!row)
        return "(no row)";
    std::string s;
    for (const std::u16string& c : *row) {
        for (char16_t ch : c)
            s += ch < 0x80 ? static_cast<char>(ch) : '?';
        s += '|';
    }
    return s;
}

TEST(ListCells, DateTextAndItsReadBack) {
    EXPECT_EQ(LogDateText({2026, 3, 9, 7, 5}), u"2026/03/09 07:05");
    RecoveryDateTime at;
    // The date text is sixteen characters long and what follows it is ignored. A text one digit
    // short fails below, as do dashes or a letter inside a number.
    ASSERT_TRUE(ReadLogDateText(u"2026/12/31 23:59 and more", &at));
    EXPECT_EQ(at.year, 2026);
    EXPECT_EQ(at.month, 12);
    EXPECT_EQ(at.day, 31);
    EXPECT_EQ(at.hour, 23);
    EXPECT_EQ(at.minute, 59);
    for (const char16_t* bad : {u"", u"2026/12/31 23:5", u"----/12/31 23:59", u"2026/1a/31 23:59"})
        EXPECT_FALSE(ReadLogDateText(bad, &at));
}

TEST(ListCells, DegreeTextWithoutSign) {
    // Decimal degrees go in here, not packed angles. Rounding to six decimals carries upward:
    // 59.9999999 seconds become 60, which lifts 35-59 to 36-00-00. NaN, infinity and 1e300 give an
    // empty text.
    struct Case {
        double degrees;
        const char16_t* text;
    } cases[] = {
        {36.0, u"36-00-00.000000"},
        {36.5, u"36-30-00.000000"},
        {140.0 + 5.0 / 60 + 7.1234565 / 3600, u"140-05-07.123457"}, // half up at the sixth decimal
        {35.0 + 59.0 / 60 + 59.9999999 / 3600, u"36-00-00.000000"}, // the rounding carries
        {-36.25, u"36-15-00.000000"},                               // no sign
        {0.0, u"0-00-00.000000"},
        {NAN, u""}, // a damaged record
        {INFINITY, u""},
        {1e300, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDegrees(c.degrees), c.text) << c.degrees;
}

// These cells take packed angles, with two digits each of minutes and seconds after the point:
// 123.4530 reads 123-45-30. Degrees are padded to three places. DistanceCell takes the places
// before the point, then the decimals, so 1.2345 with 2 and 3 becomes " 1.235".
TEST(ListCells, AngleAndDistanceCells) {
    EXPECT_EQ(AngleCell(kH), u"123-45-30");
    EXPECT_EQ(AngleCell(kV), u" 89-59-59");
    EXPECT_EQ(AngleCell(kH, 1), u"123-45-30.0");
    EXPECT_EQ(DistanceCell(kD), u" 200.500");
    EXPECT_EQ(DistanceCell(1.2345, 2, 3), u" 1.235");
    EXPECT_EQ(DistanceCell(kD, 4, 4), u" 200.5000");
}

TEST(ListColumns, TablesPerKind) {
    // The count includes the date column, which the rows leave out: kind 0 has seven columns for
    // the six cells of its rows. Alignment is 0 for left, 1 for right, 2 for centred.
    struct Case {
        int kind;
        size_t count;
        int lastAlign, lastDigits;
    } cases[] = {{0, 7, 1, 11}, {1, 4, 2, 11}, {2, 6, 1, 11}, {3, 11, 0, 6}, {4, 8, 1, 11},  {5, 6, 1, 13},
                 {6, 6, 1, 13}, {7, 9, 1, 11}, {8, 7, 1, 11}, {9, 7, 1, 11}, {10, 7, 1, 11}, {11, 7, 1, 11}};
    for (const Case& c : cases) {
        const auto columns = SafetyListColumns(c.kind);
        ASSERT_EQ(columns.size(), c.count) << c.kind;
        EXPECT_EQ(std::u16string(columns[0].head), u"日時");
        EXPECT_EQ(columns[0].digits, 17);
        EXPECT_EQ(columns.back().align, c.lastAlign) << c.kind;
        EXPECT_EQ(columns.back().digits, c.lastDigits) << c.kind;
    }
    EXPECT_EQ(SafetyListColumns(10)[4].digits, 13); // the fixed-point angles are wider
    EXPECT_EQ(SafetyListColumns(3)[1].head, std::u16string(u"ﾊﾟｰﾄNo"));
}

const Cells kStationDashes{u"   12", u"----", u"-----", u"---------", u"---------", u"---------"};

TEST(ListRows, PlaneAndSpurRows) {
    // Kind 0 reads 96-byte records where 2 is a station, 3 a backsight and 4 a sighting; byte 4
    // picks the method and byte 5 the face. Kinds 8 and 9 read 104-byte records numbered 0, 1 and
    // 2, with the face in byte 4. So Sighting(96, 4, 1, 2, false) shows method 1 with face 2L, and
    // Sighting(104, 2, 1, 0, false) shows 1L, both with dashes for the distance.
    struct Case {
        int kind;
        Bytes record;
        // An engaged but empty Cells is a row that shows just its date; std::nullopt would mean no
        // row at all.
        Row row;
    } cases[] = {
        {0, Station(96, 2, 12), kStationDashes},
        {0, Sighting(96, 3, 0, 1, true),
         Cells{u"", u"後視(1L)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {0, Sighting(96, 4, 0, 0, true),
         Cells{u"", u"多角(1r)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {0, Sighting(96, 4, 1, 2, false),
         Cells{u"", u"境界(2L)", u" 1001", u"123-45-30", u" 89-59-59", u"---------"}},
        {0, Sighting(96, 4, 2, 3, true),
         Cells{u"", u"突出(2r)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {0, Sighting(96, 4, 3, 4, true),
         Cells{u"", u"現況(3r)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {0, Sighting(96, 4, 3, 5, true),
         Cells{u"", u"現況(3L)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {0, Station(96, 0, 12), Cells{}}, // conditions and route: only the date
        {0, Station(96, 1, 12), Cells{}},
        {8, Station(104, 0, 12), kStationDashes},
        {8, Sighting(104, 1, 0, 0, true),
         Cells{u"", u"後視(1r)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {9, Sighting(104, 2, 1, 0, false),
         Cells{u"", u"視準(1L)", u" 1001", u"123-45-30", u" 89-59-59", u"---------"}},
        {9, Station(104, 5, 12), Cells{}},
    };
    for (const Case& c : cases) {
        auto rows = MakeSafetyListRows(c.kind);
        const Row row = RowOf(*rows, c.record);
        EXPECT_EQ(row, c.row) << c.kind << ": " << Show(row);
    }
}

TEST(ListRows, BoundaryAndCollectorRows) {
    auto bound = MakeSafetyListRows(1);
    Bytes b = Zero(120);
    EXPECT_EQ(RowOf(*bound, b), (Cells{u"-----", u"-----", u"観測条件"}));
    Put<int32_t>(b, 4, 7);
    Put<int32_t>(b, 8, 8);
    const char16_t* methods[] = {u"２辺夾角", u"直接観測", u"相互偏心", u"テープ　"};
    for (int32_t kind = 1; kind <= 4; ++kind) {
        Put<int32_t>(b, 0, kind);
        EXPECT_EQ(RowOf(*bound, b), (Cells{u"    7", u"    8", methods[kind - 1]})) << kind;
    }
    Put<int32_t>(b, 0, 5);
    EXPECT_EQ(RowOf(*bound, b), Cells{});

    auto grab = MakeSafetyListRows(2);
    Bytes g = Zero(48);
    // The number at offset 4 lands in the station column for kind 0 and in the sighted column for
    // kind 1, where the station cell stays blank.
    Put<int32_t>(g, 4, 31);
    EXPECT_EQ(RowOf(*grab, g), (Cells{u"   31", u"-----", u"---------", u"---------", u"---------"}));
    Put<int32_t>(g, 0, 1);
    Put<double>(g, 16, kH);
    Put<double>(g, 24, kV);
    Put<double>(g, 32, kD);
    EXPECT_EQ(RowOf(*grab, g), (Cells{u"", u"   31", u"123-45-30", u" 89-59-59", u" 200.500"}));
}

TEST(ListRows, CrossSectionMethods) {
    const std::u16string id = u"3", add = u"20.2500", name = u"No.3";
    // Xsec fills the set-up and the observation fields with different values, so a cell read from
    // the wrong half shows up: height 1.500 belongs to a set-up, 2.125 to an observation. The
    // method decides the rest: a level has no angles, and a pole neither angles nor pile length.
    struct Case {
        int32_t kind;
        uint8_t method;
        Cells tail;
    } cases[] = {
        {0, 0, {u"ＴＳ直接設置", name, u"   1.500"}},
        {0, 1, {u"ＴＳ間接設置", name, u"   1.500", u"  12.250", u"123-45-30", u" 89-59-59"}},
        {0, 2, {u"レベル設置", name, u"   1.500"}},
        {1, 0, {u"ＴＳ観測", name, u"   2.125", u"  15.500", u"270-00-05", u" 89-59-59", u" 1.235", u"右"}},
        {1, 1, {u"レベル観測", name, u"   2.125", u"  15.500", u"", u"", u" 1.235", u"右"}},
        {1, 2, {u"ポール観測", name, u"   2.125", u"  15.500", u"", u"", u"", u"右"}},
        {1, 3, {}}, // only the first three cells
        {2, 0, {}},
    };
    auto rows = MakeSafetyListRows(3);
    for (const Case& c : cases) {
        // With an empty tail these two cells remain; together with the date they are the three
        // that the table speaks of.
        Cells expected{id, add};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        const Row row = RowOf(*rows, Xsec(c.kind, c.method));
        EXPECT_EQ(row, expected) << c.kind << "/" << int(c.method) << ": " << Show(row);
    }
    Bytes left = Xsec(1, 2);
    left[73] = 0;
    EXPECT_EQ(RowOf(*rows, left)->back(), u"左");
}

TEST(ListRows, ProfileOutwardAndReturn) {
    auto rows = MakeSafetyListRows(4);
    Bytes head = Zero(136);
    PutText(head, 8, u"縦断A");
    EXPECT_EQ(RowOf(*rows, head), (Cells{u"縦断情報", u"縦断A"}));
    const Cells angles{u"123-45-30", u" 89-59-59", u"45.250"};
    // Direction 1 is outward; the other values tried, 0 and 2, read as return. Without the ts byte
    // the row ends after the height, although Prof writes angles and a distance into every record.
    struct Case {
        uint8_t kind, direction, ts;
        const char16_t* head;
        bool withAngles;
    } cases[] = {{1, 1, 1, u"往路:ＴＳ設置", true},
                 {1, 2, 0, u"復路:レベル設置", false},
                 {2, 1, 0, u"往路:レベル観測", false},
                 {2, 2, 1, u"復路:ＴＳ観測", true},
                 {2, 0, 1, u"復路:ＴＳ観測", true}};
    for (const Case& c : cases) {
        Cells expected{c.head, u"BP", u"100.0000", u"1.500"};
        if (c.withAngles)
            expected.insert(expected.end(), angles.begin(), angles.end());
        EXPECT_EQ(RowOf(*rows, Prof(c.kind, c.direction, c.ts)), expected) << int(c.kind) << int(c.direction);
    }
    EXPECT_EQ(RowOf(*rows, Prof(3, 1, 1)), Cells{});
}

TEST(ListRows, ControlPointRows) {
    auto rows = MakeSafetyListRows(7);
    Bytes cls = Ctrl(0);
    cls[36] = 0;
    cls[37] = 2;
    EXPECT_EQ(RowOf(*rows, cls), (Cells{u"路線名[R1]", u"図根多角:甲三"}));
    cls[36] = 1;
    cls[37] = 5;
    EXPECT_EQ(RowOf(*rows, cls), (Cells{u"路線名[R1]", u"細部図根:乙三"}));

    // Start, backsight and arrival points come from offsets 40, 44 and 48. The number at 52 adds
    // its part to the text when it is not zero.
    Bytes route = Ctrl(1);
    Put<int32_t>(route, 40, 1);
    Put<int32_t>(route, 44, 2);
    Put<int32_t>(route, 48, 9);
    EXPECT_EQ(RowOf(*rows, route), (Cells{u"路線情報", u"出発(1)後視(2)到着(9)"}));
    Put<int32_t>(route, 52, 4);
    EXPECT_EQ(RowOf(*rows, route), (Cells{u"路線情報", u"出発(1)後視(2)到着(9)取付(4)"}));

    // Offset 48 is the instrument point here but the target height in a sighting, so the field has
    // no meaning without the record kind.
    Bytes station = Ctrl(2);
    Put<int32_t>(station, 48, 1);
    Put<double>(station, 112, 1.455);
    EXPECT_EQ(RowOf(*rows, station), (Cells{u"器械点情報", u"器械", u"    1", u"1.455", u"------",
                                            u"---------", u"---------", u"---------"}));

    // Faces 0 to 3 read 1r, 1L, 2L, 2r. CtrlSighting writes a height, a vertical angle and a
    // distance into every record, so the dashes come from the face and the distance flag, not from
    // empty fields.
    struct Case {
        int32_t kind;
        uint8_t face;
        bool distance;
        Cells row;
    } cases[] = {
        {3,
         0,
         true,
         {u"観測点情報", u"後視(1r)", u"    2", u"-----", u"1.600", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {4,
         1,
         false,
         {u"観測点情報", u"視準(1L)", u"    2", u"-----", u"------", u"123-45-30", u" 89-59-59",
          u"---------"}},
        // The second set: no vertical angle, no target height.
        {4,
         2,
         true,
         {u"観測点情報", u"視準(2L)", u"    2", u"-----", u"------", u"123-45-30", u"---------",
          u" 200.500"}},
        {3,
         3,
         true,
         {u"観測点情報", u"後視(2r)", u"    2", u"-----", u"------", u"123-45-30", u"---------",
          u" 200.500"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowOf(*rows, CtrlSighting(c.kind, c.face, c.distance)), c.row) << c.kind << int(c.face);
    EXPECT_EQ(RowOf(*rows, Ctrl(5)), Cells{});
}

TEST(ListRows, FixedPointRowsByClass) {
    for (int kind : {10, 11}) {
        SCOPED_TRACE(kind);
        // Both lists read one log, and offset 4 tells whose record it is: 0 for kind 10, 2 for
        // kind 11. The other list's records must give no row, not an empty one, or bare dates
        // would appear.
        const int32_t mine = kind == 10 ? 0 : 2, other = kind == 10 ? 2 : 0;
        auto rows = MakeSafetyListRows(kind);
        EXPECT_EQ(RowOf(*rows, Fix(0, mine)),
                  (Cells{u"条件", u"-----", u"-----", u"---------", u"---------", u"---------"}));
        EXPECT_EQ(RowOf(*rows, Fix(1, mine)),
                  (Cells{u"器械", u"   40", u"-----", u"---------", u"---------", u"---------"}));
        for (int32_t k = 0; k <= 3; ++k)
            EXPECT_EQ(RowOf(*rows, Fix(k, other)), std::nullopt) << k;
        // A backsight without a distance flag shows none; a sighting always shows its distance.
        EXPECT_EQ(RowOf(*rows, Fix(2, mine)),
                  (Cells{u"後視", u"", u"   41", u"123-45-30.0", u"89-59-59.0", u"---------"}));
        Bytes back = Fix(2, mine);
        back[139] = 1;
        EXPECT_EQ(RowOf(*rows, back)->back(), u" 200.5000");
        EXPECT_EQ(RowOf(*rows, Fix(3, mine)),
                  (Cells{u"視準", u"", u"   41", u"123-45-30.0", u"89-59-59.0", u" 200.5000"}));
        // Once the second face is in, its values.
        Bytes second = Fix(3, mine);
        // A 1 at offset 144 switches the row to the second face, whose values lie 48 bytes after
        // the first: the angle at 152 after 104, the distance flag at 187 after 139.
        Put<int32_t>(second, 144, 1);
        EXPECT_EQ(RowOf(*rows, second),
                  (Cells{u"視準", u"", u"   41", u"270-00-05.0", u"89-59-59.0", u"  12.3457"}));
        Put<int32_t>(second, 0, 2);
        EXPECT_EQ(RowOf(*rows, second)->back(), u"---------");
        second[187] = 1;
        EXPECT_EQ(RowOf(*rows, second)->back(), u"  12.3457");
    }
}

class KinRows : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The settings come first, as the position test sets its zone and datum through them
        // before converting a base.
        JKJknInit();
    }
};

TEST_F(KinRows, SilentBeforeTheFirstBaseAndClassTextsByMode) {
    auto rows = MakeSafetyListRows(6);
    EXPECT_EQ(RowOf(*rows, KinObservation(0)), std::nullopt);
    EXPECT_EQ(RowOf(*rows, KinPoint(2)), std::nullopt); // before the base: not taken either
    const Row base = RowOf(*rows, KinBase(1, 36.5, 140.25, 45.5, 0));
    EXPECT_EQ(base, (Cells{u"開始", u"7", u"36-30-00.000000", u"140-15-00.000000", u"45.500000"}));
    const Cells tail{u"501", u"36-30-00.000000", u"140-15-00.000000", u"45.123457"};
    auto observation = [&](uint8_t cls) {
        const Row r = RowOf(*rows, KinObservation(cls));
        return r ? r->front() : std::u16string(u"(no row)");
    };
    // Still worded by the single table, so the mode 2 sent before the base left no trace; had it
    // counted, class 1 would read ←復.
    EXPECT_EQ(*RowOf(*rows, KinObservation(1)), (Cells{u"検測", tail[0], tail[1], tail[2], tail[3]}));
    // Class texts for modes 0 and 1, then for modes 2 and 3. A point record gives no row itself
    // but sets the mode for the observations after it. Class 4 keeps its row with a blank first
    // cell.
    const char16_t* single[] = {u"観測", u"検測", u"再測", u"点検", u""};
    const char16_t* running[] = {u"往→", u"←復", u"再→", u"復→", u""};
    for (uint8_t mode : {0, 1, 2, 3}) {
        EXPECT_EQ(RowOf(*rows, KinPoint(mode)), std::nullopt);
        for (uint8_t cls = 0; cls <= 4; ++cls)
            EXPECT_EQ(observation(cls), mode <= 1 ? single[cls] : running[cls]) << int(mode) << int(cls);
    }
    Bytes other = Kin(3);
    EXPECT_EQ(RowOf(*rows, other), std::nullopt);
}

// "%d-%02d-%09.6f" back to degrees.
double Degrees(const std::u16string& text) {
    // Copying char by char is enough, as the text holds digits, hyphens and a point.
    // 36-30-00.000000 comes back as 36 + 30 / 60 = 36.5.
    const std::string s(text.begin(), text.end());
    int d = 0, m = 0;
    double sec = 0;
    EXPECT_EQ(std::sscanf(s.c_str(), "%d-%d-%lf", &d, &m, &sec), 3) << s;
    return d + m / 60.0 + sec / 3600.0;
}

TEST_F(KinRows, BasePositionsByTypeAgainstCs2cs) {
    SetIntJkn(u"ZahyoKei", 9);
    // The type says how a, b and c are meant: latitude, longitude and height for 0 and 1, plane
    // coordinates with geoid height n for 2, geocentric coordinates for 3. Type 4 is none of
    // these, and its row keeps five cells with the position blank.
    struct Case {
        int datum;
        uint8_t type;
        double a, b, c, n;
        double lat, lon, h; // NaN: the cells stay empty
    } cases[] = {
        // cs2cs EPSG:4301 EPSG:6668 of the Tokyo datum's position at height 0: the library shifts
        // the datum on the ellipsoid and keeps the height.
        {1, 0, 36.103, 140.087, 50.0, 0, 36.106200062338, 140.083721631430, 50.0},
        {0, 0, 36.103, 140.087, 50.0, 0, 36.103, 140.087, 50.0},
        {0, 1, 36.5, 140.25, 45.5, 0, 36.5, 140.25, 45.5},
        // cs2cs EPSG:6677 EPSG:6668 of zone IX's (11457.523886, 22839.482701): 36.103 N 140.087 E;
        // the geoid height is added below 999.
        {0, 2, 11457.523886, 22839.482701, 20.0, 40.0, 36.103, 140.087, 60.0},
        {0, 2, 11457.523886, 22839.482701, 20.0, 999.0, 36.103, 140.087, 20.0},
        // cs2cs EPSG:4978 EPSG:6667.
        {0, 3, -3869297.5138, 3436571.3345, 3717369.3757, 0, 35.872988847, 138.389665471, 1003.859955},
        {0, 4, 1, 2, 3, 0, NAN, NAN, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "datum " << c.datum << " type " << int(c.type));
        SetIntJkn(u"SokuchiKei", c.datum);
        auto rows = MakeSafetyListRows(5);
        const Row row = RowOf(*rows, KinBase(c.type, c.a, c.b, c.c, c.n));
        ASSERT_TRUE(row);
        ASSERT_EQ(row->size(), 5u);
        if (std::isnan(c.lat)) {
            EXPECT_EQ((*row)[2], u"");
            EXPECT_EQ((*row)[4], u"");
            continue;
        }
        // The text resolves a millionth of a second, about 3e-10 degrees. The tolerance, roughly
        // 0.2 mm on the ground, leaves room for that rounding and for expected values given to
        // nine decimals.
        EXPECT_NEAR(Degrees((*row)[2]), c.lat, 2e-9);
        EXPECT_NEAR(Degrees((*row)[3]), c.lon, 2e-9);
        const std::string h((*row)[4].begin(), (*row)[4].end());
        EXPECT_NEAR(std::stod(h), c.h, 1e-5);
        // The point and six decimals make seven characters: 60.000000 is nine long with its point
        // at index 2.
        EXPECT_EQ(h.size() - h.find('.'), 7u) << h; // six decimals
    }
}

} // namespace
} // namespace olza::restorer::test
