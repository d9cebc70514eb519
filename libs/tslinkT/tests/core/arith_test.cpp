// The arithmetic and display texts of the exports, as tables.

#include "libs/tslinkT/tests/core/core_fixture.h"

#include "libs/tslink/tslink.h"

#include <cmath>
#include <string>

namespace tscore_test {
namespace {

using Arith = CoreTest;

// Angles are whole arc seconds, 1296000 to the circle. The result lies in 0 to 1295999, and step
// codes 1 and 2 round to 5 and 10 seconds with a half going up, so 15 gives 20. The wrap has to
// hold after rounding too: 1295998 rounds up to 1296000, which is 0.
TEST_F(Arith, RoundAngle) {
    struct Case {
        // The step is a code, not a size in seconds. The smallest int is written as a difference
        // because 2147483648 does not fit an int; its remainder is 11648, so 1284352 is expected.
        int a, step, expect;
    } cases[] = {
        {-1, 0, 1295999},
        {1295998, 1, 0},
        {12, 2, 10},
        {15, 2, 20},
        {7, 1, 5},
        {8, 1, 10},
        {1296000, 0, 0},
        {-1296001, 0, 1295999},
        {2147483647, 0, 2147483647 % 1296000},
        {-2147483647 - 1, 0, 1296000 - static_cast<int>(2147483648LL % 1296000)},
        {12, 3, 12},
        {12, -1, 12},
        {12, 99, 12}, // unknown steps round to 1"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " step " << c.step);
        EXPECT_EQ(TSLINKRoundAngle(c.a, c.step), c.expect);
    }
}

// Distances keep three decimals and percentages two, with halves going away from zero on both
// sides. The comparison is exact, so the expected 1.235 is built as a sum to fix its last bit.
TEST_F(Arith, DecimalRounding) {
    EXPECT_EQ(TSLINKRoundDist(1.2345), 0.235 + 1.0);
    EXPECT_EQ(TSLINKRoundDist(-1.2345), -(0.235 + 1.0));
    EXPECT_EQ(TSLINKRoundDist(2.9995), 3.0);
    EXPECT_EQ(TSLINKRoundDist(0.0005), 0.001);
    // A negative value that rounds away must compare equal to zero; EXPECT_EQ would accept minus
    // zero here as well.
    EXPECT_EQ(TSLINKRoundDist(-0.0004), 0.0);
    EXPECT_EQ(TSLINKRoundPercent(12.345), 12.35);
    EXPECT_EQ(TSLINKRoundPercent(-0.004), 0.0);
    EXPECT_EQ(TSLINKRoundDist(1e12), 1e12); // outside the range: unchanged
    // NaN is unequal to itself, so it can only be checked with isnan.
    EXPECT_TRUE(std::isnan(TSLINKRoundDist(NAN)));
}

// The texts are produced while the table is being built, so the trace in the loop names the
// failing comparison, not a failing call.
TEST_F(Arith, DisplayTexts) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string expect;
    };
    // A positive width pads on the left, 0 adds no padding and -1 selects the
    // degrees.minutes-seconds form. 1234567 is 342 * 3600 + 56 * 60 + 7.
    auto angle = [](int a, int w) {
        WCHAR b[32];
        TSLINKGenAngleString(a, w, b);
        return std::u16string(b);
    };
    // 12345.6789 needs nine characters as 12345.679, so in a width of 8 it is replaced by OVER in
    // the middle of the field. The tiny value 1e-37 stands for no distance and gives blanks.
    auto dist = [](double v, int w) {
        WCHAR b[32];
        TSLINKGenDistString(v, w, b);
        return std::u16string(b);
    };
    // With an odd number of spare places the extra blank goes to the left of OVER: width 7 leaves
    // three, two before and one after.
    auto grade = [](double v, int w) {
        WCHAR b[32];
        TSLINKGenPercentString(v, w, b);
        return std::u16string(b);
    };
    const Case cases[] = {
        {"angle", angle(1234567, 11), u"  342-56-07"},
        {"angle dms", angle(1234567, -1), u"342.5607"},
        {"no angle", angle(-1, 4), u"    "},
        {"angle zero", angle(0, 0), u"0-00-00"},
        {"distance", dist(12.3456, 8), u"  12.346"},
        {"distance over", dist(12345.6789, 8), u"  OVER  "},
        {"no distance", dist(1e-37, 6), u"      "},
        {"grade", grade(-3.14159, 7), u"  -3.14"},
        {"grade over", grade(123456.0, 7), u"  OVER "},
        {"wide text cut to the buffer", angle(0, 100), std::u16string(31, u' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expect);
    }
    // At most 32 characters with the terminator, whatever the width.
    WCHAR buffer[40];
    // The buffer is longer than the 32 characters allowed, so a write past the limit would land on
    // a marker and show up at index 32.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    TSLINKGenDistString(1.0, 1000, buffer);
    EXPECT_EQ(buffer[31], 0);
    EXPECT_EQ(buffer[32], u'#');
}

// The text is read as degrees.minutes-seconds and wrapped to one circle: 123.4530 is 442800 + 2700
// + 30 = 445530. Missing digits count as zeros, so 90.3 means 30 minutes. Unreadable or
// overflowing text gives 0, which a caller cannot tell from a true zero angle.
TEST_F(Arith, RevAngle) {
    struct Case {
        const char16_t* text;
        int expect;
    } cases[] = {
        {u"123.4530", 445530}, {u"360.0000", 0}, {u"0.0059", 59}, {u"  90.3", 90 * 3600 + 30 * 60},
        {u"+1.0100", 3660},    {u"abc", 0},      {u"1e400", 0},   {u"720.0001", 1},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(TSLINKRevAngle(c.text), c.expect);
    }
}

TEST_F(Arith, DistanceReductionsFollowTheSwitches) {
    // With the default settings the horizontal distance is just |s sin z|, so the third argument
    // has no effect and a negative distance gives the same result.
    EXPECT_EQ(TSLINKCalcHD(100.0, 0.5, 0.7), 50.0);
    EXPECT_EQ(TSLINKCalcHD(-100.0, 0.5, 0.7), 50.0);
    EXPECT_EQ(TSLINKCalcVD(100.0, 0.3, 0.5), 50.0);

    // The horizontal distance takes its corrections in a fixed order: curvature is subtracted
    // first, then the height factor 6370000 / 6370637 and the scale factor multiply what is left.
    // The vertical distance below gets the curvature term alone.
    CnfUpdate([](TsCnfRecord& r) {
        r.curvature = 1;
        r.projection_on = 1;
        r.elevation = 637.0;
        r.scale_on = 1;
        r.scale_factor = 0.9996;
    });
    const double s = 1000.0, sz = std::sin(1.0), s2z = std::sin(2.0);
    double hd = std::fabs(s * sz) - (1 - 0.142 / 2) * s * s * s2z / (2 * 6370000.0);
    hd = hd * 6370000.0 / (6370000.0 + 637.0) * 0.9996;
    EXPECT_DOUBLE_EQ(TSLINKCalcHD(s, sz, s2z), hd);
    const double vd = s * std::cos(1.0) + (1 - 0.142) * (s * sz) * (s * sz) / (2 * 6370000.0);
    EXPECT_DOUBLE_EQ(TSLINKCalcVD(s, sz, std::cos(1.0)), vd);

    // Face 2 (zenith 280 degrees, face 2 of 80) gives face 1's distance: the curvature term
    // folds sin 2z as the distance takes |sin z|. 984.7828 m, not 984.8327 m.
    CnfUpdate([](TsCnfRecord& r) {
        // Curvature stays on from the update above, so it is the one correction left. At 80
        // degrees it takes 0.0249 from 984.8078. At 280 degrees both sines are negative, and using
        // sin 2z with its sign would add that amount instead.
        r.projection_on = 0;
        r.scale_on = 0;
    });
    const double deg = std::acos(-1.0) / 180.0;
    for (double zenith : {80.0, 280.0}) {
        SCOPED_TRACE(zenith);
        EXPECT_NEAR(TSLINKCalcHD(1000.0, std::sin(zenith * deg), std::sin(2 * zenith * deg)), 984.7828, 0.00005);
    }
}

// By default the zenith angle passes through unchanged. With mode 10 set to 1 the result is 324000
// minus the zenith, wrapped to the circle: 360000 gives -36000, hence 1260000. The value -1 means
// no angle and must not be converted.
TEST_F(Arith, VerticalZero) {
    EXPECT_EQ(TSLINKXchgV0Dir(288000), 288000);
    TSLINKSetCnfMode(10, 1);
    struct Case {
        int zenith, expect;
    } cases[] = {{-1, -1}, {324000, 0}, {288000, 36000}, {360000, 1260000}};
    for (const Case& c : cases)
        EXPECT_EQ(TSLINKXchgV0Dir(c.zenith), c.expect) << c.zenith;
}

TEST_F(Arith, TargetKindCorrection) {
    // A constant larger than D sin u keeps the distance minus the constant and the angle.
    TargetKindResult r = TargetKindCorrection(0.5, 0.6, 324000, 0);
    // At 324000, a right angle, D sin u is 0.5, less than the constant 0.6, so the plain
    // difference of -0.1 is returned.
    EXPECT_DOUBLE_EQ(r.distance, 0.5 - 0.6);
    EXPECT_EQ(r.zenith, 324000);
    // Face 1 and face 2 of one sighting give one distance and mirrored angles.
    const TargetKindResult f1 = TargetKindCorrection(100.0, 0.03, 300000, 0);
    const TargetKindResult f2 = TargetKindCorrection(100.0, 0.03, 1296000 - 300000, 0);
    EXPECT_DOUBLE_EQ(f1.distance, f2.distance);
    EXPECT_EQ(f1.zenith + f2.zenith, 1296000);
    // The constant comes off the horizontal leg t while the vertical leg h stays, so the corrected
    // distance is the hypotenuse of the shortened triangle and the zenith angle changes with it.
    const double u = 300000 * kRadPerArcsec, t = 100.0 * std::sin(u) - 0.03, h = 100.0 * std::cos(u);
    EXPECT_DOUBLE_EQ(f1.distance, std::sqrt(t * t + h * h));
}

TEST_F(Arith, DistanceAcceptance) {
    TsCnfRecord r = DefaultCnfRecord();
    struct Case {
        const char* what;
        DistanceCheck d;
        int aim, adopt;
        DistanceVerdict expect;
    } cases[] = {
        {"prism", {false, 0, 0.5, 1000.0, false}, 0, 0, DistanceVerdict::Accepted},
        {"np deviation", {true, 0, 0.004, 10.0, false}, 0, 0, DistanceVerdict::DeviationTooLarge},
        {"np deviation, tracking mode", {true, 2, 0.004, 10.0, false}, 0, 0, DistanceVerdict::Accepted},
        {"np too short", {true, 0, 0.001, 1.9, false}, 0, 0, DistanceVerdict::OutOfRange},
        {"np too long", {true, 0, 0.001, 300.1, false}, 0, 0, DistanceVerdict::OutOfRange},
        {"grip 1 inside", {false, 0, 0, 700.0, true}, 1, 0, DistanceVerdict::Accepted},
        {"grip 1 outside", {false, 0, 0, 19.9, true}, 1, 0, DistanceVerdict::OutsideNarrowGrip},
        {"grip 2 outside kept", {false, 0, 0, 2600.0, true}, 2, 1, DistanceVerdict::OutsideNarrowGripKept},
    };
    // Both settings are overwritten on each pass, so no case depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.aim_method = c.aim;
        r.adopt_outside_grip = c.adopt;
        EXPECT_EQ(CheckDistance(c.d, r), c.expect);
    }
}

} // namespace
} // namespace tscore_test
