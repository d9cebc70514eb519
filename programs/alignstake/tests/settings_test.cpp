// The settings of program 107 as stored text, and the plan target of a stake against the
// stakeout by coordinates' own target in 2D.

#include "programs/alignstake/align_settings.h"
#include "programs/alignstake/align_target.h"

#include "programs/stake-common/tests/stake_fixture.h"

#include <gtest/gtest.h>

namespace olza::align {
namespace {

using stake::PutPoint;

class AlignSettingsTest : public stake::StakeStoreTest {};

TEST_F(AlignSettingsTest, StoredTextReadsAsTheProgramReadsIt) {
    EXPECT_EQ(AlignLoadInstrumentPoint(), kAlignNoPoint) << "missing";
    EXPECT_EQ(AlignLoadBacksightPoint(), kAlignNoPoint);
    EXPECT_EQ(AlignScreenPage(), 0);
    SetAppJkn(kAlignProgram, u"defKikai", u"abc");
    EXPECT_EQ(AlignLoadInstrumentPoint(), 0) << "not a number";
    AlignSavePoints(12, 345);
    EXPECT_EQ(AlignLoadInstrumentPoint(), 12);
    EXPECT_EQ(AlignLoadBacksightPoint(), 345);
    WCHAR text[261] = {};
    GetAppJkn(kAlignProgram, u"defKousi", text);
    EXPECT_EQ(std::u16string(text), u"345");
    for (const auto& [stored, page] : {std::pair{u"-1", 0}, std::pair{u"3", 3}, std::pair{u"9", 5}}) {
        SetAppJkn(kAlignProgram, u"Screen", stored);
        EXPECT_EQ(AlignScreenPage(), page) << std::string(stored, stored + 1);
    }
}

TEST_F(AlignSettingsTest, PlanTargetAsTheCoordinateStakeoutHasItIn2D) {
    PutPoint(1, 1000, 2000, 50);
    PutPoint(2, 1100, 2000, 51);
    PutPoint(3, 1030, 2040, 55);
    PutPoint(4, 1, 1, stake::kNoZ, false); // a name only
    CreateWithSetup(999999999.0);          // 2D at 1 with backsight 2
    int ha = 0, za = 0, va = 0;
    double hd = 0, vd = 0, alignHd = 0;
    ASSERT_EQ(stake::StakeTargetValues(3, 0.0, &ha, &za, &hd, &vd), 0);
    int alignHa = 0;
    ASSERT_EQ(AlignTargetAngleDistance(1, 2, 3, &alignHa, &alignHd, &va, &vd), 0);
    EXPECT_EQ(alignHa, ha);
    EXPECT_EQ(alignHd, 50.0);
    EXPECT_EQ(alignHa, 191268) << "53°07'48\" east of north (atan 40/30), to the second";
    EXPECT_EQ(va, -1);
    EXPECT_EQ(vd, 1e-37);
    // The backsight in the station's place: its direction counts as north.
    ASSERT_EQ(AlignTargetAngleDistance(1, 1, 3, &alignHa, &alignHd, &va, &vd), 0);
    EXPECT_EQ(alignHa, 191268);
    alignHa = 7;
    EXPECT_NE(AlignTargetAngleDistance(1, 2, 4, &alignHa, &alignHd, &va, &vd), 0);
    EXPECT_EQ(alignHa, 7) << "untouched";
}

} // namespace
} // namespace olza::align
