// The standard writer of projection and boundary point observation work records, against lines
// written out by hand.

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/writer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
namespace rec = olza::records;

using namespace olza::planesend::testing;

// Builds a two-station work record in the database, drives a writer over it and compares the
// collected lines with expected ones put together by hand. MakeWorkRecord stores the stations and
// sights; Head, Station10 and Station20 give the matching text, and Join sets them in sending
// order. Run calls start once and then step until it stops asking for more. The fixture's g_lines
// and g_failAt are shared by the runs, so a test clears the lines before a second run and takes
// back a refusal before going on.
constexpr auto sight = SetObsSight;

const std::string kHare = "\x90\xB0\x82\xEA";
const std::string kP20 = "   20,P20" + k13;

class StdSpur : public WriterTest {
public:
    // Head writes this number out as "  7,SPUR", so the two have to change together.
    static constexpr int kWork = 7;
    int ProgramNo() const override { return 353; }
    // Hides the three-argument Add of the base within this class. The size is fixed and the
    // pointer untyped, so the compiler does not stop a record of another length; pass only station
    // and observation records.
    void Add(const JDbNodeLoc& node, const void* record) {
        WriterTest::Add(node, record, rec::kSetObsRecordSize);
    }
    // Puts the station record in a new child of the root and returns a further child below it,
    // which takes the sights. Minutes and seconds of the start stay at their defaults and come out
    // as 080000. The grade is written one higher: 2 gives the 3 at the end of Station10's fourth
    // line, 0 gives the 1 in Station20. The pressure 1013 appears twice, converted to 760 and as
    // 1013.00.
    JDbNodeLoc Station(const JDbNodeLoc& root, int point, int grade) {
        rec::StationRecord st;
        st.kind = rec::kSpurStation;
        st.date[0] = 26, st.date[1] = 12, st.date[2] = 14;
        st.start[0] = 8;
        st.end[0] = 8, st.end[1] = 30, st.end[2] = 15;
        st.stationPoint = point;
        st.scale = 1.0;
        st.instrumentHeight = 1.5;
        st.temperature = 15.0;
        st.pressure = 1013.0;
        st.spurAccuracyClass = static_cast<uint8_t>(grade);
        const JDbNodeLoc n = Child(root);
        Add(n, &st);
        return Child(n);
    }

    // Station 10 (backsight 1, foresight 20, two faces, grade 2) and station 20 (backsight 10,
    // foresight 1, face left only, grade 0).
    void MakeWorkRecord(int program) {
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(JDbPart0add(0, kWork, u"SPUR", program, u"", 1), 0);
        JDbNodeLoc root{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        const JDbNodeLoc set1 = Station(root, 10, 2);
        rec::ObservationRecord r1 = sight(1, 0, 1, 0.0, 90.0, 100.0, 100.001, 1);
        r1.targetHeight = 1.5;
        r1.prismConstant = -30;
        // The comma is there on purpose: the sight line must show BM.A, or the remark would add a
        // field. copy() writes no terminating zero, so the rest of the field has to be zero
        // already.
        std::u16string remark = u"BM,A";
        remark.copy(r1.remark, remark.size());
        rec::ObservationRecord r2 = sight(2, 0, 20, 90.1530, 88.0, 250.25, 250.251, 2);
        r2.targetHeight = 1.4;
        r2.pointType = 1;
        r2.signClass = 1;
        r2.materialClass = 2;
        // The second face comes in reverse order, point 20 before point 1. Its distances are
        // stored, 250.253 for example, but the lines expect 0.000. The point type is left unset,
        // so this sight gets the plain value although r2 marks the same point as a check point.
        rec::ObservationRecord r3 = sight(2, 1, 20, 270.1532, 272.0, 250.253, 250.254, 3);
        rec::ObservationRecord r4 = sight(1, 1, 1, 180.0001, 270.0, 100.002, 0, 4);
        for (const auto* r : {&r1, &r2, &r3, &r4})
            Add(set1, r);
        const JDbNodeLoc set2 = Station(root, 20, 0);
        const rec::ObservationRecord b = sight(1, 0, 10, 0, 90, 0, 0, 1);
        rec::ObservationRecord f = sight(2, 0, 1, 0, 90, 0, 0, 2);
        // This is the only sight with a source set; its last line begins with 1 where the others
        // begin with 9.
        f.source = 1;
        Add(set2, &b);
        Add(set2, &f);
    }

    // The class code c opens the second line of each sight. check goes only to sight 2, whose
    // record has pointType 1; plain goes to the other three.
    static std::vector<std::string> Station10(const std::string& c, const std::string& check,
                                              const std::string& plain) {
        return {
            "/KIKAI",
            kA10,
            kBM1,
            "2,   0.000, 1.500,1.000000,,3",
            "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
            "261214,080000,083015",
            "11," + kHare + ", 15.0, 760,  0, 0.0,1013.00",
            kP20,
            "/SHIJYUN,1",
            c + ",0, -30,BM.A",
            "    1,BM1" + k13,
            "  0.0000, 90.0000, 100.000, 100.001,   0.000,   0.000, 1.500",
            "9,    ," + plain,
            "/SHIJYUN,2",
            c + ",0,   0,",
            kP20,
            " 90.1530, 88.0000, 250.250, 250.251,   0.000,   0.000, 1.400",
            "9,0102," + check,
            "/SHIJYUN,3",
            c + ",1,   0,",
            kP20,
            "270.1532,272.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
            "9,    ," + plain,
            "/SHIJYUN,4",
            c + ",1,   0,",
            "    1,BM1" + k13,
            "180.0001,270.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
            "9,    ," + plain,
            "/END",
        };
    }
    // Sight numbers start at 1 again for each station. Point 20 has three empty fields after it as
    // the station, but none as a foresight in Station10.
    static std::vector<std::string> Station20(const std::string& c, const std::string& plain) {
        return {
            "/KIKAI",
            kP20 + ",,,",
            kA10,
            "2,   0.000, 1.500,1.000000,,1",
            "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
            "261214,080000,083015",
            "11," + kHare + ", 15.0, 760,  0, 0.0,1013.00",
            "    1,BM1" + k13,
            "/SHIJYUN,1",
            c + ",0,   0,",
            "   10,A10" + k13,
            "  0.0000, 90.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
            "9,    ," + plain,
            "/SHIJYUN,2",
            c + ",0,   0,",
            "    1,BM1" + k13,
            "  0.0000, 90.0000,   0.000,   0.000,   0.000,   0.000, 0.000",
            "1,    ," + plain,
            "/END",
        };
    }
    static std::vector<std::string> Head() {
        return {
            "/HEAD,TUIKAI,3.3",
            "\x91\xBD\x8A\x70 ,2.0,2.0,1.0",
            "\x8B\xAB\x8A\x45 ,0.5,0.5,0.5",
            "\x93\xCB\x8F\x6F ,1.0,1.0,1.0",
            "/ROUTECALC",
            "  7,SPUR        ",
            "SPUR        ",
            ",,,",
            ",,,,",
            ",,,",
            ",,,,",
            ",,,,",
            ",,,,",
            ",,,,",
        };
    }
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // The value -1 has two meanings: from start it means nothing to send and is returned at once,
    // from step it means call again. A -1 from Run therefore always comes from start.
    int Run(int kind) {
        if (const int rc = WriterFor(kind, 0).start(nullptr, kWork); rc != 0)
            return rc;
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(kind, 0).step();
        return rc;
    }
};

// Projection points: class code 3, third SL4 field 3 for a check point; boundary points: class
// code 2, third field 2 for a check point and 1 otherwise.
TEST_F(StdSpur, BothKindsInTableOrderWithGradeAndSecondFaceReversed) {
    struct Case {
        int kind, program;
        const char *code, *check, *plain;
    };
    for (const Case c : {Case{9, 351, "3", "3", "0"}, Case{10, 352, "2", "2", "1"}}) {
        SCOPED_TRACE(c.kind);
        // Both passes create work 7, so the record of the first has to go before the second is
        // made.
        ASSERT_EQ(JDbReset(), 0);
        g_lines.clear();
        MakeWorkRecord(c.program);
        EXPECT_EQ(Run(c.kind), 0);
        EXPECT_EQ(g_lines,
                  Join({Head(), Station10(c.code, c.check, c.plain), Station20(c.code, c.plain), {"/EOP"}}));
        // The other kind's program is not sent.
        g_lines.clear();
        EXPECT_EQ(WriterFor(c.kind == 9 ? 10 : 9, 0).start(nullptr, kWork), -1);
    }
}

TEST_F(StdSpur, PartialRangeOnlyInPerStationMode) {
    MakeWorkRecord(351);
    SetPartialRange(1, 30, 20); // used as 20..30
    EXPECT_EQ(Run(9), 0);
    EXPECT_EQ(g_lines, Join({Head(), Station20("3", "0"), {"/EOP"}}));
    g_lines.clear();
    // The range is still set, yet station 10 is sent again: in mode 1 the range has no effect.
    SetStationSendMode(1);
    EXPECT_EQ(Run(9), 0);
    EXPECT_EQ(g_lines, Join({Head(), Station10("3", "3", "0"), Station20("3", "0"), {"/EOP"}}));
}

// A refused line ends the call with its code; the next calls go on from the same step, so the
// lines in the end are those of an undisturbed run.
TEST_F(StdSpur, ARefusedLineKeepsTheStep) {
    MakeWorkRecord(351);
    const std::vector<std::string> want =
        Join({Head(), Station10("3", "3", "0"), Station20("3", "0"), {"/EOP"}});
    // Indexes into the 63 expected lines, counted from 0: 0 to 13 are the head, 14 opens station
    // 10, 20 and 23 lie inside it, 43 opens station 20 and 62 is the closing /EOP.
    for (const int at : {0, 5, 10, 14, 20, 23, 43, 62}) {
        SCOPED_TRACE(at);
        g_lines.clear();
        g_failAt = at;
        ASSERT_EQ(WriterFor(9, 0).start(nullptr, kWork), 0);
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(9, 0).step();
        EXPECT_EQ(rc, 3);
        g_failAt = -1;
        ExpectGoesOnAfterRefusal(want, at, WriterFor(9, 0).step);
    }
}

TEST_F(StdSpur, SkipsWithoutStationsOrObservationNode) {
    ASSERT_EQ(JDbPart0add(0, kWork, u"SPUR", 351, u"", 1), 0);
    EXPECT_EQ(WriterFor(9, 0).start(nullptr, kWork), -1); // no child node
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
    // Goes into the same work record, which now has a station node but only a backsight in it.
    const JDbNodeLoc set = Station(root, 10, 0);
    const rec::ObservationRecord b = sight(1, 0, 1, 0, 90, 0, 0, 1);
    Add(set, &b); // no foresight: the station is not entered
    EXPECT_EQ(WriterFor(9, 0).start(nullptr, kWork), -1);
    EXPECT_TRUE(g_lines.empty());
}

} // namespace
