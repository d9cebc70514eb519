// The TENKEN writer of boundary-distance work records against lines written by hand: the head,
// the conditions, the four section types with their point fields, a type outside 1 to 4 passed
// over, a record without observations skipped, a refused line sent again.

#include "programs/planesend/tests/writer_fixture.h"

#include "common/records/bound_records.h"

namespace olza::planesend::testing {
namespace {

namespace rec = olza::records;

// Stores a boundary-distance work record and checks the lines the writer makes from it. The
// conditions sit in the root's block and the observations in one child node, a block for each
// side; the writer turns them into a head, a conditions part, a section per known method and a
// closing /EOP. Tape and Sides supply the blocks, MakeWorkRecord stores them and Run drives start
// and step to the end. Further tests cover an empty node, a refused line, commas in names and a
// block of the wrong length.
class StdTenken : public WriterTest {
public:
    static constexpr int kWork = 5;
    int ProgramNo() const override { return 32; }

    // The conditions of the hand-made example and the observation blocks given.
    void MakeWorkRecord(const std::vector<rec::SideRecord>& sides) {
        // The known points once: the list keeps one record per number.
        for (auto [no, name] : {std::pair{101, u"K1"}, std::pair{102, u"K2"}})
            if (JZaSearchNo(no) < 0) {
                ASSERT_GE(JZaAppendNoName(no, name), 0);
            }
        ASSERT_EQ(JDbPart0add(0, kWork, u"BOUND-A", 32, u"", 1), 0);
        JDbNodeLoc root{};
        ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        // The seven conditions come out as two lines, "2000,20,1.000000,   0.000" and "20, 0.00,
        // 0.0000116", not in the order they are set here.
        rec::BoundRootBlock b{};
        b.conditions.meanElevation = 0;
        b.conditions.scaleFactor = 1.0;
        b.conditions.toleranceDivisor = 2000;
        b.conditions.minimumLength = 20;
        b.conditions.standardTemperature = 20;
        b.conditions.constantCorrection = 0;
        b.conditions.expansionCoefficient = 0.0000116;
        Add(root, &b, sizeof b);
        // The node is made even when sides is empty, which gives the test a record that has an
        // observation node without blocks.
        const JDbNodeLoc node = Child(root);
        for (const rec::SideRecord& s : sides)
            Add(node, &s, sizeof s);
    }
    // step returns -1 as long as there is more to write; a -1 from start means there is nothing to
    // send and ends the run before any step.
    int Run() {
        if (const int rc = WriterFor(1, 0).start(nullptr, kWork); rc != 0)
            return rc;
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(1, 0).step();
        return rc;
    }
};

rec::SideRecord Tape() {
    rec::SideRecord r{};
    r.method = rec::kSideTape;
    r.pointA = 101;
    r.pointB = 102;
    r.tape.elevationA = 12.345;
    r.tape.elevationB = 12.5;
    r.tape.airTemperature = 20;
    r.tape.tapeLength = 25.123;
    return r;
}

// Fills every field whatever the method, so the expected lines show which ones a section uses:
// method 1 takes obs1 and obs2, method 2 only obs1, method 3 all three and stationHa. In the lines
// the two distances come before the two angles, the reverse of the order in the braces.
rec::SideRecord Sides(int32_t method) {
    rec::SideRecord r{};
    r.method = method;
    r.pointA = 101;
    r.pointB = 7; // not in the list
    r.obs1 = {10.153, 90.0, 150.123, 150.125};
    r.obs2 = {20.0, 89.5959, 160.0, 160.002};
    r.obs3 = {3.0, 90.0, 3.0, 3.001};
    r.stationHa = 45.3;
    return r;
}

const std::string kK1 = "  101,K1              ";
const std::string kK2 = "  102,K2              ";
// A point missing from the list keeps its number and gets a blank name of full width, so the
// fields behind it do not move.
const std::string kNone = "    7,                ";

TEST_F(StdTenken, HeadConditionsAndEverySectionType) {
    // The last block has method 5, which has no section: /EOP follows directly on the lines of
    // method 3.
    MakeWorkRecord({Tape(), Sides(1), Sides(2), Sides(3), Sides(5)});
    ASSERT_EQ(Run(), 0);
    const std::string tapeLine = kK1 + ",  12.345," + kK2 + ",  12.500";
    // Two points of 22 characters, two elevations of 8 and three commas: 44 + 16 + 3 = 63.
    EXPECT_EQ(tapeLine.size(), 63u);
    const std::string s1 = " 150.123, 150.125, 10.1530, 90.0000", s2 = " 160.000, 160.002, 20.0000, 89.5959";
    EXPECT_EQ(g_lines, (std::vector<std::string>{"/HEAD,TENKEN,2.0",
                                                 "\x91\xBD\x8A\x70 ,1.0,1.0,1.0",
                                                 "\x8B\xAB\x8A\x45 ,1.0,1.0,1.0",
                                                 "\x93\xCB\x8F\x6F ,1.0,1.0,1.0",
                                                 "/JYOKYO",
                                                 "  5,BOUND-A     ",
                                                 "2000,20,1.000000,   0.000",
                                                 "20, 0.00, 0.0000116",
                                                 "/TAPE",
                                                 "2",
                                                 tapeLine,
                                                 " 20.0,  25.123",
                                                 "/NIHEN",
                                                 "1",
                                                 kK1 + "," + s1,
                                                 kNone + "," + s2,
                                                 "/CYOKUSETU",
                                                 "2",
                                                 kK1,
                                                 kNone + "," + s1,
                                                 "/DHENSIN",
                                                 "0",
                                                 kK1 + "," + s1,
                                                 kNone + "," + s2,
                                                 "   3.000,   3.001,  3.0000, 90.0000, 45.3000",
                                                 "/EOP"}));
}

TEST_F(StdTenken, NoObservationNoOutputAndARefusedLineKeepsTheStep) {
    MakeWorkRecord({});
    EXPECT_EQ(WriterFor(1, 0).start(nullptr, kWork), -1);
    EXPECT_TRUE(g_lines.empty());
    ASSERT_EQ(JDbReset(), 0);
    MakeWorkRecord({Tape(), Sides(1)});
    ASSERT_EQ(Run(), 0);
    const std::vector<std::string> want = g_lines;
    // The undisturbed run has 17 lines, counted from 0: 0 is the head, 5 the work name, 9 lies in
    // the tape section, 12 opens /NIHEN and 16 is /EOP.
    for (const int at : {0, 5, 9, 12, 16}) {
        SCOPED_TRACE(at);
        g_lines.clear();
        g_failAt = at;
        // Run begins with start, so each pass writes from the first line again, whatever the pass
        // before left.
        EXPECT_EQ(Run(), 3);
        g_failAt = -1;
        ExpectGoesOnAfterRefusal(want, at, WriterFor(1, 0).step);
    }
}

// The recovery reads these lines at commas: a comma of a name would move every later field.
TEST_F(StdTenken, ACommaInANameIsWrittenAsAPoint) {
    ASSERT_GE(JZaAppendNoName(103, u"K,3"), 0);
    ASSERT_EQ(JDbPart0add(0, kWork, u"B,1", 32, u"", 1), 0);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
    rec::BoundRootBlock b{};
    Add(root, &b, sizeof b);
    rec::SideRecord tape = Tape();
    // Number 7 is not in the list, so one line shows both the blank name and the changed comma.
    // The elevation 12.345 is written all the same.
    tape.pointA = 7;
    tape.pointB = 103;
    Add(Child(root), &tape, sizeof tape);
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(g_lines.size(), 11u);
    EXPECT_EQ(g_lines[5], "  5,B.1         ");
    EXPECT_EQ(g_lines[10], kNone + ",  12.345,  103,K.3             ,  12.500");
}

TEST_F(StdTenken, ABlockOfAnotherLengthEndsTheList) {
    MakeWorkRecord({Tape()});
    JDbNodeLoc root{}, node{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
    // Looks up the node MakeWorkRecord has filled, so that the next two blocks come behind its
    // tape block.
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &node), 0);
    const int32_t word = 0;
    Add(node, &word, 4);
    // A valid side, but it stands behind the 4-byte block and must not be written.
    const rec::SideRecord after = Sides(1);
    Add(node, &after, sizeof after);
    ASSERT_EQ(Run(), 0);
    ASSERT_GE(g_lines.size(), 2u);
    // The tape's last line directly before /EOP shows that nothing of the later side was sent.
    EXPECT_EQ(g_lines[g_lines.size() - 2], " 20.0,  25.123");
    EXPECT_EQ(g_lines.back(), "/EOP");
}

} // namespace
} // namespace olza::planesend::testing
