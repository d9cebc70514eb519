// The guidance rules worked by hand: codes, words and texts of the six rows, acceptance at the
// tolerance, and the mark with its zoom.

#include "programs/stake-common/stake_guide.h"
#include "programs/stake-common/tests/stake_fixture.h"

#include <gtest/gtest.h>

namespace olza::stake {
namespace {

// Feeds hand-made readings to the guidance rules and checks the rows, the acceptance and the mark
// that come out. Each reading has the same target, 10 m away and 1 m high, so a case is described
// by its angle d and its measured distance and height. GuideUpdate turns a reading into codes and
// texts, and the names here are the row indexes it fills. GuideAccepted and GuideMarkOf judge the
// same reading on their own and need no earlier update.
enum { kHa, kHd, kVd, kLat, kLong, kVert };

using Guide = StakeStoreTest;

// With the target fixed at 10.0 and 1.0, a distance of 10.5 is half a metre too far and a height
// of 0.8 is 0.2 too low. Leaving out vd means no height was measured.
GuideReading Reading(int d, double hd, double vd = kGuideNone, bool link1 = false) {
    GuideReading r;
    r.d = d;
    r.hd = hd;
    r.vd = vd;
    r.targetHd = 10.0;
    r.targetVd = 1.0;
    r.link1 = link1;
    return r;
}

bool EndsWith(const std::u16string& s, const std::u16string& end) {
    // The size test must come first: the sizes are unsigned, and a shorter s would wrap the
    // subtraction to a huge position.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST_F(Guide, OnTargetEveryRowIsOkWithTheWordsOfCodeZero) {
    GuideRows rows;
    GuideUpdate(Reading(0, 10.0, 1.0), &rows);
    for (int i = 0; i < kGuideRows; ++i)
        EXPECT_EQ(rows.code[i], 0) << i;
    // Code 0 does not blank the direction words: a row on target still begins with one, followed
    // by a zero distance.
    EXPECT_EQ(rows.text[kLat].substr(0, 2), u"左へ");
    EXPECT_EQ(rows.text[kLong].substr(0, 2), u"後へ");
    EXPECT_EQ(rows.text[kVert].substr(0, 2), u"上へ");
    for (int i : {kLat, kLong, kVert})
        EXPECT_TRUE(EndsWith(rows.text[i], u"0.000m")) << i;
}

TEST_F(Guide, HalfCircleShowsTheFirstDirectionAndOneMoreTheOther) {
    struct Case {
        int d;
        bool link1;
        int code;
        std::u16string angle;
    } cases[] = {
        {648000, false, 1, u"180-00-00"}, {648000, true, 2, u"180-00-00"},
        {648001, false, 2, u"179-59-59"}, {648001, true, 1, u"179-59-59"},
    };
    // 648000 is exactly 180 degrees and still counts as the first direction. One second more is
    // shorter the other way round: 1296000 - 648001 = 647999, shown as 179-59-59 with the other
    // code.
    for (const Case& c : cases) {
        GuideRows rows;
        GuideUpdate(Reading(c.d, kGuideNone, kGuideNone, c.link1), &rows);
        EXPECT_EQ(rows.code[kHa], c.code) << c.d << c.link1;
        EXPECT_TRUE(EndsWith(rows.text[kHa], c.angle)) << c.d;
    }
}

TEST_F(Guide, LinkKindTurnsArrowsAndLateralWords) {
    // 1° clockwise at 10 m: lateral +0.175; 10.5 m: longitudinal beyond; 0.8 m: low.
    struct Case {
        bool link1;
        int d;
        double hd, vd;
        int row, code;
        std::u16string word;
    } cases[] = {
        {false, 3600, 10.0, 1.0, kLat, 1, u"左へ"},   {true, 3600, 10.0, 1.0, kLat, 2, u"右へ"},
        {false, 1292400, 10.0, 1.0, kLat, 2, u"右へ"}, {true, 1292400, 10.0, 1.0, kLat, 1, u"左へ"},
        {false, 0, 10.5, 1.0, kLong, 1, u"前へ"},      {true, 0, 10.5, 1.0, kLong, 2, u"前へ"},
        {false, 0, 9.5, 1.0, kLong, 2, u"後へ"},       {true, 0, 9.5, 1.0, kLong, 1, u"後へ"},
        {false, 0, 10.0, 0.8, kVert, 1, u"上へ"},      {true, 0, 10.0, 0.8, kVert, 1, u"上へ"},
        {false, 0, 10.0, 1.2, kVert, 2, u"下へ"},      {true, 0, 10.0, 1.2, kVert, 2, u"下へ"},
    };
    // 1292400 is 1296000 - 3600, one degree anticlockwise. The link kind swaps both code and word
    // of the lateral row, only the code of the longitudinal row, and nothing in the vertical row.
    for (const Case& c : cases) {
        GuideRows rows;
        GuideUpdate(Reading(c.d, c.hd, c.vd, c.link1), &rows);
        EXPECT_EQ(rows.code[c.row], c.code) << c.row << " link " << c.link1 << " d " << c.d;
        EXPECT_EQ(rows.text[c.row].substr(0, 2), c.word) << c.row;
    }
    GuideRows rows;
    GuideUpdate(Reading(3600, 10.0, 1.0), &rows);
    // 10 * sin(1 degree) = 0.1745, rounded to three decimals before it is stored, not just in the
    // text.
    EXPECT_DOUBLE_EQ(rows.lateral, 0.175);
    EXPECT_TRUE(EndsWith(rows.text[kLat], u"0.175m"));
}

TEST_F(Guide, TwoDecimalsRoundTextAndAcceptance) {
    GuideReading r = Reading(0, 10.126, 1.0);
    r.decimals = 2;
    GuideRows rows;
    GuideUpdate(r, &rows);
    // The miss of 0.126 becomes 0.13. A blank takes the place of the third decimal, so the text
    // keeps its width.
    EXPECT_TRUE(EndsWith(rows.text[kHd], u"0.13 m"));
    EXPECT_DOUBLE_EQ(rows.longitudinal, 0.13);
    // 0.006 rounds to 0.01 with two decimals: not inside a 1 cm tolerance, inside with three.
    r = Reading(0, 10.006, 1.0);
    EXPECT_TRUE(GuideAccepted(r, 0.01));
    r.decimals = 2;
    EXPECT_FALSE(GuideAccepted(r, 0.01));
}

TEST_F(Guide, MissEqualToTheToleranceIsNotAccepted) {
    // The miss must be smaller than the tolerance: 0.010 fails and 0.009 passes. The readings here
    // carry no height, which does not prevent acceptance, whereas a missing angle (-1) or distance
    // does.
    EXPECT_FALSE(GuideAccepted(Reading(0, 10.01), 0.01));
    EXPECT_TRUE(GuideAccepted(Reading(0, 10.009), 0.01));
    EXPECT_FALSE(GuideAccepted(Reading(-1, 10.0), 0.01));
    EXPECT_FALSE(GuideAccepted(Reading(0, kGuideNone), 0.01));
}

TEST_F(Guide, TwoDimensionalLeavesTheVerticalRowsEmpty) {
    GuideReading r = Reading(0, 10.0, 0.5);
    // The measured height of 0.5 is present; the missing target height alone empties both rows and
    // sets their codes to -1.
    r.targetVd = kGuideNone;
    GuideRows rows;
    GuideUpdate(r, &rows);
    EXPECT_EQ(rows.code[kVd], -1);
    EXPECT_EQ(rows.code[kVert], -1);
    EXPECT_TRUE(rows.text[kVd].empty());
    EXPECT_TRUE(rows.text[kVert].empty());
}

TEST_F(Guide, MissingInputsKeepThePreviousRows) {
    GuideRows rows;
    // The rows are first filled with misses in all three directions, so that a row cleared or
    // recomputed by the empty reading would differ from the copy.
    GuideUpdate(Reading(3600, 10.5, 1.2), &rows);
    const GuideRows before = rows;
    GuideUpdate(Reading(-1, kGuideNone, kGuideNone), &rows);
    for (int i = 0; i < kGuideRows; ++i) {
        EXPECT_EQ(rows.code[i], before.code[i]) << i;
        EXPECT_EQ(rows.text[i], before.text[i]) << i;
    }
}

TEST_F(Guide, MarkZoomsByTheMissAndLeavesTheFigureAtThreeMetres) {
    struct Case {
        double hd;
        bool link1;
        int zoom, dy;
    } cases[] = {
        {10.02, false, 0, 100},  {10.2, false, 1, 100},  {12.999, false, 2, 149},
        {12.999, true, 2, -149}, {13.0, false, 3, 0},
    };
    // With a size of 50, one ring stands for 1 cm, 10 cm or 1 m at zoom 0, 1 and 2. A miss of 0.02
    // gives 100, 0.2 also 100, and 2.999 gives 149.95, cut to 149. The other link kind turns the
    // sign.
    for (const Case& c : cases) {
        GuideMark mark;
        ASSERT_TRUE(GuideMarkOf(Reading(0, c.hd, kGuideNone, c.link1), 50, &mark));
        EXPECT_EQ(mark.zoom, c.zoom) << c.hd;
        // From 3 m on the mark leaves the figure, and its position is not checked.
        if (c.zoom < 3) {
            EXPECT_EQ(mark.dy, c.dy) << c.hd;
            EXPECT_EQ(mark.dx, 0) << c.hd;
        }
    }
    // Rings count from 0, so ring 2 at zoom 0 is the third one, 3 cm.
    EXPECT_EQ(std::u16string(GuideRingLabel(3, 0)), u"○1m");
    EXPECT_EQ(std::u16string(GuideRingLabel(0, 2)), u"○3cm");
}

} // namespace
} // namespace olza::stake
