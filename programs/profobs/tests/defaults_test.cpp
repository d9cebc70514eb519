// The default stations' rows: the proposal, an alignment part's rows from hand-written 24-byte
// blocks, and storing with the observed flags against the real store.

#include "programs/profobs/defaults.h"
#include "programs/profobs/tests/alignment_part.h"
#include "programs/profobs/tests/store_fixture.h"

namespace olza::profobs {
namespace {

using namespace records;

TEST(ProfDefaults, ProposalOfTheNextRow) {
    ProfPitches p;
    p.station = 20;
    p.inter = 5;
    p.prefix = u"No.";
    struct Case {
        // The next row goes to the following multiple of inter and is named from the pitch: 245.5
        // gives 250, which is 12 * 20 + 10, so No.12+10.000. 258 gives 260, exactly 13 * 20, so
        // the name has no plus part. A row without a distance comes back unchanged.
        ProfDefaultRow last, next;
    } cases[] = {
        {{u"245.5000", u"X"}, {u"250.0000", u"No.12+10.000"}},
        {{u"258.0000", u"X"}, {u"260.0000", u"No.13"}},
        {{u"", u"IP3"}, {u"", u"IP3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfProposeDefault(p, c.last), c.next)
            << std::string(c.last.added.begin(), c.last.added.end());
    EXPECT_EQ(ProfAddedText(245.5), u"245.5000");
    EXPECT_EQ(ProfAddedText(12.34565), u"12.3457"); // + 0.0000001 before rounding
    EXPECT_EQ(ProfAddedText(kProfNoValue), u"");
}

class DefaultsTest : public ProfStoreTest {};

TEST_F(DefaultsTest, StoredWithTheirObservedFlags) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.1", 20.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 2, Obs(kProfPole, u"P", 3.0)), 0);
    // A station counts as observed only when name and distance both match, so No.1 at 20.5 stays
    // 0. The pole P matches by name alone: it was recorded with 3.0 and is flagged at 99.
    std::vector<ProfDefaultRow> rows = {{u"20.0000", u"No.1"}, {u"20.5000", u"No.1"}, {u"99.0000", u"P"}};
    // Three rows plus i = 3 to 200 make 201, one over the limit; index 199 holds 20 * 199 = 3980.
    for (int i = 3; i < 201; ++i)
        rows.push_back({ProfAddedText(20.0 * i), u"R"});
    ProfStoreDefaults(c, rows);
    ASSERT_EQ(c.defs.size(), 200u) << "the 201st row is not stored";
    const uint32_t want[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        ProfDefStation d;
        ASSERT_EQ(ProfGetDefStation(c, i, &d), 0);
        EXPECT_EQ(d.observed, want[i]) << i;
    }
    ProfDefStation last;
    ASSERT_EQ(ProfGetDefStation(c, 199, &last), 0);
    EXPECT_DOUBLE_EQ(last.added, 3980.0);
    // Fewer rows later: the stored ones after them go.
    rows.resize(2);
    ProfStoreDefaults(c, rows);
    EXPECT_EQ(c.defs.size(), 2u);
    // A fresh context reads the store again, so the trimming is checked there and not just in c's
    // own list.
    ProfObsContext again;
    ProfLoadWork(again, 302, u"縦断観測", c.workNo);
    EXPECT_EQ(again.defs.size(), 2u);
}

TEST_F(DefaultsTest, AlignmentPartRowsFromItsBlocks) {
    ASSERT_EQ(JZaAppendNoName(7, u"IP1   "), 0);
    const int part = test::WriteAlignmentPart({{0.0, 7}, {50.0, 0}, {125.25, 9}});
    ASSERT_NE(part, 0);
    std::vector<ProfDefaultRow> rows;
    ASSERT_TRUE(ProfReadAlignmentPart(part, &rows));
    // The point at 50 has number 0 and is dropped; number 9 has no registered name, so its row
    // stays with an empty one.
    EXPECT_EQ(rows, (std::vector<ProfDefaultRow>{{u"0.0000", u"IP1"}, {u"125.2500", u""}}));
    EXPECT_FALSE(ProfReadAlignmentPart(part + 1, &rows));
}

} // namespace
} // namespace olza::profobs
