// The APA writers of the single-station kinds (set-up kinds and fixed-point observation),
// against lines written out by hand; the instrument's settings come from a fake instrument.

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"

#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/fix_fixture.h"
#include "programs/planesend/tests/setup_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
using namespace olza::planesend::testing;
namespace rec = olza::records;

using Lines = std::vector<std::string>;

// Site, model, serial and observer come from the common settings, the date from the records the
// fixtures store.
const std::string kB = "B,ABCDEFGHIJKLMNO\x8C\xBB,TS-9,A1,YAMADA.T,26/12/14,";
// Weather 曇り (1) and wind 和風 (2) of the common settings, the instrument's 20.0, 1000, 5.2.
const std::string kC = "C,2,3,20.0,1000.00, 5.2,1,";

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs one writer of format 1 from start to end. The result is 0 when finished, the writer's send
// code when a line is refused, or -1 when start skips the work record.
int run(int kind, int work) {
    if (const int rc = WriterFor(kind, 1).start(nullptr, work); rc != 0)
        return rc;
    int rc = -1;
    // The guard ends a writer that keeps answering -1; the test then fails on the result instead
    // of hanging.
    for (int guard = 0; rc == -1 && guard < 10000; ++guard)
        rc = WriterFor(kind, 1).step();
    return rc;
}

class ApaSetup : public SetupWriterTest {
public:
    // Format 1 is set on top of the base fixture, matching the 1 that run() hands to WriterFor.
    void SetUp() override {
        SetupWriterTest::SetUp();
        SetSendFormat(1);
    }
    // The head, the synthetic backsight, point 20 and point 10 (point 1 was not measured).
    static Lines Measured(const std::string& height, const std::string& th20, const std::string& th0) {
        return {kB,
                kC,
                "D,A10,," + height + ",0,9911003,09:00,09:30,",
                "E,0,",
                "F,BM1,," + th0 + ",r9001,  0.0000, 90.0000,,,,,000,,",
                "F,P20,," + th20 + ",r9002, 45.3015, 88.1234, 250.250,,,,000, -30,",
                "F,A10,," + th0 + ",r9003,300.0000, 90.0000,,,,,000,,"};
    }
};

TEST_F(ApaSetup, EveryKindWritesTheBacksightAndWhatCounts) {
    // The same expected lines serve several kinds, since their different records must come out as
    // the same text.
    const Lines collector = Measured(" 1.550", " 1.400", " 0.000");
    MakeGrab();
    EXPECT_EQ(run(2, kWork), 0);
    EXPECT_EQ(g_lines, collector);
    for (int program : {35, 36}) {
        // Store and collected lines outlive a single run, so both are emptied before the next work
        // record is made.
        ASSERT_EQ(JDbReset(), 0);
        g_lines.clear();
        MakeCheck(program);
        EXPECT_EQ(run(program == 35 ? 4 : 5, kWork), 0);
        EXPECT_EQ(g_lines, collector) << program;
        EXPECT_EQ(run(program == 35 ? 5 : 4, kWork), -1) << program; // the other program's
    }
    // Stakeout results: the staked points only; no instrument height is 0.000.
    ASSERT_EQ(JDbReset(), 0);
    g_lines.clear();
    MakeStake();
    EXPECT_EQ(run(6, kWork), 0);
    EXPECT_EQ(g_lines, Measured(" 0.000", " 1.400", " 0.000"));
}

// Face measurement: only measured cells (not measured, unmeasurable and excluded are silent),
// never a target height.
TEST_F(ApaSetup, FaceMeasurementWritesMeasuredCellsWithoutTargetHeight) {
    MakeFace();
    // The instrument height still appears in the D line; only the target heights are passed as
    // empty.
    EXPECT_EQ(run(3, kWork), 0);
    EXPECT_EQ(g_lines, Measured(" 1.550", "", ""));
}

// Stakeout coordinate observation: every record, a record on two faces as r1 and l1 under one
// number.
TEST_F(ApaSetup, StakeoutCoordinateObservationWritesEveryRecordAndBothFaces) {
    MakeStake();
    JDbNodeLoc root{}, node{};
    // Finds the work record's root, then its first child, then that child's next sibling, which is
    // the node the extra record is added to.
    ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &node), 0);
    ASSERT_EQ(JDbNode0next(&node), 0);
    rec::StakeRecord twoFaces;
    twoFaces.pointNo = 20;
    twoFaces.done = 1;
    twoFaces.targetHeight = 1.4;
    twoFaces.reflectorMm = -30;
    twoFaces.horizontal = 45.3015, twoFaces.vertical = 88.1234, twoFaces.slope = 250.25;
    // For a record on two faces these three fields carry the second face: 225.3017, 271.4726 and
    // 250.253 come out as the angles and the distance of the l1 line.
    twoFaces.longitudinal = 225.3017, twoFaces.lateral = 271.4726, twoFaces.height = 250.253;
    Add(node, &twoFaces, sizeof twoFaces);
    EXPECT_EQ(run(7, kWork), 0);
    // Six F lines follow, but the D line counts five directions, because r1005 and l1005 share one
    // number. A line without a distance also leaves its reflector field empty, while one with a
    // distance writes even 0.
    EXPECT_EQ(g_lines, (Lines{kB, kC, "D,A10,, 0.000,0,9911005,09:00,09:30,", "E,0,",
                              "F,BM1,, 0.000,r9001,  0.0000, 90.0000,,,,,000,,",
                              "F,P20,, 1.400,r9002, 45.3015, 88.1234, 250.250,,,,000, -30,",
                              "F,BM1,, 0.000,r9003, 10.0000, 90.0000,   5.000,,,,000,   0,",
                              "F,A10,, 0.000,r9004,300.0000, 90.0000,,,,,000,,",
                              "F,P20,, 1.400,r1005, 45.3015, 88.1234, 250.250,,,,000, -30,",
                              "F,P20,, 1.400,l1005,225.3017,271.4726, 250.253,,,,000, -30,"}));
}

TEST_F(ApaSetup, BacksightVerticalAngleByVerticalZero) {
    MakeGrab();
    // With this setting at 1 on the fake instrument the backsight's vertical angle is written as 0
    // instead of 90.
    m_instrument->Set("mode10", 1);
    EXPECT_EQ(run(2, kWork), 0);
    // Stops the test before index 4 is read from a shorter list. That index is the first F line,
    // after B, C, D and E.
    ASSERT_GE(g_lines.size(), 5u);
    EXPECT_EQ(g_lines[4], "F,BM1,, 0.000,r9001,  0.0000,  0.0000,,,,,000,,");
}

TEST_F(ApaSetup, ARefusedLineEndsTheStepWithItsCode) {
    MakeGrab();
    const Lines want = Measured(" 1.550", " 1.400", " 0.000");
    // Index 0 is the B line, 3 the E line, and 4 to 6 are the F lines.
    for (int at : {0, 3, 4, 5, 6}) {
        g_lines.clear();
        g_failAt = at;
        // The fixture's refusal code 3 must come through unchanged, and nothing may be sent after
        // the refused line.
        EXPECT_EQ(run(2, kWork), 3) << at;
        EXPECT_EQ(g_lines, Lines(want.begin(), want.begin() + at)) << at;
    }
}

TEST_F(ApaSetup, SkipsWithoutSetupOrObservations) {
    MakeStake(false);
    EXPECT_EQ(run(7, kWork), -1); // no observation node
    ASSERT_EQ(JDbReset(), 0);
    const JDbNodeLoc check = Root(rec::kCheckProgramSurface);
    const rec::CheckSetupRecord setup;
    Add(check, &setup, sizeof setup);
    // Adds the node but no record in it, so the work record has a set-up and nothing observed.
    Child(check);
    EXPECT_EQ(run(4, kWork), -1); // an empty observation node
    EXPECT_TRUE(g_lines.empty());
}

class ApaFix : public FixWriterTest {
public:
    void SetUp() override {
        FixWriterTest::SetUp();
        SetSendFormat(1);
    }
    // The code is the four digits in front of the direction count: "1122" gives "1122003". Heights
    // have four decimals here, against three for the set-up kinds.
    static Lines Head(const std::string& code) {
        // The end time is the latest face time of all (point 10's face right, 9:11:15).
        return {kB, kC, "D,A10,, 1.5500,0," + code + "003,09:00,09:11,", "E,0,"};
    }
};

// The tails of the first-face lines from the label on, shared by the tests in which that face is
// r1. Point name and target height stand in front of them. Point 10 has no distance, so its
// reflector field is empty.
const std::string kBackLeft = "r1001,  0.00000, 90.00000, 100.0000, 100.0020,,,000, -30,";
const std::string kP20Left = "r1002, 45.30150, 88.12340, 250.2500, 250.2510,,,000,   0,";
const std::string kP10Left = "r1003,300.00000, 90.00000,,,,,000,,";

TEST_F(ApaFix, TwoFacesForwardThenBackwardEndingWithTheBacksight) {
    MakeWorkRecord(2, 2);
    EXPECT_EQ(run(12, kWork), 0);
    // The second face runs back through the numbers 003, 002, 001, and its lines carry no target
    // height.
    EXPECT_EQ(g_lines, join({Head("1122"),
                             {"F,BM1,, 1.5000," + kBackLeft, "F,P20,, 1.4000," + kP20Left,
                              "F,A10,, 1.0000," + kP10Left, "F,A10,,,l1003,120.00000,270.00000,,,,,000,,",
                              "F,P20,,,l1002,225.30170,271.47260, 250.2530, 250.2540,,,000,   0,",
                              "F,BM1,,,l1001,180.00000,270.00000, 100.0010, 100.0030,,,000, -30,"}}));
}

TEST_F(ApaFix, OneFaceForwardOnlyOnSetNine) {
    MakeWorkRecord(1, 1);
    EXPECT_EQ(run(11, kWork), 0);
    // With one face the label is r9 and not r1, so the shared tails do not fit and the lines are
    // written out.
    EXPECT_EQ(g_lines, join({Head("9911"),
                             {"F,BM1,, 1.5000,r9001,  0.00000, 90.00000, 100.0000, 100.0020,,,000, -30,",
                              "F,P20,, 1.4000,r9002, 45.30150, 88.12340, 250.2500, 250.2510,,,000,   0,",
                              "F,A10,, 1.0000,r9003,300.00000, 90.00000,,,,,000,,"}}));
}

// A point that can no longer be read is passed over; the others keep their numbers.
TEST_F(ApaFix, APointUnreadableAtOutputKeepsTheOthersNumbers) {
    // The D line still counts three directions although number 002 is missing on both faces.
    EXPECT_EQ(RunWithFirstPointSpoiled(12, 1, 1), 0);
    EXPECT_EQ(g_lines, join({Head("1121"),
                             {"F,BM1,, 1.5000," + kBackLeft, "F,A10,, 1.0000," + kP10Left,
                              "F,A10,,,l1003,120.00000,270.00000,,,,,000,,",
                              "F,BM1,,,l1001,180.00000,270.00000, 100.0010, 100.0030,,,000, -30,"}}));
}

TEST_F(ApaFix, ARefusedLineEndsTheStepWithItsCode) {
    MakeWorkRecord(2, 2);
    // A complete run gives the lines to compare with; their content is checked by the test of the
    // two faces.
    ASSERT_EQ(run(12, kWork), 0);
    const Lines want = g_lines;
    // The ten lines are four of the head and six sights, so these are the C line, the first and
    // third sight, and the last line.
    for (int at : {1, 4, 6, 9}) {
        g_lines.clear();
        g_failAt = at;
        EXPECT_EQ(run(12, kWork), 3) << at;
        EXPECT_EQ(g_lines, Lines(want.begin(), want.begin() + at)) << at;
    }
}

} // namespace
