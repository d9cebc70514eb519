// The standard writer of control-point observation work records, against lines written out by
// hand.

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/writer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
namespace rec = olza::records;

using namespace olza::planesend::testing;

// Argument order is kind (3 backsight, 4 foresight), face, point, horizontal and vertical angle,
// two distances, serial number. Unlike sight in std_plane_test.cpp it takes no point class, so
// calls can't be copied between the two files unchanged.
constexpr auto sight = SetObsSight;

class StdCtrl : public WriterTest {
public:
    static constexpr int kWork = 6;
    int ProgramNo() const override { return 353; }
    // Hides the three-argument Add of the base and passes one fixed length for an untyped pointer,
    // so whatever record is handed in must be at least kSetObsRecordSize bytes long.
    void Add(const JDbNodeLoc& node, const void* record) {
        WriterTest::Add(node, record, rec::kSetObsRecordSize);
    }

    // Conditions and route record, then one station 10 (backsight 1, foresight 20); its set node.
    JDbNodeLoc MakeWorkRecord(bool routeFirst = false) {
        // The tree is three levels deep: conditions and route on the root, the station on its
        // child, and the sightings on the set node below that, which is returned empty for the
        // test to fill.
        EXPECT_EQ(JDbPart0add(0, kWork, u"CTRL", 350, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        rec::RouteConditionsRecord c;
        c.accuracyClass = 2;
        // These three come out as " ,2.0,2.0,1.0" in the first tolerance line: sets, then distance
        // sets, then vertical sets.
        c.sets = 2;
        c.verticalSets = 1;
        c.distanceSets = 2;
        rec::RouteDefinitionRecord r;
        r.order = 3;
        r.startPoint = 10;
        r.backsightPoint = 1;
        r.arrivalPoint = 20;
        if (routeFirst)
            Add(root, &r);
        // The position of this block relative to the route record is what routeFirst switches; the
        // default puts the conditions first and the route second.
        Add(root, &c);
        if (!routeFirst)
            Add(root, &r);
        rec::StationRecord st;
        st.date[0] = 26, st.date[1] = 12, st.date[2] = 14;
        // Sets the hour alone; the expected 080000 relies on the other two bytes being zero by
        // default.
        st.start[0] = 8;
        st.end[0] = 8, st.end[1] = 30, st.end[2] = 15;
        st.stationPoint = 10;
        st.scale = 1.0;
        st.instrumentHeight = 1.5;
        st.temperature = 15.0;
        st.pressure = 1013.0;
        const JDbNodeLoc n = Child(root);
        Add(n, &st);
        return Child(n);
    }
};

// Distances seen on face 1 move to the face-0 line of the same point. The 100.002 of r4 becomes
// the third distance under /SHIJYUN,1, while the line of r4 itself shows zeros for its distances
// and target height.
TEST_F(StdCtrl, RouteOrderWithGradeCodeRemarksAndAttributeCodes) {
    const JDbNodeLoc set = MakeWorkRecord();
    rec::ObservationRecord r1 = sight(3, 0, 1, 0.0, 90.0, 100.0, 100.001, 1);
    r1.targetHeight = 1.5;
    r1.prismConstant = -30;
    std::u16string remark = u"BM,A";
    // copy adds no terminating zero, so the text ends where the untouched rest of the field is
    // zero. The comma in it must come out as a period, or it would split the output line into one
    // field more.
    remark.copy(r1.remark, remark.size());
    rec::ObservationRecord r2 = sight(4, 0, 20, 90.1530, 88.0, 250.25, 250.251, 2);
    r2.targetHeight = 1.4;
    // The two classes are written as two digits each, giving 0102; sightings without them get four
    // blanks.
    r2.signClass = 1;
    r2.materialClass = 2;
    rec::ObservationRecord r3 = sight(4, 1, 20, 270.1532, 272.0, 250.253, 250.254, 3);
    rec::ObservationRecord r4 = sight(3, 1, 1, 180.0001, 270.0, 100.002, 0, 4);
    for (const auto* r : {&r1, &r2, &r3, &r4})
        Add(set, r);
    ASSERT_EQ(StdCtrlStart(nullptr, kWork), 0);
    int rc = -1;
    // A step returns -1 while there is more to write, 0 at the end and another code when a line is
    // refused.
    while (rc == -1)
        rc = StdCtrlStep();
    EXPECT_EQ(rc, 0);
    const std::string hare = "\x90\xB0\x82\xEA";
    const std::vector<std::string> want = {
        "/HEAD,ROUTECALC,3.3",
        "\x91\xBD\x8A\x70 ,2.0,2.0,1.0",
        "\x8B\xAB\x8A\x45 ,0.5,0.5,0.5",
        "\x93\xCB\x8F\x6F ,1.0,1.0,1.0",
        "/ROUTECALC",
        "  6,CTRL        ",
        "CTRL        ",
        " 3,   0.000,1.000000,3",
        "261214,YAMADA.T,TS-9 A1,TS-9,A1",
        "11," + hare + ", 15.0, 760,1013.00",
        kA10,
        kBM1,
        "   20,P20" + k13 + ",,,",
        "    0," + k16 + ",,,",
        "/KIKAI",
        kA10,
        kBM1,
        "2,   0.000, 1.500,1.000000,,",
        "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
        "261214,080000,083015",
        "11," + hare + ", 15.0, 760,  0, 0.0,1013.00",
        "   20,P20" + k13,
        "/SHIJYUN,1",
        "1,0, -30,BM.A",
        "    1,BM1" + k13,
        "  0.0000, 90.0000, 100.000, 100.001, 100.002,   0.000, 1.500",
        "9,    ,0",
        "/SHIJYUN,2",
        "1,0,   0,",
        "   20,P20" + k13,
        " 90.1530, 88.0000, 250.250, 250.251, 250.253, 250.254, 1.400",
        "9,0102,0",
        "/SHIJYUN,3",
        "1,1,   0,",
        "   20,P20" + k13,
        "270.1532,272.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
        "9,    ,0",
        "/SHIJYUN,4",
        "1,1,   0,",
        "    1,BM1" + k13,
        "180.0001,270.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
        "9,    ,0",
        "/END",
        "/EOP",
    };
    EXPECT_EQ(g_lines, want);
}

// The record is complete apart from the block order, with a backsight and a foresight in its set,
// so the order alone makes the start return -1 before a line is written.
TEST_F(StdCtrl, TheRouteRecordMustBeTheSecondBlock) {
    const JDbNodeLoc set = MakeWorkRecord(true);
    const rec::ObservationRecord b = sight(3, 0, 1, 0, 90, 0, 0, 1), f = sight(4, 0, 20, 0, 90, 0, 0, 2);
    Add(set, &b);
    Add(set, &f);
    EXPECT_EQ(StdCtrlStart(nullptr, kWork), -1);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(StdCtrl, TwentySightingsAreCollected) {
    const JDbNodeLoc set = MakeWorkRecord();
    const rec::ObservationRecord b = sight(3, 0, 1, 0, 90, 0, 0, 1);
    Add(set, &b);
    for (int i = 0; i < 24; ++i) {
        const rec::ObservationRecord f = sight(4, 0, 20 + i, 0, 90, 0, 0, 2 + i);
        Add(set, &f);
    }
    // The start prepares the shared collection, which is why CollectSights can be called below
    // without collecting the stations first.
    ASSERT_EQ(StdCtrlStart(nullptr, kWork), 0);
    EXPECT_EQ(CtrlCollection().CollectSights(0), 20);
    // One backsight and 24 foresights are offered. Index 0 is the backsight, so index 19 holds the
    // foresight made with i = 18, point 38; the last five don't fit.
    EXPECT_EQ(CtrlCollection().sight(19).pointNo, 20 + 18);
}

} // namespace

namespace {

// Compares function pointers, so no work record or fixture is needed; the second argument 0
// selects the standard writer for both kinds.
TEST(StdWriters, TheProgramSendsWithTheStandardWritersBuilt) {
    EXPECT_EQ(olza::planesend::WriterFor(0, 0).start, &olza::planesend::StdPlaneStart);
    EXPECT_EQ(olza::planesend::WriterFor(8, 0).start, &olza::planesend::StdCtrlStart);
    EXPECT_EQ(olza::planesend::WriterFor(8, 0).step, &olza::planesend::StdCtrlStep);
}

} // namespace
