// The set accuracy check's figures and texts on hand-made stations against the real store: two
// set pairs worked out by hand, one set pair with its distance cases (none, the 1r record's, the
// 1L record's alone, both), the 999 caps, the sign of a one-set difference, index constants with
// the vertical zero at the horizon, and a station lacking a half-set.

#include "programs/setobs-common/accuracy_check.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/tables_fixture.h"

#include <map>
#include <string>

namespace olza::setobs {
namespace {

class SetObsAccuracy : public SetObsTables {
protected:
    static std::map<int, std::u16string> Texts() {
        std::map<int, std::u16string> out;
        for (const auto& [id, text] : AccuracyTexts(ComputeAccuracy(), Ctx().conditions))
            out[id] = text;
        return out;
    }
};

TEST_F(SetObsAccuracy, TwoSetPairsWorkedOutByHand) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    // a(1r) 123°45'30", a(1L) 123°45'35", a(2L) -236°14'10" brought next to a(1r): 123°45'50",
    // a(2r) 123°45'20". d1 -5", d2 -30": 25" over the 20" limit; s1 247°31'05", s2 247°31'10".
    ASSERT_NO_FATAL_FAILURE(Read(2, 0, 90));
    ASSERT_NO_FATAL_FAILURE(Read(3, 123.4530, 85.1020, 50.123, 50.125));
    ASSERT_NO_FATAL_FAILURE(Read(3, 303.4540, 274.4930, 50.121, 50.124));
    ASSERT_NO_FATAL_FAILURE(Read(2, 180.0005, 270.0010));
    ASSERT_NO_FATAL_FAILURE(Read(2, 270, 270.0010));
    ASSERT_NO_FATAL_FAILURE(Read(3, 33.4550, 274.4930));
    ASSERT_NO_FATAL_FAILURE(Read(3, 213.4525, 85.1020));
    ASSERT_NO_FATAL_FAILURE(Read(2, 90.0005, 90));
    const AccuracyFigures f = ComputeAccuracy();
    ASSERT_TRUE(f.computed);
    EXPECT_EQ(f.observation, 25);
    EXPECT_EQ(f.doubleAngle, 5);
    EXPECT_EQ(f.index, 20);   // 360°00'10" against 359°59'50"
    EXPECT_EQ(f.distance, 4); // 50.125 - 50.121 over all four readings
    const std::map<int, std::u16string> expected = {
        {IDC_AC_DIFFERENCE_LABEL, u"観測差"},
        {IDC_AC_KIND, u"図根多角"},
        {IDC_AC_GRADE, u"甲一"},
        {IDC_AC_OBSERVATION, u" 25”"},
        {IDC_AC_OBSERVATION_MARK, u"×"},
        {IDC_AC_OBSERVATION_LIMIT, u"20”"},
        {IDC_AC_DOUBLE, u"  5”"},
        {IDC_AC_DOUBLE_MARK, u"○"},
        {IDC_AC_DOUBLE_LIMIT, u"30”"},
        {IDC_AC_INDEX, u" 20”"},
        {IDC_AC_INDEX_MARK, u"○"},
        {IDC_AC_INDEX_LIMIT, u"60”"},
        {IDC_AC_DISTANCE, u"  4mm"},
        {IDC_AC_DISTANCE_MARK, u"○"},
        {IDC_AC_DISTANCE_LIMIT, u"15mm"},
        {IDC_AC_BACKSIGHT_CONSTANT, u"360-00-10"},
        {IDC_AC_FORESIGHT_CONSTANT, u"359-59-50"},
        {IDC_AC_SET1_DIFFERENCE, u" -0-00-05"},
        {IDC_AC_SET2_DIFFERENCE, u" -0-00-30"},
        {IDC_AC_SET1_DOUBLE, u"247-31-05"},
        {IDC_AC_SET2_DOUBLE, u"247-31-10"},
    };
    EXPECT_EQ(Texts(), expected);
}

TEST_F(SetObsAccuracy, OneSetPairDistancesCapsAndSigns) {
    struct Case {
        const char* what;
        double fsL;            // 1L foresight reading
        double r1, r2, l1, l2; // foresight distances; 0 for none
        std::u16string observation, observationMark, distance, distanceMark;
    };
    // 1r: backsight 0°, foresight 123°45'30"; 1L backsight 180°00'00".
    const Case cases[] = {
        {"no distances", 303.4540, 0, 0, 0, 0, u"-10”", u"○", u"---mm", u"--"},
        {"1r only, its own two", 303.4520, 50.123, 50.141, 0, 0, u" 10”", u"○", u" 18mm", u"×"},
        // The 1L record alone carries distances: its readings count, not the 1r record's empty ones.
        {"1L only, its own two", 303.4530, 0, 0, 50.121, 50.140, u"  0”", u"○", u" 19mm", u"×"},
        {"both, over all four", 303.4555, 50.123, 50.125, 50.1204, 50.124, u"-25”", u"×", u"  5mm", u"○"},
        {"1000 seconds and more are 999", 304.0530, 51.5, 50.0, 0, 0, u"-999”", u"×", u"999mm", u"×"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Route(1));
        ASSERT_NO_FATAL_FAILURE(Read(2, 0, 90));
        ASSERT_NO_FATAL_FAILURE(Read(3, 123.4530, 85.1020, c.r1, c.r2));
        ASSERT_NO_FATAL_FAILURE(Read(3, c.fsL, 274.4940, c.l1, c.l2));
        ASSERT_NO_FATAL_FAILURE(Read(2, 180, 270));
        auto t = Texts();
        EXPECT_EQ(t[IDC_AC_DIFFERENCE_LABEL], u"較差");
        EXPECT_EQ(t[IDC_AC_OBSERVATION], c.observation);
        EXPECT_EQ(t[IDC_AC_OBSERVATION_MARK], c.observationMark);
        EXPECT_EQ(t[IDC_AC_DISTANCE], c.distance);
        EXPECT_EQ(t[IDC_AC_DISTANCE_MARK], c.distanceMark);
        EXPECT_EQ(t[IDC_AC_DOUBLE], u"---”");
        EXPECT_EQ(t[IDC_AC_DOUBLE_MARK], u"--");
        EXPECT_EQ(t[IDC_AC_DOUBLE_LIMIT], u"---”");
        EXPECT_EQ(t[IDC_AC_INDEX], u"  0”"); // 360°00'00" at both points
        EXPECT_EQ(t.count(IDC_AC_SET1_DIFFERENCE), 0u);
    }
}

TEST_F(SetObsAccuracy, IndexConstantsNormalisedWithTheHorizonAsZero) {
    ASSERT_NO_FATAL_FAILURE(Route(1));
    ASSERT_NO_FATAL_FAILURE(Read(2, 0, 359.5950));
    ASSERT_NO_FATAL_FAILURE(Read(3, 90, 2.0000));
    ASSERT_NO_FATAL_FAILURE(Read(3, 270, 178.0005));
    ASSERT_NO_FATAL_FAILURE(Read(2, 180, 180.0020));
    // 540°00'10" and 180°00'05" as they stand: far apart, capped.
    EXPECT_EQ(ComputeAccuracy().index, 999);
    instrument->Set("mode10", 1);
    const AccuracyFigures f = ComputeAccuracy();
    EXPECT_EQ(f.index, 5); // 180°00'10" against 180°00'05"
    auto t = Texts();
    EXPECT_EQ(t[IDC_AC_BACKSIGHT_CONSTANT], u"180-00-10");
    EXPECT_EQ(t[IDC_AC_FORESIGHT_CONSTANT], u"180-00-05");
}

TEST_F(SetObsAccuracy, AMissingHalfSetLeavesTheFiguresEmpty) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    ASSERT_NO_FATAL_FAILURE(Read(2, 0, 90));
    ASSERT_NO_FATAL_FAILURE(Read(3, 123.4530, 85.1020, 50.1, 50.1));
    ASSERT_NO_FATAL_FAILURE(Read(3, 303.4530, 274.4940));
    ASSERT_NO_FATAL_FAILURE(Read(2, 180, 270));
    EXPECT_FALSE(ComputeAccuracy().computed);
    auto t = Texts();
    EXPECT_EQ(t.count(IDC_AC_OBSERVATION), 0u);
    EXPECT_EQ(t.count(IDC_AC_DISTANCE_MARK), 0u);
    EXPECT_EQ(t[IDC_AC_OBSERVATION_LIMIT], u"20”");
    EXPECT_EQ(t[IDC_AC_DIFFERENCE_LABEL], u"観測差");
}

} // namespace
} // namespace olza::setobs
