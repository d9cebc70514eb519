// Station names and positions, the station settings with their stored ranges, and the
// program's own settings.

#include "programs/profobs/settings.h"
#include "programs/profobs/stations.h"

#include "common/records/prof_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::profobs {
namespace {

// Station pitch 20, intermediate pitch 20 and the prefix. Station n lies at 20 * n, so 243.5 is
// station 12 (240) plus 3.5.
const ProfPitches k20{20, 20, u"No."};

// The split rounds the station down, not toward zero, so the plus stays non-negative: -5.0 is
// station -1 (at -20) plus 15. Rounding to three decimals happens in the name alone and does not
// carry: 19.99999 keeps station 0 and reads "No.0+20.000", not "No.1". A plus of 0 is left out of
// the name.
TEST(ProfStations, SplitJoinAndName) {
    struct Case {
        double added;
        int station;
        double plus;
        std::u16string name;
    };
    const Case cases[] = {
        {243.5, 12, 3.5, u"No.12+3.500"},        {240.0, 12, 0.0, u"No.12"},
        {-5.0, -1, 15.0, u"No.-1+15.000"},       {0.0, 0, 0.0, u"No.0"},
        {19.99999, 0, 19.99999, u"No.0+20.000"},
    };
    for (const Case& c : cases) {
        const ProfStationPos p = ProfSplitStation(k20, c.added);
        EXPECT_EQ(p.station, c.station) << c.added;
        EXPECT_NEAR(p.plus, c.plus, 1e-9) << c.added;
        EXPECT_NEAR(ProfJoinStation(k20, p.station, p.plus), c.added, 1e-9);
        EXPECT_EQ(ProfStationName(k20, p.station, p.plus), c.name) << c.added;
    }
    // Cut to 12 characters.
    EXPECT_EQ(ProfStationName(k20, -999, 12.345), u"No.-999+12.3");
    // A stored distance no station number can hold (a damaged record) stays within an int.
    for (double wild : {-4.26836e304, 1e300, std::nan("")}) {
        // Converting a double outside the range of int, or a NaN, to int is undefined behaviour in
        // C++, so the range has to be checked before the cast. The station number itself is left
        // open here; a plus of 0 and a name within the limit are what callers get.
        const ProfStationPos s = ProfSplitStation(k20, wild);
        const ProfStationPos n = ProfNextStation(k20, wild);
        EXPECT_EQ(s.plus, 0.0);
        EXPECT_EQ(n.plus, 0.0);
        EXPECT_LE(ProfStationName(k20, n.station, n.plus).size(), 12u);
    }
}

TEST(ProfStations, Parse) {
    // EXPECT_DOUBLE_EQ fails for NaN on either side, so these checks also need the no-value marker
    // to be something other than NaN.
    const double none = records::kProfNoValue;
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"No.12+3.5"), 243.5);
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"No.12"), 240.0);
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"XY12"), none);
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"No"), none);
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"no.12"), none); // case counts
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"No.-1+15"), -5.0);
    EXPECT_DOUBLE_EQ(ProfParseStation(k20, u"No.3+-2"), 60.0); // a negative plus is 0
    const ProfPitches bare{20, 20, u""};
    EXPECT_DOUBLE_EQ(ProfParseStation(bare, u"12+3"), 243.0);
    // With no prefix to match, nothing is refused: text that is not a number counts as station 0,
    // which leaves the plus of 3.
    EXPECT_DOUBLE_EQ(ProfParseStation(bare, u"A+3"), 3.0);
    EXPECT_DOUBLE_EQ(ProfParseStation(bare, u"ABC"), 0.0);
}

// The next point lies strictly after the given distance, so 240.0 itself moves on to 245. The grid
// starts afresh at each station: with a pitch of 15, 256.0 goes to No.13 at 260, not to 270.
TEST(ProfStations, NextGridPoint) {
    struct Case {
        int inter;
        double added;
        int station;
        double plus;
    };
    const Case cases[] = {
        {5, 243.5, 12, 5},  {5, 255.0, 13, 0},  {5, 240.0, 12, 5}, {15, 241.0, 12, 15},
        {15, 256.0, 13, 0}, {20, 240.0, 13, 0}, {5, -5.0, 0, 0},
    };
    for (const Case& c : cases) {
        const ProfStationPos p = ProfNextStation({20, c.inter, u"No."}, c.added);
        EXPECT_EQ(p.station, c.station) << c.inter << " " << c.added;
        EXPECT_DOUBLE_EQ(p.plus, c.plus) << c.inter << " " << c.added;
    }
}

class ProfSettingsTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
    }
};

TEST_F(ProfSettingsTest, PitchesOutOfRangeReadAsDefault) {
    // Nothing has been stored yet, so these are the built-in defaults.
    EXPECT_EQ(section::ReadPitches().station, 20);
    EXPECT_EQ(section::ReadPitches().prefix, u"No.");
    struct Case {
        const char16_t* station;
        const char16_t* inter;
        int wantStation, wantInter;
    };
    // A stored 0 would divide by zero in every station function.
    const Case cases[] = {
        {u"0", u"0", 20, 20},   {u"1001", u"5", 20, 5},         {u"-3", u"5", 20, 5},
        {u"50", u"60", 50, 20}, {u"10", u"0", 10, 10},          {u"10", u"30", 10, 10},
        {u"abc", u"x", 20, 20}, {u"1000", u"1000", 1000, 1000}, {u"1", u"1", 1, 1},
    };
    for (const Case& c : cases) {
        SetAppJkn(99999, u"StPichi", c.station);
        SetAppJkn(99999, u"ClPichi", c.inter);
        const ProfPitches p = section::ReadPitches();
        EXPECT_EQ(p.station, c.wantStation) << std::string(c.station, c.station + 1);
        // An intermediate pitch below 1 or above the station pitch becomes 20, but no more than
        // the station pitch: 50 with 60 gives 20, 10 with 30 gives 10.
        EXPECT_EQ(p.inter, c.wantInter);
        const ProfStationPos s = ProfNextStation(p, 7.0);
        EXPECT_TRUE(std::isfinite(s.plus));
    }
    section::WritePitches({25, 5, u""});
    WCHAR text[64] = {};
    // The buffer starts out empty, so the return value is what shows that the empty prefix was
    // really read.
    ASSERT_EQ(GetAppJkn(99999, u"FKname", text), 0);
    EXPECT_EQ(std::u16string(text), u"");
    ASSERT_EQ(GetAppJkn(99999, u"StPichi", text), 0);
    EXPECT_EQ(std::u16string(text), u"25");
    EXPECT_EQ(section::ReadPitches().prefix, u""); // an empty prefix is kept, not the default
}

TEST_F(ProfSettingsTest, DefaultBacksightFigureScaleAndTargetHeight) {
    std::u16string name;
    double added = 0;
    // -1 means no default backsight has been stored.
    EXPECT_EQ(ProfReadDefTp(&name, &added), -1);
    ProfWriteDefTp(u"No.5", 100.0);
    ASSERT_EQ(ProfReadDefTp(&name, &added), 0);
    EXPECT_EQ(name, u"No.5");
    EXPECT_DOUBLE_EQ(added, 100.0);
    WCHAR text[64] = {};
    GetAppJkn(302, u"DefTpTui", text);
    EXPECT_EQ(std::u16string(text), u"100.0000");
    ProfWriteDefTp(u"P", records::kProfNoValue);
    // A missing distance does not fail the read; callers must test it with ProfHasValue.
    ASSERT_EQ(ProfReadDefTp(&name, &added), 0);
    EXPECT_FALSE(records::ProfHasValue(added));

    int v = 0, h = 0;
    SetAppJkn(302, u"KakTate", u"3");
    ProfReadFigScale(&v, &h);
    // KakTate alone is not taken over: both scales read as 1, not 3 and 1.
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h, 1);
    ProfWriteFigScale(3, 2);
    ProfReadFigScale(&v, &h);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(h, 2);

    EXPECT_DOUBLE_EQ(ProfReadTargetHeight(), 0.0);
    ProfWriteTargetHeight(1.5);
    // The target height is kept under 99999 like the pitches, not under 302, as text with three
    // decimals.
    GetAppJkn(99999, u"Fs", text);
    EXPECT_EQ(std::u16string(text), u"1.500");
}

} // namespace
} // namespace olza::profobs
