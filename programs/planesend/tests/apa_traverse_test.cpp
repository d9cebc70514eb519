// The APA writers of plane, control-point, projection and boundary point observation work
// records, against lines written out by hand.

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"

#include "common/records/plane_records.h"
#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/writer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
using namespace olza::planesend::testing;
namespace plane = olza::records::plane;
namespace setobs = olza::records;

using Lines = std::vector<std::string>;

const std::string kB = "B,ABCDEFGHIJKLMNO\x8C\xBB,TS-9,A1,YAMADA.T,26/12/14,";
// The values of fill_station: weather 0 and wind 2 are written one higher, as 1 and 3.
const std::string kC = "C,1,3,20.0,1013.00, 3.5,1,";

// The four lines in front of each block's sights. Only the D line differs between blocks, since
// all stations share date and weather.
Lines head(const std::string& d) {
    return {kB, kC, d, "E,0,"};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Serves the plane and the set observation station records, which name these fields alike. Dates
// and times are left to the callers, because the two records store them differently.
template <typename Station>
void fill_station(Station& st, int point) {
    st.stationPoint = point;
    st.ppm = 3.5;
    st.weather = 0;
    st.wind = 2;
    st.temperature = 20.0;
    st.pressure = 1013.0;
    st.instrumentHeight = 1.45;
}

// Selects format 1 for all the fixtures below and drives the step functions directly; each test
// calls the start function itself.
class ApaWriterTest : public WriterTest {
public:
    void SetUp() override {
        WriterTest::SetUp();
        SetSendFormat(1);
    }
    int Run(int (*step)()) {
        int rc = -1;
        // At most 1000 calls, so a writer that never finishes returns -1 and fails the test
        // instead of hanging it.
        for (int guard = 0; rc == -1 && guard < 1000; ++guard)
            rc = step();
        return rc;
    }
};

// ---- plane observation ----

plane::ObservationRecord psight(int kind, int cls, int face, int point, double ha, double va, int seq) {
    // Distances, target height and attribute stay at the record's defaults, which the expected
    // lines show as empty or zero fields. Source 1 comes out as the digits "111". Kind 3 is used
    // for backsights and 4 for foresights; 5 and 6 are the same pair of a set that was measured
    // again.
    plane::ObservationRecord r;
    r.kind = kind;
    r.pointType = static_cast<uint8_t>(cls);
    r.faceStep = static_cast<uint8_t>(face);
    r.pointNo = point;
    r.ha = ha;
    r.va = va;
    r.source = 1;
    r.serial = seq;
    return r;
}

class ApaPlane : public ApaWriterTest {
public:
    static constexpr int kWork = 5;
    int ProgramNo() const override { return 33; }
    // Conditions, route, station and observation records are all stored with the one size
    // kRecordSize.
    void Add(const JDbNodeLoc& n, const plane::ObservationRecord& r) {
        WriterTest::Add(n, &r, plane::kRecordSize);
    }

    JDbNodeLoc Root(bool withRoute = true) {
        EXPECT_EQ(JDbPart0add(0, kWork, u"ROUTE1", plane::kProgram, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        plane::ConditionsRecord c;
        // Sets, vertical and distance counts per class. They become the first four digits in the D
        // line: {2, 1, 2} gives "2122" for class 0, and {0, 0, 1} gives "9912" for class 2.
        c.types[0] = {2, 1, 2};
        c.types[2] = {0, 0, 1}; // half sets
        WriterTest::Add(root, &c, plane::kRecordSize);
        // Without this record the route form has nothing to start from, which the skip test relies
        // on.
        if (withRoute) {
            plane::RouteRecord r;
            r.startPoint = 10;
            r.backsightPoint = 1;
            WriterTest::Add(root, &r, plane::kRecordSize);
        }
        return root;
    }
    // Adds a node for the station record and returns a child of it, which takes the observations.
    JDbNodeLoc Station(const JDbNodeLoc& root, int point) {
        plane::StationRecord st;
        // The first three numbers are the date and the next three the time; the end has a time
        // only. The D line shows hours and minutes, 09:05 and 10:20.
        st.start[0] = 26, st.start[1] = 12, st.start[2] = 14, st.start[3] = 9, st.start[4] = 5,
        st.start[5] = 7;
        st.end[0] = 10, st.end[1] = 20, st.end[2] = 30;
        fill_station(st, point);
        const JDbNodeLoc n = Child(root);
        WriterTest::Add(n, &st, plane::kRecordSize);
        return Child(n);
    }
    // Station 10 (classes 0 and 2, faces 0 and 1 of class 0), station 20 (class 0), station 30
    // (class 2): the route 10, 20, 30.
    void Traverse(const JDbNodeLoc& root) {
        // The five sights run forward on face 0 and backward on face 1, numbered 1 to 5 in that
        // order. Point 30 is the only class 2 foresight of this station.
        const JDbNodeLoc a = Station(root, 10);
        plane::ObservationRecord r1 = psight(3, 0, 0, 1, 0.0, 90.0, 1);
        r1.sd1 = 150.123, r1.sd2 = 150.125, r1.targetHeight = 1.6, r1.prismConstant = -30;
        plane::ObservationRecord r2 = psight(4, 0, 0, 20, 123.4530, 89.5959, 2);
        r2.sd1 = 200.5, r2.sd2 = 200.502, r2.targetHeight = 1.5, r2.attribute = 2;
        plane::ObservationRecord r3 = psight(4, 2, 0, 30, 45.0, 90.0, 3);
        // Source 9 is what turns the digits field of this line into "000".
        r3.sd1 = 50.0, r3.targetHeight = 1.2, r3.attribute = 12, r3.source = 9, r3.prismConstant = 5;
        plane::ObservationRecord r4 = psight(4, 0, 1, 20, 303.4532, 270.0001, 4);
        r4.attribute = 2;
        plane::ObservationRecord r5 = psight(3, 0, 1, 1, 180.0002, 269.5958, 5);
        r5.sd1 = 150.127;
        for (const auto& r : {r1, r2, r3, r4, r5})
            Add(a, r);
        // Measured on face 0 only. Its backsight has no distance and keeps the default target
        // height.
        const JDbNodeLoc b = Station(root, 20);
        Add(b, psight(3, 0, 0, 10, 0.0, 90.0, 1));
        plane::ObservationRecord f = psight(4, 0, 0, 30, 60.3, 91.0, 2);
        f.sd1 = 80.25, f.targetHeight = 1.3;
        Add(b, f);
        // The only foresight here is of class 2, so this station gives a single block with the
        // code of class 2.
        const JDbNodeLoc c = Station(root, 30);
        Add(c, psight(3, 0, 0, 20, 0.0, 90.0, 1));
        Add(c, psight(4, 2, 0, 40, 10.0, 90.0, 2));
    }

    static Lines Station10Class0() {
        // "2122002" is the code of class 0 and two directions. The second face leaves the target
        // height empty. The reflector is written only beside a distance: r5 has one and shows 0,
        // r4 has none and shows nothing.
        return join({head("D,A10,, 1.450,0,2122002,09:05,10:20,"),
                     {"F,BM1,    , 1.600,r1001,  0.0000, 90.0000, 150.123, 150.125,,,111, -30,",
                      "F,P20,0002, 1.500,r1002,123.4530, 89.5959, 200.500, 200.502,,,111,   0,",
                      "F,P20,0002,,l1002,303.4532,270.0001,,,,,111,,",
                      "F,BM1,    ,,l1001,180.0002,269.5958, 150.127,,,,111,   0,"}});
    }
    // The half set of class 2: backsight and foresight on set 9; face step 1 has no class-2
    // foresight, so its backsight stays out of this block.
    static Lines Station10Class2() {
        // The backsight was stored with class 0 but opens this block as well, labelled r9 like the
        // foresight.
        return join({head("D,A10,, 1.450,0,9912002,09:05,10:20,"),
                     {"F,BM1,    , 1.600,r9001,  0.0000, 90.0000, 150.123, 150.125,,,111, -30,",
                      "F,30,0012, 1.200,r9002, 45.0000, 90.0000,  50.000,,,,000,   5,"}});
    }
    static Lines Station20() {
        // On face 0 a target height that was not set is written as 0.000, not left empty as on
        // face 1.
        return join({head("D,P20,, 1.450,0,2122002,09:05,10:20,"),
                     {"F,A10,    , 0.000,r1001,  0.0000, 90.0000,,,,,111,,",
                      "F,30,    , 1.300,r1002, 60.3000, 91.0000,  80.250,,,,111,   0,"}});
    }
    static Lines Station30() {
        // The class 0 backsight alone gives no class 0 block; the foresight's class decides.
        return join({head("D,30,, 1.450,0,9912002,09:05,10:20,"),
                     {"F,P20,    , 0.000,r9001,  0.0000, 90.0000,,,,,111,,",
                      "F,40,    , 0.000,r9002, 10.0000, 90.0000,,,,,111,,"}});
    }
};

TEST_F(ApaPlane, OneBlockPerClassClassZeroFirst) {
    Traverse(Root());
    ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
    EXPECT_EQ(Run(StepPlaneApa), 0);
    // Station 10 is finished with both of its classes before station 20 begins.
    EXPECT_EQ(g_lines, join({Station10Class0(), Station10Class2(), Station20(), Station30()}));
}

TEST_F(ApaPlane, RouteFormIgnoresThePartialRange) {
    Traverse(Root());
    SetStationSendMode(1);
    // The range 20 to 30 would leave out station 10, whose blocks are nevertheless expected.
    SetPartialRange(1, 20, 30);
    ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
    EXPECT_EQ(Run(StepPlaneApa), 0);
    EXPECT_EQ(g_lines, join({Station10Class0(), Station10Class2(), Station20(), Station30()}));
}

TEST_F(ApaPlane, PerStationFormAppliesThePartialRange) {
    Traverse(Root());
    // The send mode is left as the fixture has it, which is the per-station form; station 10 lies
    // below the range.
    SetPartialRange(1, 20, 30);
    ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
    EXPECT_EQ(Run(StepPlaneApa), 0);
    EXPECT_EQ(g_lines, join({Station20(), Station30()}));
}

TEST_F(ApaPlane, TypeFilterPassesOverStationsWithoutTheClassAndTheRouteWalksOn) {
    Traverse(Root());
    SetTypeFilterOn(1);
    SetTypeFilterIndex(2);
    // Station 20 has no foresight of class 2 and gives no lines. In the route form the walk must
    // still get past it to station 30.
    for (int mode : {0, 1}) {
        g_lines.clear();
        SetStationSendMode(mode);
        ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
        EXPECT_EQ(Run(StepPlaneApa), 0);
        EXPECT_EQ(g_lines, join({Station10Class2(), Station30()})) << mode;
    }
}

// Each class the filter can select, in both station forms: its blocks alone, or nothing when no
// station has a face-0 foresight of that class.
TEST_F(ApaPlane, TypeFilterAtEveryClass) {
    Traverse(Root());
    SetTypeFilterOn(1);
    // Indexed by class. Classes 1 and 3 have no foresights, and the run still ends with 0, just
    // without lines.
    const Lines want[4] = {
        join({Station10Class0(), Station20()}), {}, join({Station10Class2(), Station30()}), {}};
    for (int cls = 0; cls < 4; ++cls)
        for (int mode : {0, 1}) {
            // Written with the leading colons because olza::planesend has a namespace testing of
            // its own, which the using directive makes visible here too.
            SCOPED_TRACE(::testing::Message() << "class " << cls << " mode " << mode);
            g_lines.clear();
            SetTypeFilterIndex(cls);
            SetStationSendMode(mode);
            ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
            EXPECT_EQ(Run(StepPlaneApa), 0);
            EXPECT_EQ(g_lines, want[cls]);
        }
}

TEST_F(ApaPlane, ReMeasuredSetIsSetOffByBlockChanges) {
    const JDbNodeLoc a = Station(Root(), 10);
    // The first pair has kinds 5 and 6 and the serials 1 and 2; the repeated pair further down has
    // kinds 3 and 4 and the serials 3 and 4.
    plane::ObservationRecord b = psight(5, 0, 0, 1, 0.0, 90.0, 1);
    b.targetHeight = 1.6;
    plane::ObservationRecord f = psight(6, 0, 0, 20, 123.452, 89.595, 2);
    f.targetHeight = 1.5;
    // The face 1 foresight with serial 5 is stored before serials 3 and 4, so the expected order
    // can only come from the serials and not from the order of storage.
    for (const auto& r : {b, f, psight(4, 0, 1, 20, 303.4532, 270.0001, 5)})
        Add(a, r);
    b.kind = 3, b.serial = 3;
    f.kind = 4, f.serial = 4, f.ha = 123.453, f.va = 89.5959;
    for (const auto& r : {b, f, psight(3, 0, 1, 1, 180.0002, 269.5958, 6)})
        Add(a, r);
    ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
    EXPECT_EQ(Run(StepPlaneApa), 0);
    // An "E,1," line stands between the first pair and its repetition, and again before face 1.
    // Both pairs keep the numbers 001 and 002, and the D line still counts two directions.
    EXPECT_EQ(g_lines, join({head("D,A10,, 1.450,0,2122002,09:05,10:20,"),
                             {"F,BM1,    , 1.600,r1001,  0.0000, 90.0000,,,,,111,,",
                              "F,P20,    , 1.500,r1002,123.4520, 89.5950,,,,,111,,", "E,1,",
                              "F,BM1,    , 1.600,r1001,  0.0000, 90.0000,,,,,111,,",
                              "F,P20,    , 1.500,r1002,123.4530, 89.5959,,,,,111,,", "E,1,",
                              "F,P20,    ,,l1002,303.4532,270.0001,,,,,111,,",
                              "F,BM1,    ,,l1001,180.0002,269.5958,,,,,111,,"}}));
}

// A station record that can no longer be read when its blocks are due gives no block at all (F
// lines without their head would be taken for another station's); the rest goes on.
TEST_F(ApaPlane, AStationRecordUnreadableAtOutputGivesNoBlock) {
    const JDbNodeLoc root = Root();
    Traverse(root);
    // Started before the record is spoiled, so the work record is accepted while station 10 can
    // still be read.
    ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
    JDbNodeLoc station{};
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &station), 0);
    int at = -1;
    const int32_t small = 0;
    ASSERT_EQ(JDbData0top(station.part, station.node, station.slot, &at), 0);
    // Replaces the station record with four bytes, too few for the record the writer expects.
    ASSERT_EQ(JDbData0put(station.part, station.node, station.slot, &at, 4, &small), 0);
    EXPECT_EQ(Run(StepPlaneApa), 0);
    // Neither block of station 10 appears, and the run still ends with 0.
    EXPECT_EQ(g_lines, join({Station20(), Station30()}));
}

TEST_F(ApaPlane, RefusedLineEndsTheStepWithItsCode) {
    Traverse(Root());
    const Lines want = join({Station10Class0(), Station10Class2(), Station20(), Station30()});
    for (int at : {0, 2, 3, 4, 7, 8, 13}) {
        g_lines.clear();
        g_failAt = at;
        // Starting again puts the writer back at its first line after the refusal of the previous
        // round.
        ASSERT_EQ(StartPlaneApa(nullptr, kWork), 0);
        EXPECT_EQ(Run(StepPlaneApa), 3) << at;
        EXPECT_EQ(g_lines, Lines(want.begin(), want.begin() + at)) << at;
    }
}

TEST_F(ApaPlane, WorkRecordsItCannotSendAreSkipped) {
    Traverse(Root(false));
    // The same work record is refused in the route form and accepted per station, so only the
    // missing route record makes the difference.
    SetStationSendMode(1); // route form without a route record
    EXPECT_EQ(StartPlaneApa(nullptr, kWork), -1);
    SetStationSendMode(0);
    EXPECT_EQ(StartPlaneApa(nullptr, kWork), 0);
    EXPECT_EQ(StartCtrlApa(nullptr, kWork), -1); // another program's
    // No work record has this number.
    EXPECT_EQ(StartPlaneApa(nullptr, kWork + 1), -1);
}

// ---- control point, projection and boundary point observation ----

setobs::ObservationRecord osight(int kind, int face, int point, double ha, double va, int seq) {
    // A sight with both distances 0, which come out as empty fields.
    setobs::ObservationRecord r = SetObsSight(kind, face, point, ha, va, 0, 0, seq);
    return r;
}

// Stores work records for the control point, projection and boundary point writers, which share
// one record layout. The program passed to Root decides which writer accepts the record.
class ApaSetObs : public ApaWriterTest {
public:
    static constexpr int kWork = 7;
    int ProgramNo() const override { return 353; }
    void Add(const JDbNodeLoc& n, const void* r) { WriterTest::Add(n, r, setobs::kSetObsRecordSize); }
    JDbNodeLoc Root(int program) {
        EXPECT_EQ(JDbPart0add(0, kWork, u"CTRL", program, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        return root;
    }
    // The kind separates control point stations from the projection and boundary point ones. As
    // with the plane records, the returned node takes the observations.
    JDbNodeLoc Station(const JDbNodeLoc& root, int kind, int point) {
        setobs::StationRecord st;
        st.kind = kind;
        // The date has a field of its own here, so start holds the time only.
        st.date[0] = 26, st.date[1] = 12, st.date[2] = 14;
        st.start[0] = 9, st.start[1] = 5;
        st.end[0] = 10, st.end[1] = 20;
        fill_station(st, point);
        const JDbNodeLoc n = Child(root);
        Add(n, &st);
        return Child(n);
    }
};

TEST_F(ApaSetObs, ControlPointRouteWithFourFaceSteps) {
    const JDbNodeLoc root = Root(350);
    setobs::RouteConditionsRecord c;
    // Two sets, one vertical set and distance 2 give the code "2122". The single vertical set also
    // means that the vertical angle is written on the first two face steps only.
    c.sets = 2, c.verticalSets = 1, c.distanceSets = 2;
    Add(root, &c);
    setobs::RouteDefinitionRecord route;
    route.startPoint = 10;
    route.backsightPoint = 1;
    Add(root, &route);
    const JDbNodeLoc a = Station(root, setobs::kCtrlStation, 10);
    setobs::ObservationRecord b = osight(3, 0, 1, 0.0, 90.0, 1);
    // Source 1 gives the digits "111"; the sights that leave the source alone show "000".
    b.targetHeight = 1.6, b.sd1 = 150.123, b.prismConstant = -30, b.source = 1;
    setobs::ObservationRecord f = osight(4, 0, 20, 123.453, 89.5959, 2);
    f.targetHeight = 1.5, f.signClass = 1, f.materialClass = 2;
    std::u16string remark = u"BM,A";
    // copy() writes the four characters without a terminator, so the end of the remark rests on
    // the units after them being zero.
    remark.copy(f.remark, remark.size());
    Add(a, &b);
    Add(a, &f);
    int seq = 3;
    // Angles are made from the face step so that each line can be recognised: step 2 has 180 for
    // the backsight and 181 for the foresight. The vertical angles 270 and 271 are stored on all
    // three steps, though only step 1 shows them.
    for (int face = 1; face <= 3; ++face) {
        setobs::ObservationRecord fb = osight(3, face, 1, 90.0 * face, 270.0, 0);
        setobs::ObservationRecord ff = osight(4, face, 20, 90.0 * face + 1, 271.0, 0);
        ff.signClass = 1, ff.materialClass = 2;
        remark.copy(ff.remark, remark.size());
        // Odd steps run backward: foresight first.
        (face % 2 == 1 ? ff : fb).sequence = seq++;
        (face % 2 == 1 ? fb : ff).sequence = seq++;
        // The backsight is stored first on each step, so on steps 1 and 3 the expected order
        // follows the sequence numbers 3, 4 and 7, 8 and not the storage.
        Add(a, &fb);
        Add(a, &ff);
    }
    SetPartialRange(1, 20, 30); // not for control points
    const Lines d = head("D,A10,, 1.450,0,2122002,09:05,10:20,");
    // With memo 0 the third field holds the two class numbers, "0102"; with 1 it holds the remark
    // with its comma made ".".
    for (int memo : {0, 1}) {
        g_lines.clear();
        SetSendMemo(memo);
        const std::string code = memo == 0 ? "0102" : "BM.A";
        // The backsight has neither: four blanks stand for missing classes, but a missing remark
        // leaves the field empty.
        const std::string none = memo == 0 ? "    " : ""; // no classes / no remark
        ASSERT_EQ(StartCtrlApa(nullptr, kWork), 0);
        EXPECT_EQ(Run(StepCtrlApa), 0);
        // The face steps come out as r1, l1, l2, r2, and target 002 comes first on the backward
        // ones.
        EXPECT_EQ(g_lines, join({d,
                                 {"F,BM1," + none + ", 1.600,r1001,  0.0000, 90.0000, 150.123,,,,111, -30,",
                                  "F,P20," + code + ", 1.500,r1002,123.4530, 89.5959,,,,,000,,",
                                  "F,P20," + code + ",,l1002, 91.0000,271.0000,,,,,000,,",
                                  "F,BM1," + none + ",,l1001, 90.0000,270.0000,,,,,000,,",
                                  "F,BM1," + none + ",,l2001,180.0000,,,,,,000,,",
                                  "F,P20," + code + ",,l2002,181.0000,,,,,,000,,",
                                  "F,P20," + code + ",,r2002,271.0000,,,,,,000,,",
                                  "F,BM1," + none + ",,r2001,270.0000,,,,,,000,,"}}))
            << memo;
    }
}

// Projection and boundary points share these records; only the program number, the code and the
// right-face label differ between their outputs.
class ApaSpur : public ApaSetObs {
public:
    // Station 10 on two faces, then station 20 on face 0 only.
    void Make(int program) {
        const JDbNodeLoc root = Root(program);
        const JDbNodeLoc a = Station(root, setobs::kSpurStation, 10);
        // For these stations kind 1 is the backsight and kind 2 the foresight.
        setobs::ObservationRecord r1 = SetObsSight(1, 0, 1, 0.0, 90.0, 100.0, 100.001, 1);
        r1.targetHeight = 1.5, r1.prismConstant = -30;
        std::u16string remark = u"BM,A";
        remark.copy(r1.remark, remark.size());
        setobs::ObservationRecord r2 = SetObsSight(2, 0, 20, 90.153, 88.0, 250.25, 0, 2);
        r2.targetHeight = 1.4, r2.signClass = 1, r2.materialClass = 2;
        // Has no classes, unlike the same point on face 0, so its third field is four blanks and
        // not "0102".
        setobs::ObservationRecord r3 = SetObsSight(2, 1, 20, 270.1532, 272.0, 0, 0, 3);
        setobs::ObservationRecord r4 = SetObsSight(1, 1, 1, 180.0001, 270.0, 100.002, 0, 4);
        for (const auto* r : {&r1, &r2, &r3, &r4})
            Add(a, r);
        const JDbNodeLoc b = Station(root, setobs::kSpurStation, 20);
        const setobs::ObservationRecord back = osight(1, 0, 10, 0, 90, 1);
        Add(b, &back);
        setobs::ObservationRecord f = osight(2, 0, 1, 0, 90, 2);
        // Shows that the digits field follows the source even when no distance was measured: "111"
        // beside empty distances.
        f.source = 1;
        Add(b, &f);
    }
    // The left label is "l1" for both programs, while the right one is "r1" for projection and
    // "r9" for boundary points.
    static Lines Station10(const std::string& code, const char* r, const char* l) {
        return join(
            {head("D,A10,, 1.450,0," + code + "002,09:05,10:20,"),
             {std::string("F,BM1,    , 1.500,") + r + "001,  0.0000, 90.0000, 100.000, 100.001,,,000, -30,",
              std::string("F,P20,0102, 1.400,") + r + "002, 90.1530, 88.0000, 250.250,,,,000,   0,",
              std::string("F,P20,    ,,") + l + "002,270.1532,272.0000,,,,,000,,",
              std::string("F,BM1,    ,,") + l + "001,180.0001,270.0000, 100.002,,,,000,   0,"}});
    }
    // The code belongs to the program and not to the station, so it is the same as for station 10
    // although only one face was measured.
    static Lines Station20(const std::string& code, const char* r) {
        return join({head("D,P20,, 1.450,0," + code + "002,09:05,10:20,"),
                     {std::string("F,A10,    , 0.000,") + r + "001,  0.0000, 90.0000,,,,,000,,",
                      std::string("F,BM1,    , 0.000,") + r + "002,  0.0000, 90.0000,,,,,111,,"}});
    }
};

TEST_F(ApaSpur, ProjectionPoints) {
    Make(351);
    // The last argument selects the kind: 9 goes with program 351 and 10 with 352. A kind that
    // does not match the stored program is skipped with -1.
    ASSERT_EQ(StartSpurApa(nullptr, kWork, 9), 0);
    EXPECT_EQ(Run(StepSpurApa), 0);
    EXPECT_EQ(g_lines, join({Station10("1112", "r1", "l1"), Station20("1112", "r1")}));
    EXPECT_EQ(StartSpurApa(nullptr, kWork, 10), -1); // the other program's
}

TEST_F(ApaSpur, BoundaryPointsWithThePartialRangeOnlyPerStation) {
    Make(352);
    // Only station 20 lies in the range, so the per-station form sends it alone.
    SetPartialRange(1, 20, 20);
    ASSERT_EQ(StartSpurApa(nullptr, kWork, 10), 0);
    EXPECT_EQ(Run(StepSpurApa), 0);
    EXPECT_EQ(g_lines, Station20("9911", "r9"));
    g_lines.clear();
    // The route form sends both stations in spite of the range. It also starts without a route
    // record, which Make does not store, while the plane writer refuses such a work record.
    SetStationSendMode(1);
    ASSERT_EQ(StartSpurApa(nullptr, kWork, 10), 0);
    EXPECT_EQ(Run(StepSpurApa), 0);
    EXPECT_EQ(g_lines, join({Station10("9911", "r9", "l1"), Station20("9911", "r9")}));
}

} // namespace
