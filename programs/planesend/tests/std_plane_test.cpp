// The standard writer of plane observation work records and the collection it walks, against
// lines written out by hand.

#include "programs/planesend/left_out.h"
#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"

#include "common/records/plane_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/writer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
namespace rec = olza::records::plane;

using namespace olza::planesend::testing;

// "多角", "境界", "突出", "晴れ", "曇り" in Shift-JIS.
const std::string kTaKaku = "\x91\xBD\x8A\x70", kKyokai = "\x8B\xAB\x8A\x45", kTosshutsu = "\x93\xCB\x8F\x6F";
const std::string kHare = "\x90\xB0\x82\xEA", kKumori = "\x93\xDC\x82\xE8";

// Kinds 3 and 4 are a backsight and a foresight, 5 and 6 the same two once superseded by a new
// observation. Class 1 marks a boundary point. The serial number seq is what the writer prints
// after /SHIJYUN, so it must follow the order of observation the test has in mind.
rec::ObservationRecord sight(int kind, int cls, int face, int point, double ha, double va, double sd1,
                             double sd2, int seq) {
    rec::ObservationRecord r;
    r.kind = kind;
    r.pointType = static_cast<uint8_t>(cls);
    r.faceStep = static_cast<uint8_t>(face);
    r.pointNo = point;
    r.ha = ha;
    r.va = va;
    r.sd1 = sd1;
    r.sd2 = sd2;
    // Printed as the first field of a sighting's last line; r5 in MakeTraverse overrides it with 9
    // to show this.
    r.source = 1;
    r.serial = seq;
    return r;
}

// Builds the tree the plane writer walks: settings and route blocks on the root, one child node
// per station, and set nodes with the sightings below each station. MakeWorkRecord and
// MakeTraverse are separate so that a test can leave out a root block or put other stations beside
// the usual two.
class StdPlane : public WriterTest {
public:
    static constexpr int kWork = 5;
    int ProgramNo() const override { return 33; }
    void Add(const JDbNodeLoc& node, const void* record) { WriterTest::Add(node, record, rec::kRecordSize); }

    // Adds the settings before the route, and either can be left out to provoke a refusal by
    // StdPlaneStart. The returned root is what MakeTraverse and CollectStations work from.
    JDbNodeLoc MakeWorkRecord(bool withSettings = true, bool withRoute = true) {
        EXPECT_EQ(JDbPart0add(0, kWork, u"ROUTE1", rec::kProgram, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        if (withSettings) {
            rec::ConditionsRecord c;
            // The members are horizontal, vertical and distance sets, but the line prints distance
            // before vertical: {2, 1, 3} becomes 2.0,3.0,1.0. Entry 1 stays at zero and prints as
            // 0.5 three times; entry 2 belongs to the third tolerance line.
            c.types[0] = {2, 1, 3};
            c.types[2] = {1, 1, 2};
            Add(root, &c);
        }
        if (withRoute) {
            rec::RouteRecord r;
            r.order = 2;
            // The four points fill the point lines of the route head in this order. Points 30 and
            // 0 come out with a blank name and empty coordinate fields.
            r.startPoint = 10;
            r.backsightPoint = 1;
            r.arrivalPoint = 30;
            r.attachPoint = 0;
            Add(root, &r);
        }
        return root;
    }
    // Station 10 (backsight 1, foresight 20, faces 0 and 1), then station 20 (backsight 10,
    // foresight 30 of class 1).
    void MakeTraverse(const JDbNodeLoc& root) {
        rec::StationRecord a;
        // start holds date and time in six bytes, end just a time in three, so the line reads
        // 261214,090507,102030.
        a.start[0] = 26, a.start[1] = 12, a.start[2] = 14, a.start[3] = 9, a.start[4] = 5, a.start[5] = 7;
        a.end[0] = 10, a.end[1] = 20, a.end[2] = 30;
        a.stationPoint = 10;
        a.scale = 0.999912;
        a.elevation = 12.345;
        a.carried = 7;
        a.ppm = 3.5;
        a.temperature = 20.0;
        // The pressure is written twice, as 1013.00 and converted from hPa to mmHg as 760; the
        // 1000.0 of station 20 gives 750.
        a.pressure = 1013.0;
        a.instrumentHeight = 1.45;
        const JDbNodeLoc na = Child(root);
        Add(na, &a);
        const JDbNodeLoc sa = Child(na);
        // Of the four sightings, r1 and r2 are on face 0, r3 and r4 on face 1. The distances of r3
        // and r4 are printed on the lines of r2 and r1, so 150.127 follows 150.123 and 150.125
        // under /SHIJYUN,1.
        rec::ObservationRecord r1 = sight(3, 0, 0, 1, 0.0, 90.0, 150.123, 150.125, 1);
        r1.targetHeight = 1.6;
        r1.prismConstant = -30;
        rec::ObservationRecord r2 = sight(4, 0, 0, 20, 123.4530, 89.5959, 200.5, 200.502, 2);
        r2.targetHeight = 1.5;
        r2.attribute = 2;
        rec::ObservationRecord r3 = sight(4, 0, 1, 20, 303.4532, 270.0001, 200.504, 200.506, 3);
        r3.attribute = 2;
        // Set although the face-1 line must print 0.000 as target height, which shows that the
        // value is suppressed there and not merely absent.
        r3.targetHeight = 1.5;
        rec::ObservationRecord r4 = sight(3, 0, 1, 1, 180.0002, 269.5958, 150.127, 0, 4);
        for (const auto* r : {&r1, &r2, &r3, &r4})
            Add(sa, r);

        rec::StationRecord b;
        b.start[0] = 26, b.start[1] = 12, b.start[2] = 14, b.start[3] = 10;
        b.end[0] = 10, b.end[1] = 30;
        b.stationPoint = 20;
        b.scale = 1.0;
        // Weather 1 and wind 2 give the code 32: wind plus one in the tens, weather plus one in
        // the units. Station 10 keeps the defaults and gets 11.
        b.weather = 1;
        b.wind = 2;
        b.temperature = -3.5;
        b.pressure = 1000.0;
        b.instrumentHeight = 1.5;
        const JDbNodeLoc nb = Child(root);
        Add(nb, &b);
        const JDbNodeLoc sb = Child(nb);
        // This backsight on station 10 has the same distance, 200.5, as the first one of r2, the
        // sighting that led from station 10 to here.
        rec::ObservationRecord r5 = sight(3, 0, 0, 10, 0.0, 90.0, 200.5, 0, 5);
        r5.source = 9;
        rec::ObservationRecord r6 = sight(4, 1, 0, 30, 45.0, 90.0, 50.0, 0, 6);
        r6.targetHeight = 1.2;
        // Too long for the field of four digits, so the expected line has blanks and 0 in its
        // place.
        r6.attribute = 10000;
        r6.prismConstant = 5;
        Add(sb, &r5);
        Add(sb, &r6);
    }

    // Steps the writer until it returns something other than -1. The guard stops a writer that
    // never finishes; Run then returns -1 and the caller's check for 0 fails instead of the test
    // hanging.
    int Run() {
        int rc = -1;
        for (int guard = 0; rc == -1 && guard < 1000; ++guard)
            rc = StdPlaneStep();
        return rc;
    }
};

// Shared by three tests, because station 20 must read the same in both send forms and under the
// type filter. The sight numbers stay 5 and 6 even where station 10 is passed over, since they are
// the stored serial numbers and not a count of the lines sent.
std::vector<std::string> station_b_section() {
    return {"/KIKAI",
            "   20,P20" + std::string(13, ' ') + ",,,",
            kA10,
            "2,   0.000, 1.500,1.000000,,",
            "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
            "261214,100000,103000",
            "32," + kKumori + ", -3.5, 750,  0, 0.0,1000.00",
            "   30," + k16,
            "/SHIJYUN,5",
            "1,0,   0,",
            "   10,A10" + std::string(13, ' '),
            "  0.0000, 90.0000, 200.500,   0.000,   0.000,   0.000, 0.000",
            "9,    ,0",
            "/SHIJYUN,6",
            "2,0,   5,",
            "   30," + k16,
            " 45.0000, 90.0000,  50.000,   0.000,   0.000,   0.000, 1.200",
            "1,    ,0",
            "/END"};
}

// Mode 1 is the route form: the head carries the route order, the elevation and scale of the first
// station and the route's four points, and the stations follow the chain from 10 to 20.
TEST_F(StdPlane, RouteFormWritesTheTraverseInRouteOrder) {
    MakeTraverse(MakeWorkRecord());
    SetStationSendMode(1);
    ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_EQ(Run(), 0);
    // The head takes 14 lines, station 10 another 29 and station 20 another 19, which with /EOP
    // makes 63. The refusal indexes in ASendErrorIsReturnedWithoutMovingTheStep count on this
    // layout.
    std::vector<std::string> want = {
        "/HEAD,ROUTECALC,3.3",
        kTaKaku + " ,2.0,3.0,1.0",
        kKyokai + " ,0.5,0.5,0.5",
        kTosshutsu + " ,1.0,2.0,1.0",
        "/ROUTECALC",
        "  5,ROUTE1      ",
        "ROUTE1      ",
        " 2,  12.345,0.999912,",
        "261214,YAMADA.T,TS-9 A1,TS-9,A1",
        "11," + kHare + ", 20.0, 760,1013.00",
        kA10,
        kBM1,
        "   30," + k16 + ",,,",
        "    0," + k16 + ",,,",
        "/KIKAI",
        kA10,
        kBM1,
        "2,  12.345, 1.450,0.999912,,",
        "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
        "261214,090507,102030",
        "11," + kHare + ", 20.0, 760,  7, 3.5,1013.00",
        "   20,P20" + std::string(13, ' '),
        "/SHIJYUN,1",
        "1,0, -30,",
        "    1,BM1" + std::string(13, ' '),
        "  0.0000, 90.0000, 150.123, 150.125, 150.127,   0.000, 1.600",
        "1,    ,0",
        "/SHIJYUN,2",
        "1,0,   0,",
        "   20,P20" + std::string(13, ' '),
        "123.4530, 89.5959, 200.500, 200.502, 200.504, 200.506, 1.500",
        "1,   2,2",
        // Face step 1 follows the face-0 targets backwards: the foresight, then the backsight.
        "/SHIJYUN,3",
        "1,1,   0,",
        "   20,P20" + std::string(13, ' '),
        "303.4532,270.0001,   0.000,   0.000,   0.000,   0.000, 0.000",
        "1,   2,2",
        "/SHIJYUN,4",
        "1,1,   0,",
        "    1,BM1" + std::string(13, ' '),
        "180.0002,269.5958,   0.000,   0.000,   0.000,   0.000, 0.000",
        "1,    ,0",
        "/END",
    };
    for (const std::string& line : station_b_section())
        want.push_back(line);
    want.push_back("/EOP");
    EXPECT_EQ(g_lines, want);
}

TEST_F(StdPlane, PerStationFormWithAPartialRange) {
    MakeTraverse(MakeWorkRecord());
    SetStationSendMode(0);
    SetPartialRange(1, 30, 20); // used as 20..30: station 10 is passed over
    ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_EQ(Run(), 0);
    // Outside the route form the head keeps its number of lines, but the seven route lines hold
    // just their commas.
    std::vector<std::string> want = {"/HEAD,TUIKAI,3.3",
                                     kTaKaku + " ,2.0,3.0,1.0",
                                     kKyokai + " ,0.5,0.5,0.5",
                                     kTosshutsu + " ,1.0,2.0,1.0",
                                     "/ROUTECALC",
                                     "  5,ROUTE1      ",
                                     "ROUTE1      ",
                                     ",,,",
                                     ",,,,",
                                     ",,,",
                                     ",,,,",
                                     ",,,,",
                                     ",,,,",
                                     ",,,,"};
    for (const std::string& line : station_b_section())
        want.push_back(line);
    want.push_back("/EOP");
    EXPECT_EQ(g_lines, want);
}

// Station 10 has no boundary foresight, so not even its /KIKAI block is written, just /END.
// Station 20 appears in full: its backsight is kept because a boundary foresight stands on the
// same face step.
TEST_F(StdPlane, TypeFilterWritesBacksightsOnlyOnMarkedStepsAndABareEnd) {
    MakeTraverse(MakeWorkRecord());
    SetStationSendMode(0);
    SetTypeFilterOn(1);
    SetTypeFilterIndex(1); // boundary points: only station 20 has one, on face step 0
    ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_EQ(Run(), 0);
    // Stops the test here if the output is too short, since the index 14 and the iterator at 15
    // below would otherwise run past the end.
    ASSERT_GE(g_lines.size(), 16u);
    EXPECT_EQ(g_lines[14], "/END"); // station 10: no boundary foresight
    std::vector<std::string> tail(g_lines.begin() + 15, g_lines.end());
    std::vector<std::string> want = station_b_section();
    want.push_back("/EOP");
    EXPECT_EQ(tail, want);
}

TEST_F(StdPlane, WorkRecordsThatAreSkipped) {
    SetStationSendMode(1);
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), -1); // no such work record
    MakeTraverse(MakeWorkRecord(true, false));
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), -1); // route form without a route record
    SetStationSendMode(0);
    // The same record that the route form refused is accepted here. The start itself writes no
    // line, so g_lines is still empty below; the head comes with the first steps.
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_TRUE(g_lines.empty());
    // Frees the work record number so that the next MakeWorkRecord can create it again, this time
    // without settings.
    JDbPart0del(kWork);
    MakeTraverse(MakeWorkRecord(false, true));
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), -1); // no settings record, both forms
    SetStationSendMode(1);
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), -1);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(StdPlane, RouteStartNotInTheTableSkipsWithoutAHead) {
    const JDbNodeLoc root = MakeWorkRecord(true, false);
    rec::RouteRecord r;
    r.startPoint = 10;
    // Station 10 exists, but with backsight 1. The start of the route is looked up by station and
    // backsight together, so 99 makes it unknown.
    r.backsightPoint = 99;
    Add(root, &r);
    MakeTraverse(root);
    SetStationSendMode(1);
    // The list outlives a send, so it is emptied and told the current work record before the start
    // that adds to it.
    ClearLeftOut();
    SetLeftOutWorkRecord(kWork);
    EXPECT_EQ(StdPlaneStart(nullptr, kWork), -1);
    EXPECT_TRUE(g_lines.empty());
    // The skipped record is named at the end of the send.
    ASSERT_EQ(LeftOutList().size(), 1u);
    // Both stations are counted, and the first of them, 10, stands for the record.
    EXPECT_EQ(LeftOutList()[0].stations, 2);
    EXPECT_EQ(LeftOutList()[0].station, 10);
}

TEST_F(StdPlane, ASendErrorIsReturnedWithoutMovingTheStep) {
    MakeTraverse(MakeWorkRecord());
    SetStationSendMode(1);
    // Indexes of refused lines, chosen at the seams of the output: 0 is /HEAD, 5 the work record
    // line, 14 and 43 the /KIKAI of the two stations, 22 the first /SHIJYUN, 44 the point line of
    // station 20 and 62 the final /EOP.
    for (int failAt : {0, 5, 14, 22, 43, 44, 62}) {
        SCOPED_TRACE(failAt);
        g_lines.clear();
        g_failAt = failAt;
        // Starting again puts the writer back to its first step, so the passes don't depend on
        // where the previous one stopped.
        ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
        int rc = -1;
        while (rc == -1)
            rc = StdPlaneStep();
        EXPECT_EQ(rc, 3);
        const size_t written = g_lines.size();
        // g_failAt is still set, so a kept step meets the same refusal. Had the step moved on, the
        // count below would grow or the code would differ.
        EXPECT_EQ(StdPlaneStep(), 3); // the same step again, refused again
        EXPECT_EQ(g_lines.size(), written);
    }
}

TEST(StdFormat, PointLines) {
    // Without a coordinate list entry: the number and 16 blanks.
    EXPECT_EQ(FormatPointLine(false, 0), "    0," + k16);
    EXPECT_EQ(FormatPointLine(true, 0), "    0," + k16 + ",,,");
    // The number is padded to five columns but never cut, so a longer one pushes the rest of the
    // line to the right.
    EXPECT_EQ(FormatPointLine(false, 999999999), "999999999," + k16);
}

TEST(StdFormat, FieldTexts) {
    char text[32] = "A,B\x8B\x2C,"; // the trail byte 0x2C of a double-byte character stays
    CleanFieldText(text);
    EXPECT_STREQ(text, "A.B\x8B\x2C.");
    // The text is 17 bytes long and byte 16 is the first half of the last character, so the cut
    // falls back to 15 bytes and leaves no half character behind.
    char site[32] = "ABCDEFGHIJKLMNO\x8C\xBB";
    CutShiftJis(site, 16);
    EXPECT_STREQ(site, "ABCDEFGHIJKLMNO");
    // Here the double-byte character ends exactly at 16 and stays; just the X goes. The X can
    // follow the escape directly because it is no hexadecimal digit, while a letter from A to F
    // would be read as part of it.
    char fits[32] = "ABCDEFGHIJKLMN\x8C\xBBX";
    CutShiftJis(fits, 16);
    EXPECT_STREQ(fits, "ABCDEFGHIJKLMN\x8C\xBB");
    EXPECT_EQ(WeatherFields(0, 0, 20.0, 1013.0), "11," + kHare + ", 20.0, 760");
    // Weather 9 still enters the code: 10 for wind 0 plus 10 for the weather makes 20.
    EXPECT_EQ(WeatherFields(9, 0, 0.0, 0.0), "20,\x81\x40\x81\x40,  0.0,   0"); // no text past the table
    struct {
        // The members stand in printing order, horizontal, distance, vertical, unlike the braces
        // in MakeWorkRecord. A count of 0 becomes 0.5.
        int h, d, v;
        const char* want;
    } counts[] = {{2, 3, 1, " ,2.0,3.0,1.0"}, {0, 0, 0, " ,0.5,0.5,0.5"}};
    for (const auto& c : counts)
        EXPECT_EQ(ToleranceLine(0, SetCount(c.h), SetCount(c.d), SetCount(c.v)), kTaKaku + c.want);
}

} // namespace

namespace {

class PlaneCollect : public StdPlane {};

// Station 7 comes first in the store, so if it were entered it would take index 0 and shift the
// two real stations.
TEST_F(PlaneCollect, AStationWhoseFirstSetLacksAForesightIsNotEntered) {
    const JDbNodeLoc root = MakeWorkRecord();
    rec::StationRecord lone;
    lone.stationPoint = 7;
    const JDbNodeLoc n = Child(root);
    Add(n, &lone);
    const rec::ObservationRecord back = sight(3, 0, 0, 1, 0, 90, 0, 0, 1);
    Add(Child(n), &back);
    MakeTraverse(root);
    TraverseCollection& t = PlaneCollection();
    ASSERT_EQ(t.CollectStations(root), 2);
    EXPECT_EQ(t.station(0).station, 10);
    EXPECT_EQ(t.station(0).backsight, 1);
    EXPECT_EQ(t.station(0).foresight, 20);
    EXPECT_EQ(t.station(1).station, 20);
    // Starts at a value that neither lookup can give, so the checks prove that the index is
    // written both on success and, as -1, on failure.
    int index = 9;
    EXPECT_EQ(t.FindStationEntry(2, 20, 10, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(t.FindStationEntry(2, 7, 1, &index), 0);
    EXPECT_EQ(index, -1);
}

// A set observed again on face step 0: superseded sightings 0 and 1, new ones 2, 3, 4, 6; a
// face-1 sighting 5.
JDbNodeLoc remeasured_station(StdPlane& f, const JDbNodeLoc& root) {
    rec::StationRecord st;
    st.stationPoint = 10;
    const JDbNodeLoc n = f.Child(root);
    f.Add(n, &st);
    const JDbNodeLoc set1 = f.Child(n);
    // Serial numbers are out of step with the array and 6 occurs twice, so sorting by serial and
    // keeping collection order give different results. Entry 5 goes to the second node, hence the
    // collection holds entry 6 at index 5 and entry 5 at index 6.
    const rec::ObservationRecord rs[] = {
        sight(5, 0, 0, 1, 0, 0, 0, 0, 1),  sight(6, 0, 0, 20, 0, 0, 0, 0, 2),
        sight(3, 0, 0, 1, 0, 0, 0, 0, 5),  sight(4, 0, 0, 20, 0, 0, 0, 0, 6),
        sight(4, 0, 0, 21, 0, 0, 0, 0, 3), sight(4, 0, 1, 20, 0, 0, 0, 0, 7),
        sight(4, 1, 0, 30, 0, 0, 0, 0, 6),
    };
    // The second set node holds the face-1 sighting, as the observation program keeps them.
    for (int i = 0; i < 7; ++i)
        if (i != 5)
            f.Add(set1, &rs[i]);
    f.Add(f.Child(n), &rs[5]);
    return n;
}

TEST_F(PlaneCollect, ApaOrderTargetsAndBlockFlags) {
    const JDbNodeLoc root = MakeWorkRecord();
    remeasured_station(*this, root);
    TraverseCollection& t = PlaneCollection();
    ASSERT_EQ(t.CollectStations(root), 1);
    // Must be set before CollectSights, which builds the order for the chosen format.
    SetSendFormat(1);
    ASSERT_EQ(t.CollectSights(0), 7);
    // Collection order: 0, 1, 2, 3, 4, 6 (first set), 5 (second set) as indexes 0..6.
    // By sequence number; equal numbers (6) keep collection order.
    const int wantOrder[7] = {0, 1, 4, 2, 3, 5, 6};
    // By collection index: 1 is the backsight, 3 the station's foresight 20 and 2 a further point,
    // here 21 and 30.
    const int wantTarget[7] = {1, 3, 1, 3, 2, 2, 3};
    // Set for the two superseded sightings and for the one on face 1, clear for the four new ones
    // on face 0.
    const int wantBlock[7] = {1, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // order(i) takes a place in the sending order and returns a collection index, while
        // sight(i) takes the collection index itself, so the same i means two things in this loop.
        EXPECT_EQ(t.order(i), wantOrder[i]);
        EXPECT_EQ(t.sight(i).target, wantTarget[i]);
        EXPECT_EQ(t.sight(i).block, wantBlock[i]);
    }
}

TEST_F(PlaneCollect, StandardOrderPutsSupersededFaceZeroFirstAndSendsNoSightTwice) {
    const JDbNodeLoc root = MakeWorkRecord();
    remeasured_station(*this, root);
    TraverseCollection& t = PlaneCollection();
    ASSERT_EQ(t.CollectStations(root), 1);
    SetSendFormat(0);
    ASSERT_EQ(t.CollectSights(0), 7);
    // The last entry asks for a place past the seven sightings, where order gives -1 as the end
    // mark.
    const int want[8] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.order(i), want[i]) << i;
}

TEST_F(PlaneCollect, TheSightListHoldsThreeHundred) {
    const JDbNodeLoc root = MakeWorkRecord();
    rec::StationRecord st;
    st.stationPoint = 10;
    const JDbNodeLoc n = Child(root);
    Add(n, &st);
    const JDbNodeLoc set1 = Child(n);
    const rec::ObservationRecord back = sight(3, 0, 0, 1, 0, 0, 0, 0, 1);
    Add(set1, &back);
    // With the backsight this makes 306 sightings. Index 299 is then the foresight made with i =
    // 298, point 398, and the six from i = 299 on are left out.
    for (int i = 0; i < 305; ++i) {
        const rec::ObservationRecord fore = sight(4, 0, 0, 100 + i, 0, 0, 0, 0, 2 + i);
        Add(set1, &fore);
    }
    TraverseCollection& t = PlaneCollection();
    ClearLeftOut();
    SetLeftOutWorkRecord(kWork);
    ASSERT_EQ(t.CollectStations(root), 1);
    SetSendFormat(0);
    EXPECT_EQ(t.CollectSights(0), 300);
    EXPECT_EQ(t.sight(299).pointNo, 100 + 298);
    // The six sightings past the table are named, never dropped in silence.
    ASSERT_EQ(LeftOutList().size(), 1u);
    EXPECT_EQ(LeftOutList()[0].workRecord, kWork);
    EXPECT_EQ(LeftOutList()[0].station, 10);
    EXPECT_EQ(LeftOutList()[0].sights, 6);
    EXPECT_EQ(LeftOutText(),
              u"送信が終了しましたが、次のデータは送信されていません。\n作業5 器械点10: 視準6件");
}

// The chain runs from station 10 to its foresight 20 and from there to 30. No foresight leads to
// station 40, so the route form sends the rest, ends with 0 and reports this one.
TEST_F(PlaneCollect, StationsOffTheRouteChainAreNamed) {
    const JDbNodeLoc root = MakeWorkRecord();
    MakeTraverse(root);
    // Station 40 (backsight 99, foresight 41) is not reached from the route's start.
    rec::StationRecord off;
    off.stationPoint = 40;
    const JDbNodeLoc n = Child(root);
    Add(n, &off);
    const JDbNodeLoc set = Child(n);
    const rec::ObservationRecord back = sight(3, 0, 0, 99, 0, 90, 0, 0, 1);
    const rec::ObservationRecord fore = sight(4, 0, 0, 41, 0, 90, 0, 0, 2);
    Add(set, &back);
    Add(set, &fore);
    ClearLeftOut();
    SetLeftOutWorkRecord(kWork);
    SetStationSendMode(1);
    ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(LeftOutList().size(), 1u);
    EXPECT_EQ(LeftOutList()[0].station, 40);
    EXPECT_EQ(LeftOutList()[0].stations, 1);
    EXPECT_EQ(LeftOutText(), u"送信が終了しましたが、次のデータは送信されていません。\n作業5: 器械点40");
    // Sent one by one, every station goes out and nothing is left out.
    ClearLeftOut();
    // The per-station form doesn't follow the chain, so the same record now goes out with all
    // three stations.
    SetStationSendMode(0);
    ASSERT_EQ(StdPlaneStart(nullptr, kWork), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(LeftOutList().empty());
}

} // namespace
