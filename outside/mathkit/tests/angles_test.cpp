// Sexagesimal conversions both ways, degrees, normalising and angle rounding. Expected radians are
// computed here as degrees x π / 180, a different path from the library's seconds x π / 648000.

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Runs the in-place angle functions over tables of inputs and expected results. Most tests pass
// each value through convert, which turns a function that overwrites its argument into one that
// returns a result, while the last ones chain several calls on one variable. Arc-seconds are the
// common measure: the two helpers below turn them into radians for input and turn radians back for
// checking. Results in ddd.mmss are compared exactly, radians with a tolerance.
constexpr double kPi = std::numbers::pi;

double rad_from_seconds(double seconds) {
    return seconds / 3600.0 * (kPi / 180.0);
}

double seconds_from_rad(double rad) {
    return rad * (180.0 / kPi) * 3600.0;
}

// The parameter is a copy, so constant table fields and literals can be passed although f writes
// through its pointer.
double convert(void (*f)(double*), double v) {
    f(&v);
    return v;
}

// ddd.mmss and the same angle in arc-seconds, exact decimals both.
struct DmsCase {
    double dms;
    double seconds;
};

const DmsCase kDmsCases[] = {
    {0.0, 0.0},
    {270.0, 972000.0},
    {359.59599, 1295999.9}, // 359°59'59.9"
    {359.5959, 1295999.0},
    {12.34567, 45296.7},
    {12.35, 45300.0}, // (12.35 - 12) x 100 is 34.99999999999999: must not read 34'100"
    {0.0001, 1.0},
    {0.005999995, 59.99995},
    {1.0, 3600.0},
    {-12.3456, -45296.0},
    {-0.3, -1800.0},
    {1799.5959, 6479999.0},
};

TEST(MathkitAngles, DmsSecondsAndRadiansBothWays) {
    for (const auto& c : kDmsCases) {
        SCOPED_TRACE(testing::Message() << c.dms);
        EXPECT_EQ(convert(Calc_dmssec, c.dms), c.seconds);
        EXPECT_EQ(convert(Calc_secdms, c.seconds), c.dms);
        const double rad = rad_from_seconds(c.seconds);
        // The bound is absolute up to one radian and relative above it: 1799.5959 is about 31.4
        // radians, so it may be off by about 3.1e-14.
        EXPECT_NEAR(convert(Calc_dmsrad, c.dms), rad, 1e-15 * std::fmax(1.0, std::fabs(rad)));
        // Compared exactly although rad already carries floating-point error. The conversion has
        // to absorb that error, so that 59.99995 seconds comes back as the double 0.005999995.
        EXPECT_EQ(convert(Calc_raddms, rad), c.dms);
    }
}

TEST(MathkitAngles, ReadingDmsIsPlainArithmetic) {
    const DmsCase cases[] = {
        {0.0070, 70.0},   // seventy seconds written as such
        {0.70, 4200.0},   // seventy minutes
        {0.5960, 3600.0}, // 59'60"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dms);
        EXPECT_EQ(convert(Calc_dmssec, c.dms), c.seconds);
        // These angles are at most about 0.02 radians, where neighbouring doubles lie only a few
        // 1e-18 apart, so the bound can be far tighter than in the test above.
        EXPECT_NEAR(convert(Calc_dmsrad, c.dms), rad_from_seconds(c.seconds), 1e-17);
    }
    // Reading accepts 0.0070, but writing the same 70 seconds gives 1 minute 10 seconds, so such
    // input does not come back in the form it was typed.
    EXPECT_EQ(convert(Calc_secdms, 70.0), 0.0110); // results are always normal
}

// The inputs lie on a unit boundary or a hair beside it, where splitting off degrees and minutes
// by truncation could leave 59 minutes and 60 seconds. A full turn is expected as 360, not 0,
// because these conversions do not wrap.
TEST(MathkitAngles, ResultsNeverHoldSixtySecondsOrMinutes) {
    struct Case {
        double input;
        void (*convert)(double*);
        double expected;
    };
    const Case cases[] = {
        {3599.9999999999995, Calc_secdms, 1.0},   {59.9999999999, Calc_secdms, 0.01},
        {1295999.9999999999, Calc_secdms, 360.0}, {kPi / 180.0, Calc_raddms, 1.0},
        {kPi / 3.0, Calc_raddms, 60.0},           {2.0 * kPi - 1e-15, Calc_raddms, 360.0},
        {-kPi / 180.0, Calc_raddms, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(convert(c.convert, c.input), c.expected);
    }
}

TEST(MathkitAngles, SecondsToSevenDigitText) {
    // Callers multiply the ddd.mmss by 10000 and print "%07.0f".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{45296.0, "0123456"}, {1295999.0, "3595959"}, {1.0, "0000001"}, {0.0, "0000000"}};
    for (const auto& c : cases) {
        char text[16];
        // The format rounds to the nearest whole number, so a product slightly off 123456 still
        // prints correctly, and it pads with zeros to seven digits.
        std::snprintf(text, sizeof text, "%07.0f", convert(Calc_secdms, c.seconds) * 10000.0);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(MathkitAngles, EveryWholeSecondOfATurnRoundTrips) {
    // The total-station screens turn whole seconds into ddd.mmss and back; no second may carry
    // into 60" or 60', nor come back as its neighbour.
    for (int s = 0; s < 1296000; ++s) {
        const double dms = convert(Calc_secdms, s);
        // Truncated without any rounding on purpose: a result just below a whole degree would show
        // the wrong degree here and fail the comparison.
        const int degrees = static_cast<int>(dms);
        // Holds the mmss digits as one number. For 45296 seconds, 12.3456 leaves 3456, which
        // splits into 34 and 56; rounding removes the error of the subtraction.
        const long rest = std::lround((dms - degrees) * 10000.0);
        if (degrees != s / 3600 || rest / 100 != s / 60 % 60 || rest % 100 != s % 60 ||
            convert(Calc_dmssec, dms) != s) {
            ADD_FAILURE() << s << " seconds became " << dms;
            // One report is enough, since a systematic error would otherwise log over a million
            // failures.
            break;
        }
    }
}

TEST(MathkitAngles, DegreesAndRadians) {
    const struct {
        double degrees;
        double rad;
    } cases[] = {
        {180.0, kPi}, {270.0, 1.5 * kPi}, {-45.0, -0.25 * kPi}, {57.295779513082323, 1.0}, {0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(convert(Calc_degrad, c.degrees), c.rad, 1e-15);
        EXPECT_NEAR(convert(Calc_raddeg, c.rad), c.degrees, 1e-12);
    }
}

TEST(MathkitAngles, NormaliseIntoOneTurn) {
    const struct {
        double in;
        double out;
    } cases[] = {{-0.1, 2 * kPi - 0.1}, {2 * kPi, 0.0},       {7 * kPi, kPi}, {-2 * kPi, 0.0},
                 {-1e-20, 0.0},         {4 * kPi + 0.5, 0.5}, {1.0, 1.0},     {-0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const double v = convert(Calc_radnorm, c.in);
        EXPECT_GE(v, 0.0);
        // Negative zero passes the comparison with 0.0 above, so its sign bit needs a check of its
        // own.
        EXPECT_FALSE(std::signbit(v));
        // The upper end is excluded. Adding a turn to -1e-20 rounds to 2π itself, so that input
        // has to end up as 0.
        EXPECT_LT(v, 2 * kPi);
        EXPECT_NEAR(v, c.out, 1e-14);
    }
}

// The argument order is the reverse of std::atan2. The row 3, 4 tells the two apart, while 1, 1
// would pass either way. Results are signed, not normalised: 10, -10 gives -π/4.
TEST(MathkitAngles, Atan2TakesXThenY) {
    const struct {
        double x, y, rad;
    } cases[] = {
        {1, 1, kPi / 4}, {10, -10, -kPi / 4}, {-1, 0, kPi}, {0, 1, kPi / 2}, {3, 4, std::atan(4.0 / 3.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(Calc_atan2(c.x, c.y), c.rad, 1e-15);
    }
}

TEST(MathkitAngles, AngleRounding) {
    struct Case {
        double seconds;
        // Zero or more counts decimals of a second, so 2 rounds to hundredths.
        int16_t digits;
        // 0 cuts off, 1 rounds half up, 2 rounds up from a remainder of three tenths, 3 rounds any
        // remainder up. With method 2, 45296.2 stays at 45296 and 45296.3 becomes 45297.
        int32_t method;
        double expected; // arc-seconds
    };
    const Case cases[] = {
        {45296.5, 0, 1, 45297},
        {45296.5, 0, 0, 45296},
        {45296.2, 0, 2, 45296},
        {45296.3, 0, 2, 45297},
        {45296.01, 0, 3, 45297},
        {45296.45, 1, 1, 45296.5},
        {45296.45, 1, 0, 45296.4},
        {45296.444, 2, 1, 45296.44},
        {45296.445, 2, 1, 45296.45},
        {3599.99995, 2, 1, 3600}, // 0°59'59.99995" carries to 1°
        {-3.5, 0, 1, -4},         // signed residuals keep their sign
        {-3.4, 0, 1, -3},
        {1295999.6, 0, 1, 1296000}, // no wrap with digits >= 0
        // Negative digits: a multiple of that many seconds, wrapped into one turn.
        {359.6 * 3600, -3600, 1, 0},
        {10.4 * 3600, -3600, 1, 36000},
        {10.5 * 3600, -3600, 0, 36000},
        {-0.6 * 3600, -3600, 1, 359 * 3600},
        {-0.4 * 3600, -3600, 1, 0},
        {13, -2, 1, 14},
        {12.9, -2, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " digits " << c.digits << " method " << c.method);
        double rad = rad_from_seconds(c.seconds);
        Calc_angmar(c.digits, c.method, &rad);
        // The rounded angle is read back through radians and cannot be exact, but the bound is
        // still far below the finest step tested, 0.01 seconds.
        EXPECT_NEAR(seconds_from_rad(rad), c.expected, 1e-6);
        // Only negative digits wrap: 359.6 degrees rounds to 360 and becomes 0, whereas 1295999.6
        // seconds with 0 digits stays a full turn and would fail this range check.
        if (c.digits < 0) {
            EXPECT_GE(rad, 0.0);
            EXPECT_LT(rad, 2 * kPi);
        }
    }
}

TEST(MathkitAngles, WholeDegreeViewAngle) {
    // 2π minus a direction, rounded to whole degrees, to ddd.mmss, truncated: 0..359.
    const struct {
        double direction;
        double degrees;
    } cases[] = {{0.0, 0.0},
                 {kPi / 2, 270.0},
                 {rad_from_seconds(0.3 * 3600), 0.0},
                 {rad_from_seconds(90.7 * 3600), 269.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        double rad = 2 * kPi - c.direction;
        // Rounding comes before the conversion because it works on radians. A direction of 0.3
        // degrees leaves 359.7, which rounds to 360 and wraps to 0.
        Calc_angmar(-3600, 1, &rad);
        Calc_raddms(&rad);
        EXPECT_EQ(rad, c.degrees);
    }
}

TEST(MathkitAngles, TypedAngleRoundTrip) {
    // The typed angle field: ddd.mmss -> radians -> normalise -> whole seconds -> ddd.mmss.
    const struct {
        double typed;
        double stored;
    } cases[] = {{12.34565, 12.3457}, {12.3460, 12.35}, {359.59596, 0.0}, {-0.0001, 359.5959}, {90.0, 90.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        double v = c.typed;
        Calc_dmsrad(&v);
        // Brings a negative entry into the turn: -0.0001 is one second below zero and becomes
        // 359.5959.
        Calc_radnorm(&v);
        Calc_angmar(0, 1, &v);
        // Needed a second time because rounding with 0 digits can reach a full turn: 359.59596 is
        // 59.6 seconds, which carries to 360 degrees and must be stored as 0.
        Calc_radnorm(&v);
        Calc_raddms(&v);
        EXPECT_EQ(v, c.stored);
    }
}

} // namespace
