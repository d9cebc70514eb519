// The angle and number helper library against what the recovery program and its lists rely on:
// conversions without drift at 60 seconds, the rounding calls as they are made, the direction
// angle, and the angle and distance cell texts of the lists.

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

double Dms(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

TEST(MathkitContract, ConversionsKeepWholeMinutesAndDegrees) {
    struct Seconds {
        double seconds, dms;
    } seconds[] = {{0, 0},
                   {59.9, 0.00599},
                   {60, 0.0100},
                   {3599.99999, 0.5959999990},
                   {3600, 1.0},
                   {359 * 3600.0 + 59 * 60 + 59, 359.5959},
                   {45 * 3600.0 + 60, 45.0100}};
    for (const auto& c : seconds) {
        double v = c.seconds;
        Calc_secdms(&v);
        EXPECT_NEAR(v, c.dms, 1e-9) << c.seconds;
    }
    // Through radians and back: never 0.5960 for a whole degree.
    for (double dms : {0.0100, 0.0059, 1.0, 30.0, 45.5959, 46.0, 89.5960 - 0.0001, 123.4506, 359.5959}) {
        double v = Dms(dms);
        Calc_raddms(&v);
        EXPECT_NEAR(v, dms, 1e-10) << dms;
    }
    double whole = 46.0 * std::numbers::pi / 180.0;
    Calc_raddms(&whole);
    EXPECT_NEAR(whole, 46.0, 1e-12);
}

TEST(MathkitContract, RoundingAsTheCallersCallIt) {
    double s = 12.3456785; // seconds to six decimals, half up
    Calc_marrtn(6, 1, &s);
    EXPECT_NEAR(s, 12.345679, 1e-12);
    double c = 12.3456785;
    Calc_marrtn(6, 0, &c); // cut off
    EXPECT_NEAR(c, 12.345678, 1e-12);
    for (int method : {0, 1, 2, 3})
        EXPECT_EQ(Calc_marrtnS(0, method, 1.23456789), 1.23456789) << method; // 0 digits: unchanged
    EXPECT_NEAR(Calc_marrtnS(3, 1, 1.23456789), 1.235, 1e-12);
    double floating = 100.123456;
    Calc_marrtnA(1, 3, 1, &floating); // ZhyCmp 1: left as it is
    EXPECT_EQ(floating, 100.123456);
    double rounded = 100.123456;
    Calc_marrtnA(0, 3, 1, &rounded);
    EXPECT_NEAR(rounded, 100.123, 1e-12);
}

TEST(MathkitContract, DirectionFromPlusXTowardsPlusY) {
    struct Case {
        double x2, y2, dir;
    } cases[] = {{0, 100, std::numbers::pi / 2},
                 {100, 0, 0},
                 {-100, 0, std::numbers::pi},
                 {0, -100, 3 * std::numbers::pi / 2}};
    for (const auto& c : cases) {
        double dist = 0, dir = -1;
        Calc_larecsub(0, 0, c.x2, c.y2, &dist, &dir);
        EXPECT_NEAR(dir, c.dir, 1e-12) << c.x2 << "," << c.y2;
    }
}

TEST(MathkitContract, ListCellTexts) {
    struct Angle {
        double dms;
        int decimals;
        const char16_t* text;
    } angles[] = {{123.4506, 0, u"123-45-06"},
                  {0.0005, 0, u"  0-00-05"},
                  {89.5959, 0, u" 89-59-59"},
                  {123.4506, 1, u"123-45-06.0"},
                  {10.3030, 1, u"10-30-30.0"}}; // width 9 counts the decimals too
    for (const auto& a : angles) {
        WCHAR out[128] = {};
        Calc_angpr(Dms(a.dms), 9, a.decimals, 1, out);
        EXPECT_EQ(std::u16string(out), a.text) << a.dms << " " << a.decimals;
    }
    struct Distance {
        double value;
        const char16_t* text;
    } distances[] = {
        {150.1235, u" 150.124"}, {0.0004, u"   0.000"}, {12345.6, u"12345.600"}, {-2.5, u"  -2.500"}};
    for (const auto& d : distances) {
        WCHAR out[128] = {};
        Calc_fmpr(d.value, 4, 3, 1, out);
        EXPECT_EQ(std::u16string(out), d.text) << d.value;
    }
}

} // namespace
